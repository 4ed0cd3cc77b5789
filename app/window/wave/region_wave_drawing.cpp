#include "app/window/wave/region_wave_drawing.h"

#include <algorithm>
#include <cmath>

#include "app/document/files/audio_file.h"
#include "app/document/overview/audio_display.h"
#include "app/document/overview/sample_display.h"
#include "app/document/region.h"
#include "app/window/wave/region_geometry.h"
#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_paint.h"

namespace {

constexpr double kOverviewFramesPerPixel = 147;
constexpr double kPolylineFramesPerPixel = 20;

double g_verticalZoomMultiplier = 1.0;

// The last step of every path: the centre line across the drawn stretch.
void addCentreLine(SvWavePath& path, float mid, int64_t drawStart, int64_t drawStop) {
    SvWavePath_AddSegment(path, static_cast<double>(drawStart), mid - 0.5, static_cast<double>(drawStop), mid - 0.5);
}

float laneMiddle(const YRange& lane) { return std::rint(lane.m_minY + lane.m_height * 0.5f); }

// A mono file answers channels 0 and 1 with its one channel.
bool channelIsShown(const SvAudioFile& file, int channel) {
    const int channels = file.getNumChannels();
    if (channels == 1) return channel >= 0 && channel <= 1;
    return channel >= 0 && channel < channels;
}

}  // namespace

double SvWave_VerticalZoomMultiplier(int level) {
    switch (level) {
        case 1: return 2;
        case 2: return 3;
        case 3: return 4;
        default: return 1;
    }
}

void SvWave_SetVerticalZoomLevel(int level) { g_verticalZoomMultiplier = SvWave_VerticalZoomMultiplier(level); }
double SvWave_CurrentVerticalZoomMultiplier() { return g_verticalZoomMultiplier; }

std::shared_ptr<SvWavePath> SvWave_PathFromOverviewValues(const int16_t* values, int64_t valueCount,
                                                          int64_t firstIndex, double valuesPerPixel,
                                                          const YRange& lane, int64_t drawStart, int64_t drawStop) {
    auto path = std::make_shared<SvWavePath>();
    const float mid = laneMiddle(lane);
    const double scale = (mid - lane.m_minY - 1) / 32768.0 * g_verticalZoomMultiplier;
    // Indices count from the first value; each value is used by exactly one
    // column, as the running index is never reset.
    int64_t index = 0;
    int64_t end = std::lrint(valuesPerPixel);
    double accumulated = valuesPerPixel;
    for (double x = drawStart + 0.5; x < drawStop; x += 1) {
        int peak = 0;
        for (; index < end; ++index) {
            const int64_t at = firstIndex + index;
            if (at < 0 || at >= valueCount) continue;
            peak = std::max(peak, -static_cast<int>(values[at]) - 1);
        }
        accumulated += std::max(1.0, valuesPerPixel);
        end = std::lrint(accumulated);
        const double h = std::rint(peak * scale);
        SvWavePath_AddSegment(*path, x, mid - h, x, mid + h);
    }
    addCentreLine(*path, mid, drawStart, drawStop);
    return path;
}

std::shared_ptr<SvWavePath> SvWave_PathFromPixelValues(const int16_t* values, double framesPerPixel,
                                                       const YRange& lane, int64_t drawStart, int64_t drawStop) {
    if (values == nullptr) return nullptr;
    auto path = std::make_shared<SvWavePath>();
    const float mid = laneMiddle(lane);
    const double scale = (mid - lane.m_minY - 3) / 32768.0 * g_verticalZoomMultiplier;
    if (framesPerPixel > kPolylineFramesPerPixel) {
        int64_t k = 0;
        for (double x = drawStart + 0.5; x < drawStop; x += 1, ++k) {
            const double h = std::rint(values[k] * scale);
            SvWavePath_AddSegment(*path, x, mid - h, x, mid + h);
        }
    } else {
        // Larger values lie lower: the view is flipped.
        path->moveTo({drawStart + 0.5, mid + std::rint(values[0] * scale)});
        int64_t k = 0;
        for (double x = drawStart + 0.5; x < drawStop; x += 1, ++k)
            path->lineTo({x, mid + std::rint(values[k] * scale) - 0.5});
    }
    addCentreLine(*path, mid, drawStart, drawStop);
    return path;
}

std::shared_ptr<SvWavePath> SvRgn_ChannelWave147(const SvRegion& region, double framesPerPixel, int channel,
                                                 int64_t minX, const YRange& lane, int64_t drawStart,
                                                 int64_t drawStop) {
    SvAudioFile* file = region.audioFile();
    SvAudioDisplay* display = file != nullptr ? file->audioDisplay() : nullptr;
    if (display == nullptr) return nullptr;
    const double base = display->baseMagnification();
    if (base < 1) return nullptr;
    const double valuesPerPixel = framesPerPixel / base;
    const int64_t first =
        std::llrint((region.trimAtBegin() / framesPerPixel + static_cast<double>(drawStart - minX)) * valuesPerPixel);
    display->startReadingBuffer();
    const int16_t* values = display->audioDisplayBuffer(std::min(channel, display->numOfChannels() - 1));
    std::shared_ptr<SvWavePath> path;
    if (values != nullptr)
        path = SvWave_PathFromOverviewValues(values, display->bufferLength(), first, valuesPerPixel, lane, drawStart,
                                             drawStop);
    display->stopReadingBuffer();
    return path;
}

