#pragma once
// A titled, closable panel that can float above the ordinary windows
// (plug-in editor windows), snaps to the screens' edges when moved near
// them, and whose key presses that none of its views used go to a handler
// (so that transport keys keep working while such a panel is in front).

#include <functional>
#include <vector>

#include "platform/appkit/input.h"
#include "platform/appkit/screen.h"
#include "platform/appkit/window.h"

namespace platform::appkit {

class FloatingPanel : public Window {
 public:
  explicit FloatingPanel(const Size& contentSize);
  ~FloatingPanel() override;

  // On the floating level (above ordinary windows) or the normal one.
  void setFloating(bool floating);
  bool isFloating() const;
  void setUnusedKeyHandler(std::function<void(const KeyEvent&)> handler);
  void setContentSize(const Size& size);

 private:
  struct Keys;
  std::unique_ptr<Keys> keys_;
};

// How close (in pixels) a panel's edge must come to a screen's edge to snap.
inline constexpr double kPanelSnapGravity = 10.0;
// The frame's origin moved so that each of its edges within `gravity` of
// the same edge of a screen it overlaps lies on that edge; horizontal and
// vertical snaps are independent.
Point snappedOrigin(const Rect& frame, const std::vector<Rect>& screens, double gravity = kPanelSnapGravity);

}  // namespace platform::appkit
