#pragma once
// Where a point of a view lies on the screen (y grows downwards).

#include "platform/appkit/geometry.h"
#include "platform/appkit/window.h"

namespace platform::appkit {

Point convertToScreen(View& view, const Point& pointInView);

}  // namespace platform::appkit
