#pragma once
// Where a region lies on the two wave views, the stretch of time it answers
// clicks for, and its selection as the views show it. Positions are disc
// times in frames or pixels of the wave handler's coordinate model.

#include <cstdint>

#include "platform/appkit/geometry.h"

class SvRegion;
class SvDocWaveHandler;

// Rectangles on the main view.
platform::appkit::Rect SvRgn_RectOnRgnArea(const SvRegion& region, const SvDocWaveHandler& handler);
platform::appkit::Rect SvRgn_RectOnWholeRgnArea(const SvRegion& region, const SvDocWaveHandler& handler);
platform::appkit::Rect SvRgn_RectOnRgnAreaFrom(const SvRegion& region, const SvDocWaveHandler& handler, int64_t from,
                                               int64_t until);
platform::appkit::Rect SvRgn_RectOnTimeBarFrom(const SvRegion& region, const SvDocWaveHandler& handler, int64_t from,
                                               int64_t until);
platform::appkit::Rect SvRgn_RectOnMarkerAreaFrom(const SvRegion& region, const SvDocWaveHandler& handler,
                                                  int64_t from, int64_t until);
float SvRgn_MinX(const SvRegion& region, const SvDocWaveHandler& handler);
float SvRgn_MaxX(const SvRegion& region, const SvDocWaveHandler& handler);

// The stop of the previous region on the same lane, 0 when there is none.
int64_t SvRgn_PrevLineStop(const SvRegion& region);
// The region answers for frames from the previous same-lane stop up to its
// own stop (excluded).
bool SvRgn_AbsPosInResponsabilityRange(const SvRegion& region, int64_t frame);
platform::appkit::Rect SvRgn_ResponsibilityBounds(const SvRegion& region, const SvDocWaveHandler& handler);
// View x of the previous same-lane stop, of the region's start and of its stop.
struct SvRgnMarkerRange {
    float markerStart = 0.0f;
    float regionStart = 0.0f;
    float regionStop = 0.0f;
};
SvRgnMarkerRange SvRgn_StartMarkerRange(const SvRegion& region, const SvDocWaveHandler& handler);
// Where the audio file's first and last frame would lie on the main view.
float SvRgn_MinX_drawingAudioFileBounds(const SvRegion& region, const SvDocWaveHandler& handler);
float SvRgn_MaxX_drawingAudioFileBounds(const SvRegion& region, const SvDocWaveHandler& handler);

// Rectangles on the overview.
platform::appkit::Rect SvRgn_OverviewBounds(const SvRegion& region, const SvDocWaveHandler& handler);
platform::appkit::Rect SvRgn_OverviewBoundsForTrackChannel(const SvRegion& region, const SvDocWaveHandler& handler,
                                                           int channelIndex);
platform::appkit::Rect SvRgn_OverviewResponsibility(const SvRegion& region, const SvDocWaveHandler& handler);

// Selection from the wave view, a list or the document data: a change is
// stored and redrawn in the views whose drawn state differs.
void SvRgn_SetSelected(SvRegion& region, SvDocWaveHandler& handler, bool selected);
void SvRgn_UpdateIfSelectionChanged(const SvRegion& region, SvDocWaveHandler& handler);
// After a change of the region's audio, gain or fades.
void SvRgn_UpdateDisplay(const SvRegion& region, SvDocWaveHandler& handler);
