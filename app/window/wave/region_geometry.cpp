// A region's rectangles on the wave views and its selection display.

#include "app/window/wave/region_geometry.h"

#include <cmath>

#include "app/document/region.h"
#include "app/window/wave/wave_handler.h"

using platform::appkit::Rect;

Rect SvRgn_RectOnRgnArea(const SvRegion& region, const SvDocWaveHandler& handler) {
    return handler.rectOnRgnAreaFrom(region.startAbsTime(), region.stopAbsTime(), region.lineIndex());
}

Rect SvRgn_RectOnWholeRgnArea(const SvRegion& region, const SvDocWaveHandler& handler) {
    return handler.rectOnRgnAreaFrom(region.startAbsTime(), region.stopAbsTime());
}

Rect SvRgn_RectOnRgnAreaFrom(const SvRegion& region, const SvDocWaveHandler& handler, int64_t from, int64_t until) {
    return handler.rectOnRgnAreaFrom(from, until, region.lineIndex());
}

Rect SvRgn_RectOnTimeBarFrom(const SvRegion& region, const SvDocWaveHandler& handler, int64_t from, int64_t until) {
    return handler.rectOnTimeBarFrom(from, until, region.lineIndex());
}

Rect SvRgn_RectOnMarkerAreaFrom(const SvRegion& region, const SvDocWaveHandler& handler, int64_t from,
                                int64_t until) {
    return handler.rectOnMarkerAreaFrom(from, until, region.lineIndex());
}

float SvRgn_MinX(const SvRegion& region, const SvDocWaveHandler& handler) {
    return static_cast<float>(SvRgn_RectOnRgnArea(region, handler).left());
}

float SvRgn_MaxX(const SvRegion& region, const SvDocWaveHandler& handler) {
    return static_cast<float>(SvRgn_RectOnRgnArea(region, handler).right());
}

int64_t SvRgn_PrevLineStop(const SvRegion& region) {
    const SvRegion* previous = region.prevLineRegion();
    return previous != nullptr ? previous->stopAbsTime() : 0;
}

bool SvRgn_AbsPosInResponsabilityRange(const SvRegion& region, int64_t frame) {
    return frame >= SvRgn_PrevLineStop(region) && frame < region.stopAbsTime();
}

Rect SvRgn_ResponsibilityBounds(const SvRegion& region, const SvDocWaveHandler& handler) {
    Rect r = handler.responsibilityBoundsFrom(SvRgn_PrevLineStop(region), region.stopAbsTime(), region.lineIndex());
    r.origin.x += 2.0;
    r.size.width -= 2.0;
    return r;
}

SvRgnMarkerRange SvRgn_StartMarkerRange(const SvRegion& region, const SvDocWaveHandler& handler) {
    return {handler.locPixelsFromAudioFrames(SvRgn_PrevLineStop(region)),
            handler.locPixelsFromAudioFrames(region.startAbsTime()),
            handler.locPixelsFromAudioFrames(region.stopAbsTime())};
}

static float mainViewX(const SvDocWaveHandler& handler, int64_t frame) {
    const double fpp = handler.framesPerPixel_main();
    if (!(fpp > 0.0)) return 0.0f;
    return static_cast<float>(std::rint(static_cast<double>(frame) / fpp)) - static_cast<float>(handler.offsetPixels());
}

float SvRgn_MinX_drawingAudioFileBounds(const SvRegion& region, const SvDocWaveHandler& handler) {
    return mainViewX(handler, region.startAbsTime() - region.trimAtBegin());
}

float SvRgn_MaxX_drawingAudioFileBounds(const SvRegion& region, const SvDocWaveHandler& handler) {
    return mainViewX(handler, region.stopAbsTime() + region.trimAtEnd());
}

static Rect overviewSpan(const SvDocWaveHandler& handler, int64_t from, int64_t until, float top, float bottom) {
    const float x = handler.pixelFromAudioFrame_overview(from);
    const float right = handler.pixelFromAudioFrame_overview(until);
    return Rect{{x, top}, {right - x, bottom - top}};
}

Rect SvRgn_OverviewBounds(const SvRegion& region, const SvDocWaveHandler& handler) {
    const OverviewTrackYRanges& lane = handler.overviewYRanges().m_overTrackYRanges[region.isAtBottom() ? 1 : 0];
    return overviewSpan(handler, region.startAbsTime(), region.stopAbsTime(), lane.channelsTop(),
                        lane.channelsBottom());
}

Rect SvRgn_OverviewBoundsForTrackChannel(const SvRegion& region, const SvDocWaveHandler& handler, int channelIndex) {
    const OverviewTrackYRanges& lane = handler.overviewYRanges().m_overTrackYRanges[region.isAtBottom() ? 1 : 0];
    const int index = channelIndex < 0 ? 0 : (channelIndex >= kSvWaveMaxChannelRows ? kSvWaveMaxChannelRows - 1
                                                                                     : channelIndex);
    const YRange& row = lane.m_trackChann2[index];
    return overviewSpan(handler, region.startAbsTime(), region.stopAbsTime(), row.m_minY, row.bottom());
}

Rect SvRgn_OverviewResponsibility(const SvRegion& region, const SvDocWaveHandler& handler) {
    const OverviewTrackYRanges& lane = handler.overviewYRanges().m_overTrackYRanges[region.isAtBottom() ? 1 : 0];
    return overviewSpan(handler, SvRgn_PrevLineStop(region), region.stopAbsTime(), lane.channelsTop(),
                        lane.channelsBottom());
}

void SvRgn_SetSelected(SvRegion& region, SvDocWaveHandler& handler, bool selected) {
    if (region.isSelected() == selected) return;
    region.setSelected(selected);
    SvRgn_UpdateIfSelectionChanged(region, handler);
}

void SvRgn_UpdateIfSelectionChanged(const SvRegion& region, SvDocWaveHandler& handler) {
    if (region.isSelectedOnMainWave() != region.isSelected()) handler.invalidateOnMainView(&region);
    if (region.isSelectedOnOverview() != region.isSelected()) handler.invalidateOnOverview(&region);
}

void SvRgn_UpdateDisplay(const SvRegion& region, SvDocWaveHandler& handler) {
    handler.waveCacheFor(&region).resetWaveCache();
    handler.invalidateOnMainView(&region);
    handler.invalidateOnOverview(&region);
    handler.displayWindowIfNeeded();
}
