#pragma once
// Where a plug-in editor window opens: where it was last, when that place
// lies wholly on a screen; pulled just inside its screen's visible frame
// when it sticks out; centred on its screen when it was never placed.
// Screen coordinates here have their origin at the bottom left and grow
// upward, as the stored editor positions do.

#include <optional>
#include <vector>

#include "app/document/plist_forms.h"

// `remembered` is the window's last frame origin, (0, 0) when never placed;
// `frame` the size of the window with its title bar, so that a centred
// window has its content half a title bar above the centre; `panelScreen`
// the visible frame of the
// screen the window is on (none without a screen); `screens` every screen's
// visible frame in the system's order.
sv::Point SvPluginWindow_Placement(sv::Point remembered, sv::Size frame, std::optional<sv::Rect> panelScreen,
                                   const std::vector<sv::Rect>& screens);

// Where a panel at `panel` covers no control of the `window` behind it,
// whose toolbar reaches down to `toolbarBottom`, on a screen whose visible
// frame is `screen`: none when it lies off the window; else beside the
// window, at the screen's edge, where the screen has room; else just below
// the toolbar when the panel lies on it and still fits on the screen; else
// none. The panel's height stays where it is beside the window.
std::optional<sv::Point> SvPluginWindow_PlaceClearOf(const sv::Rect& panel, const sv::Rect& window,
                                                     double toolbarBottom, const sv::Rect& screen);

// Between the window layer's screen coordinates (origin top left, y down)
// and the stored ones, for a frame of that height on a desktop whose main
// screen is `mainHeight` high.
double SvPluginWindow_FlipY(double y, double frameHeight, double mainHeight);
