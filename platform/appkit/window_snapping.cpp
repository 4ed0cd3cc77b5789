#include "platform/appkit/window_snapping.h"

#include <cmath>

namespace platform::appkit {

namespace {

// One axis: the new start of a span [start, start + length) in [low, high).
double snapSpan(double start, double length, double low, double high, double gravity) {
  if (std::fabs(start - low) <= gravity) return low;
  if (std::fabs(start + length - high) <= gravity) return high - length;
  return start;
}

}  // namespace

Point snappedWindowOrigin(const Rect& frame, const Rect& area, double gravity) {
  if (gravity <= 0 || area.size.width <= 0 || area.size.height <= 0) return frame.origin;
  return {snapSpan(frame.left(), frame.size.width, area.left(), area.right(), gravity),
          snapSpan(frame.top(), frame.size.height, area.top(), area.bottom(), gravity)};
}

}  // namespace platform::appkit
