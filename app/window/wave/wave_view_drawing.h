#pragma once
// What the main wave view draws itself and where: the background strips,
// the two time bars with their play-range band and handles, the regions in
// document order, the rubber band, the cut line and the play cursor; and
// the rectangles the editing and the redraws use.

#include <cstdint>
#include <functional>

#include "app/window/wave/wave_canvas.h"
#include "app/window/wave/wave_layout.h"

class SvDocWaveHandler;
class SvRegion;

// The step between time-bar labels (or minor ticks) for a frame count:
// CD frames for short spans, then whole seconds from a fixed list.
int64_t SvWave_TimeBarStep(int64_t frames);

// The rectangle a play cursor at the frame is hit and redrawn in: 11 wide
// about its x, from the top of the upper time bar to the bottom of the
// lower one.
SvRect SvWave_PlayCursorRectMainView(const SvDocWaveHandler& handler, int64_t frame);
// A time bar across the view.
SvRect SvWave_VisibleTimeBarRect(const SvDocWaveHandler& handler, double viewWidth, bool upper);

// The play cursor, the play-range start handle, end handle and body on a
// time bar, in this order.
struct SvPlayRangeRects {
    SvRect playCursor;
    SvRect startHandle;
    SvRect endHandle;
    SvRect body;
};
SvPlayRangeRects SvWave_GetSplAndCycleRects(const SvDocWaveHandler& handler, double viewWidth, bool upper);

// The part of the main view under a point (SvWaveViewPart of wave_view.h),
// tested across the whole view width in the order 1 to 6.
int SvWave_GetWaveViewPart(const SvDocWaveHandler& handler, const SvRect& frame, const SvPoint& point);

void SvWave_DrawMainBackground(SvWaveCanvas& canvas, double x0, double x1, const SvDocWaveHandler& handler,
                               bool focused);
void SvWave_DrawTimeBar(SvWaveCanvas& canvas, const YRange& bar, bool upper, const SvDocWaveHandler& handler,
                        double x0, double x1);

// What a main-view draw needs besides the handler.
struct SvWaveViewDrawState {
    bool focused = false;
    SvRect rubberband;         // empty when none
    int64_t cutLinePos = -1;   // the cut tool's line, -1 when none
    // The fade and gain line of a region with its handles (the region
    // editing's); nothing drawn when unset.
    std::function<void(SvRegion&, SvWaveCanvas&)> drawRegionGraph;
};
// Draws the dirty part of the main view; answers the play-cursor frame when
// the cursor was drawn, else -1.
int64_t SvWave_DrawMainView(SvWaveCanvas& canvas, SvDocWaveHandler& handler, const SvRect& dirty,
                            const SvWaveViewDrawState& state);
