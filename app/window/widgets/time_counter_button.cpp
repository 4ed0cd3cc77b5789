#include "app/window/widgets/time_counter_button.h"

#include "app/window/widgets/counter_mode.h"
#include "platform/appkit/context_menu.h"
#include "platform/foundation/string_tables.h"

using platform::appkit::Menu;
using platform::appkit::MenuItem;

namespace {

std::string localized(const char* english) { return platform::foundation::localizedString(english, "StrLocalized"); }

}  // namespace

void SvTimeCounterButton_Action(int tag, const std::function<void()>& chosen) {
  SvSetCounterMode(tag);
  if (chosen) chosen();
}

std::unique_ptr<Menu> SvTimeCounterButton_Menu(std::function<void()> chosen) {
  static constexpr const char* kTitles[] = {"Track Time Elapsed", "Track Time Remaining", "Disc Time Elapsed",
                                            "Disc Time Remaining"};
  auto menu = std::make_unique<Menu>("");
  menu->setAutoenablesItems(false);
  for (int tag = 1; tag <= 4; ++tag) {
    auto item = std::make_unique<MenuItem>(localized(kTitles[tag - 1]), "timeCounterButtonAction:", "", tag);
    item->setState(tag == SvCounterMode() ? MenuItem::kStateOn : MenuItem::kStateOff);
    item->setHandler([chosen](MenuItem& sender) { SvTimeCounterButton_Action(sender.tag(), chosen); });
    menu->addItem(std::move(item));
  }
  return menu;
}

SvTimeCounterButton::SvTimeCounterButton(const platform::appkit::Rect& frame, std::function<void()> counterChanged)
    : Button(frame, ""), m_counterChanged(std::move(counterChanged)) {
  setAction([this] { popUpMenu(); });
}

void SvTimeCounterButton::popUpMenu() {
  const auto menu = SvTimeCounterButton_Menu(m_counterChanged);
  platform::appkit::popUpContextMenu(*menu, *this, {0, frame().size.height});
}
