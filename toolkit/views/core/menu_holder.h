#pragma once
// A menu that shows itself: its PopUp is PopUpAt, so that code that only
// knows a GMenu can show the menus that hold their own lines.

#include "toolkit/views/core/menu.h"

class GMenuHolder : public GMenu {
public:
    using GMenu::GMenu;

    GMenuEntry* PopUp(GView* view, const GGeoPoint<float>& where, long current) override;
};
