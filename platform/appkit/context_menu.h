#pragma once
// A menu popped up at a point of a view, as for a click on a pop-up or
// counter button. It returns once the menu closes.

#include "platform/appkit/geometry.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"

namespace platform::appkit {

// The chosen item, whose action has run; null when the menu was closed
// without a choice.
MenuItem* popUpContextMenu(Menu& menu, View& view, const Point& location);

}  // namespace platform::appkit
