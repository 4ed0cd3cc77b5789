// The Tolp editor: the gain fader; with two inputs a phase button per
// channel, the balance knob and the swap and mono buttons; with one input a
// single phase button, and pictures in place of the controls that do not
// apply (pan, swap and mono also with two outputs).

#include "plugin-framework/controller.h"
#include "plugins/metering-utility/gain_utility_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr const char* kButtonImage = "uv_fx_button_01";
constexpr long kButtonRow = 3;
constexpr const char* kChannelLabels = "uv_fx_graph_left_right";

}  // namespace

void CGainUtilityShell::BuildEditor() {
    GView* background = CreateBackground("uv_fx_back_tolper", 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateShortVerticalFader(kGainFader, kGainBox, kGain, 25, 24);
    if (GetInputChannels(0) == 2) {
        factory.CreateButton(kPhaseLeftButton, kPhaseLeft, 148, 23, kButtonImage, kButtonRow, GButton::kToggle);
        factory.CreateButton(kPhaseRightButton, kPhaseRight, 193, 23, kButtonImage, kButtonRow, GButton::kToggle);
        factory.CreateImage(0, 119, 30, kChannelLabels, 0, 0, 0);
        factory.CreateImage(0, 221, 30, kChannelLabels, 0, 0, 1);
        factory.CreateCenterKnob2(kBalanceKnob, kBalanceBox, kBalance, 107, 71);
        factory.CreateButton(kSwapButton, kSwap, 218, 82, kButtonImage, kButtonRow, GButton::kToggle);
        factory.CreateButton(kMonoButton, kMono, 218, 123, kButtonImage, kButtonRow, GButton::kToggle);
        return;
    }
    factory.CreateButton(kPhaseLeftButton, kPhaseLeft, 174, 23, kButtonImage, kButtonRow, GButton::kToggle);
    factory.CreateImage(0, 107, 70, "uv_fx_graph_disable_01", 0, 0, 0);
    factory.CreateImage(0, 218, 82, kButtonImage, 0, 0, 3);
    factory.CreateImage(0, 218, 123, kButtonImage, 0, 0, 4);
}

// Mono wins over swap, so the swap button rests while mono is on.
void CGainUtilityShell::ControlsUpdated(long index, long) {
    if (index != kMono) return;
    GControl* swap = GetControl(kSwapButton);
    CCTRLController* mono = GetController(kMono);
    if (!swap || !mono) return;
    if (mono->GetStep() != 0) swap->Disable(true);
    else swap->Enable(true);
}
