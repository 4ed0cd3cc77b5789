#pragma once
// Menus built in code, a pop-up button whose menu is filled the moment it
// is pressed (the chain list's add-plug-in and chain buttons), and the
// button in a list's corner that shows the list's settings menu.

#include <functional>
#include <memory>
#include <string>

#include "platform/appkit/menu.h"
#include "platform/appkit/menu_button.h"

class SvMenu : public platform::appkit::Menu {
 public:
  using Menu::Menu;
};

class SvMenuItem : public platform::appkit::MenuItem {
 public:
  using MenuItem::MenuItem;
};

class SvPopUpButton;

// Told when the button is pressed, before its menu opens, and when the press is over.
class SvPopUpButtonDelegate {
 public:
  virtual ~SvPopUpButtonDelegate() = default;
  virtual void actionAtMouseDown(SvPopUpButton& button) = 0;
  virtual void actionAtMouseUp(SvPopUpButton& button) = 0;
};

class SvPopUpButton {
 public:
  // The button goes into `parent`; its menu starts with one title item.
  SvPopUpButton(platform::appkit::View& parent, const platform::appkit::Rect& frame, const std::string& title);
  // Not owned; none: the press only shows the menu.
  void setSvPopUpDelegate(SvPopUpButtonDelegate* delegate) { m_svPopUpDelegate = delegate; }
  platform::appkit::Menu& menu() { return *m_menu; }
  platform::appkit::MenuButton& button() { return *m_button; }
  void setEnabled(bool enabled) { m_button->setEnabled(enabled); }
  bool isEnabled() const { return m_button->isEnabled(); }

 private:
  std::unique_ptr<platform::appkit::Menu> m_menu;
  platform::appkit::MenuButton* m_button;
  SvPopUpButtonDelegate* m_svPopUpDelegate = nullptr;
};

// The corner button of a list: pops up the menu `settingsMenu` makes.
class SvCornerButton {
 public:
  SvCornerButton(platform::appkit::View& parent, const platform::appkit::Rect& frame,
                 std::function<std::unique_ptr<platform::appkit::Menu>()> settingsMenu);
  platform::appkit::MenuButton& button() { return *m_button; }

 private:
  std::unique_ptr<platform::appkit::Menu> m_shown;
  platform::appkit::MenuButton* m_button;
};
