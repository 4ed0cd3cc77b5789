#pragma once
// Resizing a window to new contents, for windows whose contents change
// their size (a plug-in's editor).

#include "platform/appkit/geometry.h"

namespace platform::appkit {

class Window;

// Gives the window's content view the new size and the window the new size
// around it; the window's top left corner stays where it is.
void setWindowContentSize(Window& window, const Size& size);

}  // namespace platform::appkit
