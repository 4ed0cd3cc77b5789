#pragma once
// A button that opens a menu while it is pressed: it tells its owner when
// the mouse goes down (the owner may fill or change the menu then), shows
// the menu below itself until a choice is made or the menu is dismissed,
// and tells its owner when the press is over.

#include <functional>
#include <string>

#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"

namespace platform::appkit {

class MenuButton : public View {
 public:
  MenuButton(const Rect& frame, const std::string& title);
  void setTitle(const std::string& title);
  std::string title() const;
  // The menu shown; not owned. None shows nothing.
  void setMenu(Menu* menu);
  Menu* menu() const;
  // The first item is the button's title and is not offered in the menu.
  void setFirstItemIsTitle(bool flag);
  void setMouseDownHandler(std::function<void()> handler);
  void setMouseUpHandler(std::function<void()> handler);

  struct State;

 private:
  State* state_;
};

}  // namespace platform::appkit
