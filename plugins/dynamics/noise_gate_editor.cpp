// The Klosmer editor: threshold and reduction faders, attack, hold and
// release knobs, hysteresis, look-ahead and key filter sliders, the monitor
// button and the activity lamp. The lamp is bound to the hidden activity
// controller, which the shell sets on the host's pulse from the gate's
// exchange; the editor itself keeps no widget.

#include "plugins/dynamics/noise_gate_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
// The row of the button image that the monitor button shows.
constexpr long kMonitorRow = 1;

}  // namespace

void CThresholdGateShell::BuildEditor() {
    GView* background = CreateBackground("uv_fx_back_klosmer", 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateVerticalFader(kThresholdFader, kThresholdBox, kThreshold, 13, 22);
    factory.CreateVerticalFader(kReductionFader, kReductionBox, kReduction, 84, 22);
    factory.CreateKnob(kAttackKnob, kAttackBox, kAttack, 148, 18);
    factory.CreateKnob(kHoldKnob, kHoldBox, kHold, 222, 18);
    factory.CreateKnob(kReleaseKnob, kReleaseBox, kRelease, 296, 18);
    factory.CreateHorizontalSlider(kHysteresisSlider, kHysteresisBox, kHysteresis, 72, 174);
    factory.CreateHorizontalSlider(kLookaheadSlider, kLookaheadBox, kLookahead, 71, 214);
    factory.CreateHorizontalSlider(kKeyHighCutSlider, kKeyHighCutBox, kKeyHighCut, 224, 174);
    factory.CreateHorizontalSlider(kKeyLowCutSlider, kKeyLowCutBox, kKeyLowCut, 224, 215);
    factory.CreateButton(kMonitorButton, kMonitor, 345, 141, "uv_fx_button_01", kMonitorRow, GButton::kToggle);
    factory.CreateImageControl(kActivityLamp, kActivity, 178, 141, "uv_fx_button_09", true);
}
