#pragma once
// The screens the windows are shown on.

#include <vector>

#include "platform/appkit/geometry.h"

namespace platform::appkit {

// The main screen's area less the desktop's panels and docks; a zero
// rectangle without a screen.
Rect mainScreenVisibleFrame();
// Every screen's area less the desktop's panels and docks, the main screen
// first (window layer coordinates).
std::vector<Rect> screenVisibleFrames();
// Every screen's whole frame, the main one first.
std::vector<Rect> screenFrames();

}  // namespace platform::appkit
