#include "app/window/wave/wave_view_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/window/wave/marker_drawing.h"
#include "app/window/wave/region_geometry.h"
#include "app/window/wave/region_wave_drawing.h"
#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_paint.h"
#include "app/window/wave/wave_resources.h"
#include "app/window/wave/wave_view.h"

namespace {

constexpr int64_t kCdFrame = 588;
constexpr int64_t kFramesPerSecond = 44100;
const SvFont kTimeBarFont{9, false};

SvColor rgb(int r, int g, int b) { return SvColor_RGB255(r, g, b); }

void hline(SvWaveCanvas& canvas, double x0, double x1, double y, const SvColor& color) {
    canvas.fillHorizontalLine(x0, x1, y, color);
}

void drawMarkerBarBackground(SvWaveCanvas& canvas, const YRange& bar, double x0, double x1, bool focused) {
    canvas.fillRect(SvRect_Make(x0, bar.m_minY, x1 - x0, bar.m_height),
                    focused ? rgb(142, 146, 158) : SvWave_WindowDarkBackgroundColor());
    if (focused) hline(canvas, x0, x1, bar.m_minY, rgb(119, 119, 119));
    hline(canvas, x0, x1, bar.bottom() - 1, rgb(221, 219, 228));
}

void drawSeparator(SvWaveCanvas& canvas, double y, double x0, double x1, int lines) {
    const std::array<SvColor, 3> colors{rgb(183, 184, 195), rgb(141, 146, 159), rgb(46, 49, 58)};
    for (int i = 0; i < lines; ++i) hline(canvas, x0, x1, y + i, colors[i]);
}

void drawChannelRows(SvWaveCanvas& canvas, const MainviewTrackYRanges& lane, double x0, double x1, bool focused) {
    for (int i = 0; i < lane.numTrackChanns; ++i) {
        const YRange& row = lane.m_trackChann1[i];
        if (row.m_height <= 0) continue;
        canvas.fillRect(SvRect_Make(x0, row.m_minY, x1 - x0, row.m_height), SvWave_WindowDarkBackgroundColor());
    }
    if (lane.numTrackChanns > 0 && focused) hline(canvas, x0, x1, lane.m_trackChann1[0].m_minY, rgb(81, 89, 104));
    for (int i = 1; i < lane.numTrackChanns; ++i) {
        const YRange& row = lane.m_trackChann1[i];
        const double y = row.m_minY;
        if (focused) hline(canvas, x0, x1, y - 2, rgb(117, 127, 149));
        hline(canvas, x0, x1, y - 1, rgb(35, 44, 65));
        if (focused) {
            hline(canvas, x0, x1, y, rgb(77, 82, 97));
            hline(canvas, x0, x1, row.bottom() - 1, rgb(81, 89, 104));
        }
    }
}

// The dashed cut line over the region's lane.
void drawCutLine(SvWaveCanvas& canvas, const SvDocWaveHandler& handler, int64_t frame, int line) {
    const auto cut = handler.cutLineOnRgnAreaAt(frame, line);
    if (!cut) return;
    SvWavePath path;
    const double x = std::floor(cut->x) + 0.5;
    for (double y = cut->top; y < cut->bottom; y += 6) SvWavePath_AddSegment(path, x, y, x, std::min<double>(y + 3, cut->bottom));
    canvas.strokePath(path, SvColor{1, 1, 1, 1}, 1);
}

bool overlaps(double from, double to, const SvRect& dirty) {
    return std::min(to, dirty.right()) > std::max(from, dirty.left());
}

}  // namespace

int64_t SvWave_TimeBarStep(int64_t frames) {
    const int64_t cd = frames / kCdFrame;
    const int64_t s = frames / kFramesPerSecond;
    if (cd < 1) return kCdFrame;
    if (cd <= 4) return 5 * kCdFrame;
    if (cd <= 14) return 15 * kCdFrame;
    if (cd <= 24) return 25 * kCdFrame;
    static constexpr int64_t kSeconds[] = {1,   2,   5,   10,   15,   30,   45,    60,    120,
                                           300, 600, 900, 1800, 2700, 3600, 18000, 36000, 108000};
    for (int64_t step : kSeconds)
        if (step > s) return step * kFramesPerSecond;
    return s * kFramesPerSecond;
}

SvRect SvWave_PlayCursorRectMainView(const SvDocWaveHandler& handler, int64_t frame) {
    const MainViewYRanges& layout = handler.mainViewYRanges();
    const double top = layout.m_timeBar[0].m_minY;
    const double bottom = layout.m_timeBar[1].bottom();
    return SvRect_Make(handler.locPixelsFromAudioFrames(frame) - 5, top, 11, bottom - top);
}

SvRect SvWave_VisibleTimeBarRect(const SvDocWaveHandler& handler, double viewWidth, bool upper) {
    const YRange& bar = handler.mainViewYRanges().m_timeBar[upper ? 0 : 1];
    return SvRect_Make(0, bar.m_minY, viewWidth, bar.m_height);
}

