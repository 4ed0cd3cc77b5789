#pragma once
// Where a document window goes on its screen and how large it may be: a new
// window fills the screen's visible area, each further one starts a step
// right of and below the document window in front, and every window, also
// one opened at a saved frame, lies inside the visible area of its screen.
// Frames are whole windows (title bar and borders included), in window
// layer coordinates.

#include <optional>
#include <vector>

#include "platform/appkit/geometry.h"

// How far a new window's corner lies right of and below the one in front.
inline constexpr double kSvDocwCascadeStep = 22;

// The smallest frame: `wanted`, but never larger than the screen.
platform::appkit::Size SvDocw_MinimumFrameSize(const platform::appkit::Size& wanted,
                                               const platform::appkit::Rect& screen);

// A new window on `screen`: from its top left corner, or with a document
// window in front whose frame starts at `front` (inside the screen), from
// one step right and down of that; to the screen's bottom right corner.
// Where the window would be narrower or shorter than `minimum` it starts
// again at the top left corner.
platform::appkit::Rect SvDocw_NewWindowFrame(const platform::appkit::Rect& screen,
                                             std::optional<platform::appkit::Point> front,
                                             const platform::appkit::Size& minimum);

// The part of `screen` a new window may fill when a window that must stay
// uncovered (a floating panel in front of it) stands at `held`: the
// screen's area beside it, the wider of its left and right sides, when that
// is at least `minimum` wide; else the area above or below it, the taller,
// when that is at least `minimum` high; else the whole screen. A panel that
// lies off the screen holds nothing.
platform::appkit::Rect SvDocw_AreaBeside(const platform::appkit::Rect& screen, const platform::appkit::Rect& held,
                                         const platform::appkit::Size& minimum);

// A saved frame held inside the screen: where it reaches past an edge it
// is cut, down to `minimum`, and only then moved.
platform::appkit::Rect SvDocw_FrameInsideScreen(const platform::appkit::Rect& frame,
                                                const platform::appkit::Rect& screen,
                                                const platform::appkit::Size& minimum);

// The screen a frame lies on most; the first screen when it lies on none,
// nothing without screens.
std::optional<platform::appkit::Rect> SvDocw_ScreenHolding(const platform::appkit::Rect& frame,
                                                           const std::vector<platform::appkit::Rect>& screens);
