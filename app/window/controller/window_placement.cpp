#include "app/window/controller/window_placement.h"

#include <algorithm>

using platform::appkit::Point;
using platform::appkit::Rect;
using platform::appkit::Size;

namespace {

bool contains(const Rect& area, const Point& point) {
  return point.x >= area.left() && point.x < area.right() && point.y >= area.top() && point.y < area.bottom();
}

double overlapArea(const Rect& a, const Rect& b) {
  const double width = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
  const double height = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
  return width > 0 && height > 0 ? width * height : 0;
}

struct Span {
  double start;
  double length;
};

// One axis of a frame held inside [low, high): its start stays where it
// can, and it gives up length down to `minimum` before it moves.
Span fitSpan(double start, double length, double low, double high, double minimum) {
  const double room = high - low;
  const double shortest = std::min(minimum, room);
  length = std::clamp(length, shortest, room);
  start = std::max(start, low);
  if (start + length > high) length = std::max(shortest, high - start);
  if (start + length > high) start = high - length;
  return {start, length};
}

}  // namespace

Size SvDocw_MinimumFrameSize(const Size& wanted, const Rect& screen) {
  return {std::min(wanted.width, screen.size.width), std::min(wanted.height, screen.size.height)};
}

Rect SvDocw_NewWindowFrame(const Rect& screen, std::optional<Point> front, const Size& minimum) {
  Point corner = screen.origin;
  if (front && contains(screen, *front)) {
    const Point next{front->x + kSvDocwCascadeStep, front->y + kSvDocwCascadeStep};
    if (screen.right() - next.x >= minimum.width && screen.bottom() - next.y >= minimum.height) corner = next;
  }
  return {corner, {screen.right() - corner.x, screen.bottom() - corner.y}};
}

Rect SvDocw_AreaBeside(const Rect& screen, const Rect& held, const Size& minimum) {
  if (overlapArea(screen, held) <= 0) return screen;
  const double left = std::max(0.0, held.left() - screen.left());
  const double right = std::max(0.0, screen.right() - held.right());
  if (std::max(left, right) >= minimum.width) {
    if (right >= left) return {{held.right(), screen.top()}, {right, screen.size.height}};
    return {screen.origin, {left, screen.size.height}};
  }
  const double above = std::max(0.0, held.top() - screen.top());
  const double below = std::max(0.0, screen.bottom() - held.bottom());
  if (std::max(above, below) >= minimum.height) {
    if (below >= above) return {{screen.left(), held.bottom()}, {screen.size.width, below}};
    return {screen.origin, {screen.size.width, above}};
  }
  return screen;
}

Rect SvDocw_FrameInsideScreen(const Rect& frame, const Rect& screen, const Size& minimum) {
  const Span x = fitSpan(frame.origin.x, frame.size.width, screen.left(), screen.right(), minimum.width);
  const Span y = fitSpan(frame.origin.y, frame.size.height, screen.top(), screen.bottom(), minimum.height);
  return {{x.start, y.start}, {x.length, y.length}};
}

std::optional<Rect> SvDocw_ScreenHolding(const Rect& frame, const std::vector<Rect>& screens) {
  if (screens.empty()) return std::nullopt;
  const auto most = std::max_element(screens.begin(), screens.end(), [&frame](const Rect& a, const Rect& b) {
    return overlapArea(frame, a) < overlapArea(frame, b);
  });
  return overlapArea(frame, *most) > 0 ? *most : screens.front();
}