SvPlayRangeRects SvWave_GetSplAndCycleRects(const SvDocWaveHandler& handler, double viewWidth, bool upper) {
    const SvRect bar = SvWave_VisibleTimeBarRect(handler, viewWidth, upper);
    const SvWaveWindowServices& window = handler.windowServices();
    const int64_t start = window.playRangeStart();
    const int64_t stop = window.playRangeStop();
    const bool range = start < stop;
    const int64_t cursor = window.playCursorPosition();
    const double xs = handler.locPixelsFromAudioFrames(range ? start : cursor);
    const double xe = handler.locPixelsFromAudioFrames(range ? stop : cursor);
    const double h = bar.size.height;
    const double h3 = 2 * h / 3;
    const double handleHeight = range ? h : h3;
    const double handleTop = bar.top() + h - handleHeight;
    SvPlayRangeRects rects;
    rects.playCursor = SvWave_PlayCursorRectMainView(handler, cursor);
    rects.startHandle = SvRect_Make(xs - 8, handleTop, 9, handleHeight);
    rects.endHandle = SvRect_Make(xe - 1, handleTop, 9, handleHeight);
    if (xe - 1 <= xs + 1) {
        rects.startHandle.origin.x -= 1;
        rects.endHandle.origin.x += 1;
        rects.endHandle.size.width = 10;
        rects.body = SvRect{};
    } else {
        rects.body = SvRect_Make(xs + 1, bar.top() + h - h3, (xe - 1) - (xs + 1), h3);
    }
    return rects;
}

int SvWave_GetWaveViewPart(const SvDocWaveHandler& handler, const SvRect& frame, const SvPoint& point) {
    if (point.x < 0 || point.x >= frame.size.width) return kSvPartNone;
    const MainViewYRanges& layout = handler.mainViewYRanges();
    auto in = [&](double top, double bottom) { return point.y >= top && point.y < bottom; };
    const YRange& upperBar = layout.m_timeBar[0];
    const YRange& lowerBar = layout.m_timeBar[1];
    const MainviewTrackYRanges& upper = layout.m_mainTrackYRanges[0];
    const MainviewTrackYRanges& lower = layout.m_mainTrackYRanges[1];
    if (in(upperBar.m_minY, upperBar.bottom())) return kSvPartUpperTimeBar;
    if (in(upper.m_markerBar.m_minY, upper.m_markerBar.bottom())) return kSvPartUpperMarkerBar;
    if (in(upper.channelsTop(), upper.channelsBottom())) return kSvPartUpperLane;
    if (in(lower.channelsTop(), lower.channelsBottom())) return kSvPartLowerLane;
    if (in(lower.m_markerBar.m_minY, lower.m_markerBar.bottom())) return kSvPartLowerMarkerBar;
    if (in(lowerBar.m_minY, lowerBar.bottom())) return kSvPartLowerTimeBar;
    return kSvPartNone;
}

void SvWave_DrawTimeBar(SvWaveCanvas& canvas, const YRange& bar, bool upper, const SvDocWaveHandler& handler,
                        double x0, double x1) {
    const SvRect r = SvRect_Make(x0, bar.m_minY, x1 - x0, bar.m_height);
    const SvWaveWindowServices& window = handler.windowServices();
    const int64_t start = window.playRangeStart();
    const int64_t stop = window.playRangeStop();
    const bool range = start < stop;
    double xs = 0;
    double xe = 0;
    canvas.fillRect(r, SvWave_RulerBackgroundColor());
    if (range) {
        xs = handler.locPixelsFromAudioFrames(start);
        xe = handler.locPixelsFromAudioFrames(stop);
        const double bandLeft = std::max(xs, r.left());
        const double bandRight = std::min(xe, r.right());
        if (xe > xs && bandRight > bandLeft)
            canvas.fillRect(SvRect_Make(bandLeft, r.top(), bandRight - bandLeft, r.size.height), rgb(212, 216, 229));
    }

    const int64_t f0 = handler.audioFramesFromLocPixels(static_cast<float>(x0));
    const int64_t f1 = handler.audioFramesFromLocPixels(static_cast<float>(x0 + r.size.width));
    const int64_t labelStep = SvWave_TimeBarStep(handler.audioFramesFromAbsPixels(60));
    const int64_t minorStep = SvWave_TimeBarStep(handler.audioFramesFromAbsPixels(8));
    const int64_t firstTick = f0 / labelStep * labelStep;
    const SvColor tickColor = rgb(107, 112, 126);
    const double bottomRow = r.bottom() - 1;
    if (upper) {
        hline(canvas, x0, x1, r.top(), rgb(76, 82, 97));
        hline(canvas, x0, x1, bottomRow, rgb(45, 52, 65));
    } else {
        hline(canvas, x0, x1, r.top(), rgb(45, 52, 65));
        hline(canvas, x0, x1, bottomRow, rgb(76, 82, 97));
    }
    const double tickTop = upper ? bottomRow - 11 : r.top() + 1;
    const double minorTop = upper ? bottomRow - 4 : r.top() + 1;
    for (int64_t t = firstTick; t < f1; t += labelStep) {
        const double x = handler.locPixelsFromAudioFrames(t);
        canvas.fillRect(SvRect_Make(x, tickTop, 1, 11), tickColor);
        const double labelY = upper ? bottomRow - 16 : r.top() + 4;
        canvas.drawText(handler.timeStringForAudioFrame(t), {x + 1, labelY}, kTimeBarFont, SvColor{0, 0, 0, 1}, 0);
    }
    if (minorStep > 0)
        for (int64_t t = firstTick; t < f1; t += minorStep)
            canvas.fillRect(SvRect_Make(handler.locPixelsFromAudioFrames(t), minorTop, 1, 4), tickColor);

    if (upper && range) {
        if (xs > x0) SvPointImage_Draw(canvas, kSvPoint_PlayLoopL0, {xs - 4, r.top() + 8});
        if (xe < x1) SvPointImage_Draw(canvas, kSvPoint_PlayLoopR0, {xe + 3, r.top() + 8});
    }
}

