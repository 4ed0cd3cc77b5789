#include "app/window/widgets/time_format_menu.h"

#include "app/document/time_format.h"

using platform::appkit::Menu;
using platform::appkit::MenuItem;

std::unique_ptr<Menu> SvTimeFormatMenu_Make(int currentFormat, std::function<void(MenuItem&, int)> chosen) {
  auto menu = std::make_unique<Menu>("");
  menu->setAutoenablesItems(false);
  for (const SvTimeFormatMenuItem& entry : SvTimeFormatMenu::createTimeFormatMenu()) {
    auto item = std::make_unique<MenuItem>(entry.title, "timeFormatSelected:", "", entry.tag);
    const int format = SvTimeFormatMenu::getSelectedTimeFormat(entry.tag);
    item->setState(format == currentFormat ? MenuItem::kStateOn : MenuItem::kStateOff);
    item->setHandler([chosen, format](MenuItem& sender) {
      if (chosen) chosen(sender, format);
    });
    menu->addItem(std::move(item));
  }
  return menu;
}