std::shared_ptr<SvWavePath> SvRgn_ChannelWave1(const SvRegion& region, const SvDocWaveHandler& handler,
                                               double framesPerPixel, int channel, int64_t minX, const YRange& lane,
                                               int64_t drawStart, int64_t drawStop) {
    SvAudioFile* file = region.audioFile();
    SvAudio1Display* display = file != nullptr ? file->audio1Display() : nullptr;
    if (display == nullptr) return nullptr;
    const int64_t firstFrame = handler.audioFramesFromAbsPixels(drawStart - minX) + region.trimAtBegin();
    const int fileChannel = file->getNumChannels() == 1 ? 0 : channel;
    const int16_t* values = display->fillAudio1Display(drawStop - drawStart, fileChannel, firstFrame, framesPerPixel);
    return SvWave_PathFromPixelValues(values, framesPerPixel, lane, drawStart, drawStop);
}

std::shared_ptr<SvWavePath> SvRgn_CreateChannelWave(const SvRegion& region, const SvDocWaveHandler& handler,
                                                    int channel, int64_t minX, int64_t maxX, const YRange& lane,
                                                    const SvRect& clip) {
    const SvAudioFile* file = region.audioFile();
    if (file == nullptr || !channelIsShown(*file, channel)) return nullptr;
    const int64_t drawStart = std::max<int64_t>(minX + 1, static_cast<int64_t>(clip.left()));
    const int64_t drawStop = std::min<int64_t>(maxX - 1, static_cast<int64_t>(clip.left() + clip.size.width));
    if (drawStart >= drawStop) return nullptr;
    const double fpp = static_cast<double>(region.audioLength()) / static_cast<double>(maxX - minX);
    if (fpp >= kOverviewFramesPerPixel || std::isnan(fpp))
        return SvRgn_ChannelWave147(region, fpp, channel, minX, lane, drawStart, drawStop);
    return SvRgn_ChannelWave1(region, handler, fpp, channel, minX, lane, drawStart, drawStop);
}

void SvRgn_DrawWaveOnMainView(SvRegion& region, SvDocWaveHandler& handler, SvWaveCanvas& canvas,
                              const SvRect& dirty, bool focused) {
    const MainviewTrackYRanges& lanes = handler.trackYRanges(region.lineIndex());
    const int64_t viewWidth = static_cast<int64_t>(handler.visibleWaveRangeWidth1());
    const int64_t minX = static_cast<int64_t>(handler.locPixelsFromAudioFrames(region.startAbsTime()));
    const int64_t maxX = static_cast<int64_t>(handler.locPixelsFromAudioFrames(region.stopAbsTime()));
    const bool selected = region.isSelected();
    SvRect rect;
    int64_t rgnPos = 0;
    if (minX > 0) {
        rect.origin.x = static_cast<double>(minX);
    } else {
        rect.origin.x = 0;
        rgnPos = -minX;
    }
    rect.size.width = static_cast<double>(std::min(viewWidth, maxX)) - rect.origin.x;
    const int64_t rgnLen = maxX - minX;
    region.setSelectedOnMainWave(selected);
    SvWave_SetVerticalZoomLevel(handler.vertZoomLevel());
    SvWaveCache& cache = handler.waveCacheFor(&region);
    for (int i = 0; i < lanes.numTrackChanns; ++i) {
        const YRange& lane = lanes.m_trackChann1[i];
        rect.origin.y = lane.m_minY;
        rect.size.height = lane.m_height;
        SvWave_FillMainRegionBody(canvas, minX, maxX, lane.m_minY, lane.m_height, handler.visibleWaveRangeWidth1(),
                                  selected, focused);
        std::shared_ptr<SvWavePath> path = cache.cachedPathForChannel(i, rect, rgnPos, rgnLen, false);
        if (!path) {
            path = SvRgn_CreateChannelWave(region, handler, i, minX, maxX, lane, dirty);
            if (!path) continue;
            cache.retainCachedPath(path, i, rect, rgnPos, rgnLen, false);
        }
        SvWaveClipScope clip(canvas, rect);
        canvas.strokePath(*path, SvWave_WaveColor(selected), 0);
    }
}

void SvRgn_DrawWaveOnOverview(SvRegion& region, SvDocWaveHandler& handler, SvWaveCanvas& canvas,
                              const SvRect& dirty) {
    const bool selected = region.isSelected();
    region.setSelectedOnOverview(selected);
    SvWave_SetVerticalZoomLevel(0);
    const OverviewTrackYRanges& lanes = handler.overviewYRanges().m_overTrackYRanges[region.lineIndex() > 0 ? 1 : 0];
    SvWaveCache& cache = handler.waveCacheFor(&region);
    for (int i = 0; i < lanes.numTrackChanns; ++i) {
        const SvRect rect = SvRgn_OverviewBoundsForTrackChannel(region, handler, i);
        const int64_t rgnLen = std::llrint(rect.size.width);
        SvWave_FillOverviewRegionBody(canvas, rect, selected);
        std::shared_ptr<SvWavePath> path = cache.cachedPathForChannel(i, rect, 0, rgnLen, true);
        if (!path) {
            const YRange lane{static_cast<float>(rect.top()), static_cast<float>(rect.size.height)};
            const int64_t minX = static_cast<int64_t>(rect.left());
            const int64_t maxX = static_cast<int64_t>(rect.left() + rect.size.width);
            path = SvRgn_CreateChannelWave(region, handler, i, minX, maxX, lane, dirty);
            if (!path) continue;
            cache.retainCachedPath(path, i, rect, 0, rgnLen, true);
        }
        canvas.strokePath(*path, SvWave_WaveColor(selected), 0);
    }
}
