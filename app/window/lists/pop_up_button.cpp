#include "app/window/lists/pop_up_button.h"

using platform::appkit::Menu;
using platform::appkit::MenuButton;
using platform::appkit::MenuItem;

SvPopUpButton::SvPopUpButton(platform::appkit::View& parent, const platform::appkit::Rect& frame,
                             const std::string& title)
    : m_menu(std::make_unique<SvMenu>(title)) {
  m_menu->addItem(std::make_unique<SvMenuItem>(title));
  m_menu->setAutoenablesItems(false);
  m_button = parent.addSubview(std::make_unique<MenuButton>(frame, title));
  m_button->setMenu(m_menu.get());
  m_button->setFirstItemIsTitle(true);
  m_button->setMouseDownHandler([this] {
    if (m_svPopUpDelegate) m_svPopUpDelegate->actionAtMouseDown(*this);
  });
  m_button->setMouseUpHandler([this] {
    if (m_svPopUpDelegate) m_svPopUpDelegate->actionAtMouseUp(*this);
  });
}

SvCornerButton::SvCornerButton(platform::appkit::View& parent, const platform::appkit::Rect& frame,
                               std::function<std::unique_ptr<Menu>()> settingsMenu) {
  m_button = parent.addSubview(std::make_unique<MenuButton>(frame, "\u2261"));
  m_button->setMouseDownHandler([this, settingsMenu = std::move(settingsMenu)] {
    m_shown = settingsMenu ? settingsMenu() : nullptr;
    m_button->setMenu(m_shown.get());
  });
  // The menu lives until the next press: its items' actions run after it closes.
}
