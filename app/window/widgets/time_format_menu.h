#pragma once
// The time formats as a menu, as the lists and the wave views offer them:
// one item per format (tagged with the format's menu tag), the current one
// checked; choosing one hands the item and its format to `chosen`.

#include <functional>
#include <memory>

#include "platform/appkit/menu.h"

std::unique_ptr<platform::appkit::Menu> SvTimeFormatMenu_Make(
    int currentFormat, std::function<void(platform::appkit::MenuItem& item, int format)> chosen);
