#include "app/window/lists/time_settings_menu.h"

#include "app/window/widgets/time_format_menu.h"
#include "platform/foundation/string_tables.h"

using platform::appkit::Menu;
using platform::appkit::MenuItem;

namespace {

std::string localized(const char* key) {
  return platform::foundation::localizedString(key, platform::foundation::kStrLocalized);
}

}  // namespace

std::unique_ptr<Menu> SvListTimeSettingsMenu(int currentFormat, bool relativeTimes,
                                             std::function<void(MenuItem& item)> formatChosen,
                                             std::function<void(MenuItem& item)> relativeChosen) {
  auto menu = std::make_unique<Menu>("");
  menu->setAutoenablesItems(false);
  auto formats = SvTimeFormatMenu_Make(currentFormat, [formatChosen = std::move(formatChosen)](MenuItem& sender, int) {
    if (formatChosen) formatChosen(sender);
  });
  menu->addItem(std::make_unique<MenuItem>(localized("Time Format")))->setSubmenu(std::move(formats));
  auto relative = std::make_unique<MenuItem>(localized("Relative Times"), "useRelTimesSelected:");
  relative->setState(relativeTimes ? MenuItem::kStateOn : MenuItem::kStateOff);
  if (relativeChosen) relative->setHandler(std::move(relativeChosen));
  menu->addItem(std::move(relative));
  return menu;
}
