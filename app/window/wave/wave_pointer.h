#pragma once
// The pointer shape over the wave views. Over the overview it is decided
// from its hit test: a crosshair with the time over the time bar, and over
// the visible-range indicator the cursor of the drag a click would start.

#include <string>

#include "app/window/wave/wave_hit_test.h"
#include "platform/appkit/interactive_view.h"

struct SvOverviewPointer {
    enum class Kind {
        arrow,      // the standard arrow
        crosshair,  // the standard crosshair
        named,      // an entry of the wave cursors, by `cursorName`
        unchanged,  // outside the overview's lanes: the cursor stays
    };
    Kind kind = Kind::arrow;
    std::string cursorName;
    // Over the time bar the drag tooltip shows the time under the pointer;
    // everywhere else it is hidden.
    bool showsTime = false;
    // The time of the frame under the pointer, when `showsTime`.
    std::string timeText;
};

class SvDocWaveHandler;

SvOverviewPointer SvWave_OverviewPointer(const SvWaveHitInfo& hit, bool shiftHeld);
// The pointer at a point of the overview (whose size the handler's views
// report), with the time text over the time bar.
SvOverviewPointer SvWave_OverviewPointerAt(const SvDocWaveHandler& handler, platform::appkit::Point point,
                                           bool shiftHeld);

// Whether the pointer, at `screenPoint`, is over the window of `view` and
// not over another window in front of it. When it is not, the drag tooltip
// is hidden and the view shows the arrow, and the view is to choose no
// pointer of its own: the window in front owns the pointer.
bool SvWave_PointerIsOverOwnWindow(platform::appkit::InteractiveView& view, platform::appkit::Point screenPoint);
