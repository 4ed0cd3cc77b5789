#pragma once
// A recording host that shows no menu: each pop-up is recorded (the tree,
// the screen point and the line under the pointer) and answered from a
// script of choices, one a pop-up; past the script nothing is chosen.

#include <deque>
#include <optional>
#include <vector>

#include "tests/toolkit/views/core/recording_host.h"

struct CMenuChooserHost : CRecordingHost {
    struct PopUp {
        std::vector<platform::appkit::HostMenuItem> items;
        platform::appkit::Point screenPoint;
        int itemUnderPointer = -1;
    };
    std::vector<PopUp> popUps;
    std::deque<std::optional<long>> choices;

    std::optional<long> popUpMenu(const std::vector<platform::appkit::HostMenuItem>& items,
                                  const platform::appkit::Point& screenPoint, int itemUnderPointer) override {
        popUps.push_back({items, screenPoint, itemUnderPointer});
        if (choices.empty()) return std::nullopt;
        const std::optional<long> choice = choices.front();
        choices.pop_front();
        return choice;
    }
};
