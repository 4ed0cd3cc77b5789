#pragma once
// Where a moved window lands when it snaps to the edges of its screen: an
// edge of the window within `gravity` points of the same edge of the
// screen's available area (inside or outside it) is put on that edge. The
// left and top edges win over the right and bottom ones.

#include "platform/appkit/geometry.h"

namespace platform::appkit {

Point snappedWindowOrigin(const Rect& frame, const Rect& area, double gravity);

}  // namespace platform::appkit
