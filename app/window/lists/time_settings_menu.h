#pragma once
// The settings menu of the region and track lists: "Time Format" with the
// time formats, the current one checked, and "Relative Times", checked while
// the list shows times relative to the start of each region.

#include <functional>
#include <memory>

#include "platform/appkit/menu.h"

std::unique_ptr<platform::appkit::Menu> SvListTimeSettingsMenu(
    int currentFormat, bool relativeTimes, std::function<void(platform::appkit::MenuItem& item)> formatChosen,
    std::function<void(platform::appkit::MenuItem& item)> relativeChosen);
