// The wave view's settings menu: the time format and the CD track time.

#include <memory>

#include "app/document/time_format.h"
#include "app/window/wave/wave_handler.h"
#include "app/window/widgets/time_format_menu.h"
#include "platform/appkit/menu.h"
#include "platform/foundation/string_tables.h"

using platform::appkit::Menu;
using platform::appkit::MenuItem;

std::unique_ptr<Menu> SvDocWaveHandler::settingsMenu1() {
    auto menu = std::make_unique<Menu>(std::string());
    menu->setAutoenablesItems(false);

    auto formats = SvTimeFormatMenu_Make(timeFormat(), [this](MenuItem&, int format) { timeFormatSelected(format); });
    auto formatItem = std::make_unique<MenuItem>(
        platform::foundation::localizedString("Time Format", platform::foundation::kStrLocalized, ""));
    formatItem->setSubmenu(std::move(formats));
    menu->addItem(std::move(formatItem));

    auto modeItem = std::make_unique<MenuItem>(
        platform::foundation::localizedString("CD Track Time", platform::foundation::kStrLocalized, ""),
        "timeModeSelected:");
    modeItem->setState(m_timeMode != 0 ? 1 : 0);
    modeItem->setHandler([this](MenuItem& sender) { timeModeSelected(sender.state()); });
    menu->addItem(std::move(modeItem));
    return menu;
}
