// Richtane's editor: the LR and MS input buttons at the top, the spread
// slider below them and the direction knob, its mark at the centre.

#include "plugins/modulation-pitch/mid_side_direction_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/button.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_richtane";
constexpr const char* kSwitch = "uv_fx_button_01";
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

}  // namespace

void CMidSideDirectionShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateButton(kLeftRightButton, 0, 73, 8, kSwitch, 0, GButton::kToggle);
    factory.CreateButton(kMidSideButton, 0, 176, 8, kSwitch, 0, GButton::kToggle);
    // Members in menu-entry order: "LR", "MS".
    factory.CreateRemoteGroup(kInputGroup, kInput, {kLeftRightButton, kMidSideButton});
    factory.CreateHorizontalDoubleSlider(kSpreadSlider, 11, kSpread, 65, 46);
    factory.CreateCenterKnob(kDirectionKnob, 13, kDirection, 101, 103);
}
