// The Drossel editor: threshold fader, ratio slider, attack and release
// knobs, and the gain-reduction meter fed on the host's pulse. Main thread
// only; the engine's meter is read through its exchange.

#include "plugins/dynamics/simple_compressor_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

}  // namespace

void CSimpleCompressorShell::BuildEditor() {
    GView* background = CreateBackground("uv_fx_back_drossel", 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateVerticalFader(kThresholdFader, kThresholdBox, kThreshold, 20, 70);
    factory.CreateHorizontalSlider(kRatioSlider, kRatioBox, kRatio, 147, 171);
    factory.CreateKnob(kAttackKnob, kAttackBox, kAttack, 144, 66);
    factory.CreateKnob(kReleaseKnob, kReleaseBox, kRelease, 223, 66);
    factory.CreateGainImageMeter217(kReductionMeter, 109, 22);
}

void CSimpleCompressorShell::EditorOpened() {
    // Held only while the editor is shown: no pointer outlives a closed editor.
    meter_ = dynamic_cast<GLevelMeterImageBar*>(GetControl(kReductionMeter));
}

void CSimpleCompressorShell::EditorClosing() { meter_ = nullptr; }

void CSimpleCompressorShell::UpdateMeter() {
    if (!meter_) return;
    // The position on the reduction scale (0..216) is the meter's level.
    const long position = ReadReductionMeter();
    if (position >= 0) meter_->SetLevel(0, static_cast<float>(position), true);
}
