#pragma once
// A view backed by a native window of its own, which code outside the
// toolkit (a plug-in's own editor) may take as the parent of its windows.
// Only an X11 display lends such windows; elsewhere (off screen, another
// display server) the view is an ordinary empty one.

#include <cstdint>
#include <functional>

#include "platform/appkit/window.h"

namespace platform::appkit {

class NativeWindowView : public View {
 public:
  explicit NativeWindowView(const Rect& frame);

  // Whether native windows can be lent out on this display.
  static bool isAvailable();
  // The X11 id of the view's window, made on first use; 0 when not available.
  std::uintptr_t nativeWindowId();
  // Called while the view's window still exists but is about to go (its
  // window closed down): what lives in it must let go first.
  void setWillGoHandler(std::function<void()> handler);
  // The size of a native window (one inside this view); zero when unknown.
  static Size nativeWindowSize(std::uintptr_t windowId);
};

}  // namespace platform::appkit
