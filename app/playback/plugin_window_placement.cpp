#include "app/playback/plugin_window_placement.h"

namespace {

bool Inside(const sv::Rect& inner, const sv::Rect& outer) {
  return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
         inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
         inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
}

// One axis: the low edge wins over the high one when the window is larger
// than the frame.
double Clamp(double at, double length, double low, double extent) {
  if (low > at) return low;
  if (at + length > low + extent) return low + extent - length;
  return at;
}

}  // namespace

sv::Point SvPluginWindow_Placement(sv::Point remembered, sv::Size frame, std::optional<sv::Rect> panelScreen,
                                   const std::vector<sv::Rect>& screens) {
  const double w = frame.width, h = frame.height;
  if (remembered.x == 0 && remembered.y == 0) {
    if (!panelScreen) return {20, 20};
    const sv::Rect& v = *panelScreen;
    return {v.origin.x + v.size.width / 2 - w / 2, v.origin.y + v.size.height / 2 - h / 2};
  }
  const sv::Rect wanted{remembered, frame};
  for (const sv::Rect& screen : screens)
    if (Inside(wanted, screen)) return remembered;
  if (!panelScreen) return remembered;
  const sv::Rect& v = *panelScreen;
  return {Clamp(remembered.x, w, v.origin.x, v.size.width), Clamp(remembered.y, h, v.origin.y, v.size.height)};
}

double SvPluginWindow_FlipY(double y, double frameHeight, double mainHeight) { return mainHeight - (y + frameHeight); }

std::optional<sv::Point> SvPluginWindow_PlaceClearOf(const sv::Rect& panel, const sv::Rect& window,
                                                     double toolbarBottom, const sv::Rect& screen) {
  const double panelRight = panel.origin.x + panel.size.width, panelTop = panel.origin.y + panel.size.height;
  const double windowRight = window.origin.x + window.size.width, windowTop = window.origin.y + window.size.height;
  const bool overlaps = panel.origin.x < windowRight && window.origin.x < panelRight &&
                        panel.origin.y < windowTop && window.origin.y < panelTop;
  if (!overlaps) return std::nullopt;
  const double screenRight = screen.origin.x + screen.size.width;
  if (screenRight - windowRight >= panel.size.width) return sv::Point{screenRight - panel.size.width, panel.origin.y};
  if (window.origin.x - screen.origin.x >= panel.size.width) return sv::Point{screen.origin.x, panel.origin.y};
  // Heights grow upward here: the toolbar is the band from its bottom to the window's top.
  const bool onToolbar = panelTop > toolbarBottom && panel.origin.y < windowTop;
  const double below = toolbarBottom - panel.size.height;
  if (onToolbar && below >= screen.origin.y) return sv::Point{panel.origin.x, below};
  return std::nullopt;
}
