#include "platform/appkit/zoom_control_geometry.h"

#include <algorithm>
#include <cmath>

namespace platform::appkit {

namespace {

bool contains(const Rect& rect, const Point& point) {
  return point.x >= rect.left() && point.x < rect.right() && point.y >= rect.top() && point.y < rect.bottom();
}

}  // namespace

ScrollerLayout scrollerLayout(const Size& size, double value, double knobProportion, double minimumKnobProportion) {
  ScrollerLayout layout;
  // Square arrows, unless the scroller is too short for them and a track.
  const double arrow = std::min(size.height, std::max(0.0, size.width / 3.0));
  layout.startArrow = {{0, 0}, {arrow, size.height}};
  layout.endArrow = {{size.width - arrow, 0}, {arrow, size.height}};
  const double trackLength = std::max(0.0, size.width - 2 * arrow);
  layout.track = {{arrow, 0}, {trackLength, size.height}};

  const double proportion = std::clamp(std::max(knobProportion, minimumKnobProportion), 0.0, 1.0);
  const double knobLength =
      std::min(trackLength, std::max(proportion * trackLength, kScrollerMinimumKnobPixels));
  const double travel = trackLength - knobLength;
  const double left = arrow + std::clamp(value, 0.0, 1.0) * travel;
  layout.knob = {{std::round(left), 0}, {std::round(knobLength), size.height}};
  return layout;
}

ScrollerPart scrollerHitPart(const ScrollerLayout& layout, const Point& point) {
  if (contains(layout.startArrow, point)) return ScrollerPart::lineTowardsStart;
  if (contains(layout.endArrow, point)) return ScrollerPart::lineTowardsEnd;
  if (!contains(layout.track, point)) return ScrollerPart::none;
  if (point.x < layout.knob.left()) return ScrollerPart::pageTowardsStart;
  if (point.x >= layout.knob.right()) return ScrollerPart::pageTowardsEnd;
  return ScrollerPart::knob;
}

double scrollerValueForKnobLeft(const ScrollerLayout& layout, double knobLeft) {
  const double travel = layout.track.size.width - layout.knob.size.width;
  if (travel <= 0) return 0.0;
  return std::clamp((knobLeft - layout.track.left()) / travel, 0.0, 1.0);
}

ZoomSliderLayout zoomSliderLayout(const Size& size, double value) {
  ZoomSliderLayout layout;
  const double left = kZoomSliderIconWidth + kZoomSliderKnobWidth / 2;
  const double length = std::max(0.0, size.width - 2 * left);
  layout.track = {{left, 0}, {length, size.height}};
  const double position = 1.0 - std::pow(std::clamp(value, 0.0, 1.0), 0.25);
  const double centre = left + position * length;
  layout.knob = {{std::round(centre - kZoomSliderKnobWidth / 2), 2},
                 {kZoomSliderKnobWidth, std::max(0.0, size.height - 4)}};
  return layout;
}

double zoomSliderValueAt(const Size& size, double x) {
  const ZoomSliderLayout layout = zoomSliderLayout(size, 1.0);
  if (layout.track.size.width <= 0) return 1.0;
  const double position = std::clamp((x - layout.track.left()) / layout.track.size.width, 0.0, 1.0);
  return std::pow(1.0 - position, 4.0);
}

int verticalZoomStepAt(const Size& size, const Point& point) {
  if (point.x < 0 || point.x >= size.width || point.y < 0 || point.y >= size.height) return 0;
  return point.y < size.height / 2 ? +1 : -1;
}

int verticalZoomLevelAfterStep(int level, int step, int maximumLevel) {
  return std::clamp(level + step, 1, std::max(1, maximumLevel));
}

}  // namespace platform::appkit