void SvWave_DrawMainBackground(SvWaveCanvas& canvas, double x0, double x1, const SvDocWaveHandler& handler,
                               bool focused) {
    if (!(x0 < x1)) return;
    const MainViewYRanges& layout = handler.mainViewYRanges();
    drawMarkerBarBackground(canvas, layout.m_mainTrackYRanges[0].m_markerBar, x0, x1, focused);
    SvWave_DrawTimeBar(canvas, layout.m_timeBar[0], true, handler, x0, x1);
    drawSeparator(canvas, layout.m_separatorMinY[0], x0, x1, 3);
    drawSeparator(canvas, layout.m_middleMinY, x0, x1, 3);
    drawSeparator(canvas, layout.m_separatorMinY[1], x0, x1, 2);
    drawMarkerBarBackground(canvas, layout.m_mainTrackYRanges[1].m_markerBar, x0, x1, focused);
    SvWave_DrawTimeBar(canvas, layout.m_timeBar[1], false, handler, x0, x1);
    drawChannelRows(canvas, layout.m_mainTrackYRanges[0], x0, x1, focused);
    drawChannelRows(canvas, layout.m_mainTrackYRanges[1], x0, x1, focused);
    const double y = layout.m_bottomMinY;
    hline(canvas, x0, x1, y, rgb(76, 82, 97));
    hline(canvas, x0, x1, y + 1, rgb(183, 184, 195));
    hline(canvas, x0, x1, y + 2, SvWave_RulerBackgroundColor());
}

int64_t SvWave_DrawMainView(SvWaveCanvas& canvas, SvDocWaveHandler& handler, const SvRect& dirty,
                            const SvWaveViewDrawState& state) {
    if (SvDocData::atUndoOrRedo()) return -1;
    SvWave_DrawMainBackground(canvas, std::max(dirty.left(), 0.0), dirty.right(), handler, state.focused);
    for (SvRegion* region : handler.rgnArray()) {
        const SvRgnMarkerRange range = SvRgn_StartMarkerRange(*region, handler);
        if (!overlaps(range.markerStart, range.regionStop, dirty)) continue;
        if (overlaps(range.regionStart, range.regionStop, dirty)) {
            SvRgn_DrawWaveOnMainView(*region, handler, canvas, dirty, state.focused);
            SvRgn_DrawMarkersOnMainView(*region, handler, canvas, dirty);
            if (state.drawRegionGraph) state.drawRegionGraph(*region, canvas);
            if (state.cutLinePos >= 0) {
                const int64_t from = handler.audioFramesFromLocPixels(
                    static_cast<float>(std::max<double>(range.regionStart, dirty.left())));
                const int64_t to = handler.audioFramesFromLocPixels(
                    static_cast<float>(std::min<double>(range.regionStop, dirty.right())));
                if (state.cutLinePos > from && state.cutLinePos < to)
                    drawCutLine(canvas, handler, state.cutLinePos, region->lineIndex());
            }
        } else {
            SvRgn_DrawMarkersOnMainView(*region, handler, canvas, dirty);
        }
    }
    if (!SvRect_IsEmpty(state.rubberband)) {
        SvWavePath frame;
        SvWavePath_AppendRect(frame, SvRect_Make(std::floor(state.rubberband.left()) + 0.5,
                                                 std::floor(state.rubberband.top()) + 0.5,
                                                 std::floor(state.rubberband.size.width),
                                                 std::floor(state.rubberband.size.height)));
        canvas.strokePath(frame, rgb(130, 150, 210), 1);
    }
    const int64_t cursor = handler.windowServices().playCursorPosition();
    const SvRect cursorRect = SvWave_PlayCursorRectMainView(handler, cursor);
    if (SvRect_Intersects(cursorRect, dirty)) {
        SvWave_DrawPlayCursor(canvas, cursorRect, true);
        return cursor;
    }
    return -1;
}
