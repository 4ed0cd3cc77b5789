#pragma once
// The button beside the counter that chooses what every counter shows: a
// menu of the four counter modes with the current one checked.

#include <functional>
#include <memory>

#include "platform/appkit/controls.h"
#include "platform/appkit/menu.h"

// The menu the button pops up, each item choosing its mode (tag 1..4).
// `chosen` runs after the mode was stored.
std::unique_ptr<platform::appkit::Menu> SvTimeCounterButton_Menu(std::function<void()> chosen);

// Stores the mode of a chosen item's tag (out of 1..4: mode 3) and runs
// `chosen`, which tells the window's player to redraw its counter.
void SvTimeCounterButton_Action(int tag, const std::function<void()>& chosen);

class SvTimeCounterButton final : public platform::appkit::Button {
 public:
  // `counterChanged` is told after the user chose a mode.
  SvTimeCounterButton(const platform::appkit::Rect& frame, std::function<void()> counterChanged);

 private:
  void popUpMenu();
  std::function<void()> m_counterChanged;
};
