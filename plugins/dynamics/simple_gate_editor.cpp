// The Blokkan editor: the threshold fader, the look-ahead slider and the
// attack, hold and release knobs. It has no meter or lamp.

#include "plugins/dynamics/simple_gate_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

}  // namespace

void CSimpleGateShell::BuildEditor() {
    GView* background = CreateBackground("uv_fx_back_blokkan", 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateVerticalFader(kThresholdFader, kThresholdBox, kThreshold, 25, 35);
    factory.CreateHorizontalSlider(kLookaheadSlider, kLookaheadBox, kLookahead, 154, 20);
    factory.CreateKnob(kAttackKnob, kAttackBox, kAttack, 102, 88);
    factory.CreateKnob(kHoldKnob, kHoldBox, kHold, 190, 88);
    factory.CreateKnob(kReleaseKnob, kReleaseBox, kRelease, 278, 88);
}
