// Quenta's editor: filter knobs and switches at the left, the feedback,
// sweep range, order and envelope faders, the two LFO rates and their
// phase, the LFO mix and envelope sliders, and the output mix. The reduced
// variant has no editor of its own.

#include <cmath>
#include <string>

#include "plugins/modulation-pitch/phaser_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_quenta_02";
constexpr const char* kSwitch = "uv_fx_button_01";
constexpr const char* kPhaseDisabled = "uv_fx_graph_disable_01";
constexpr const char* kDistributionCaption = "uv_fx_graph_distribution";
// Light blue text, as the other effect editors: the colour word ff 85 d2 f5
// in memory.
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

}  // namespace

void CPhaserShell::BuildEditor() {
    if (IsReduced()) return;
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);

    factory.CreateButton(25, kFeedbackFilter, 45, 9, kSwitch, 0, GButton::kToggle);
    factory.CreateKnob(26, 27, kLowPass, 6, 59);
    factory.CreateKnob(28, 29, kHighPass, 6, 156);
    factory.CreateVerticalFader(18, 19, kFeedback, 92, 63);
    // One fader with two thumbs: the floor's value below, the ceiling's above.
    factory.CreateVerticalDoubleFader(kSweepFader, 33, 34, kSweepFloor, kSweepCeiling, 164, 49);
    factory.CreateVerticalFader(8, 9, kOrder, 224, 63);
    factory.CreateVerticalFaderNoScale(37, 38, kFollow, 284, 63);
    factory.CreateKnob(23, 14, kRate1, 346, 59);
    factory.CreateKnob(24, 15, kRate2, 425, 59);
    // A single channel has no phase between channels: its place shows a
    // blank plate.
    if (GetOutputChannels(0) == 1) factory.CreateImage(0, 498, 58, kPhaseDisabled, 0, 0, 0);
    else factory.CreateCenterKnob(12, 10, kPhase, 498, 59);
    factory.CreateHorizontalSliderTwoValues(kLfoMixSlider, kLfo1ShareLabel, 22, kLfoMix, 349, 165);
    factory.CreateHorizontalSlider(7, 17, kLfoFollow, 349, 211);
    if (GetOutputChannels(0) > 2) {
        factory.CreateImage(0, 506, 152, kDistributionCaption, 0, 0, 0);
        factory.CreateEditField48(42, kPhaseMode, 506, 165);
    }
    factory.CreateVerticalFaderNoScale(39, 40, kOutputMix, 584, 63);
    factory.CreateButton(41, kWarmth, 616, 221, kSwitch, 0, GButton::kToggle);
}

void CPhaserShell::EditorOpened() { ShowLfo1Share(); }

void CPhaserShell::ControlsUpdated(long index, long) {
    if (index == kLfoMix) ShowLfo1Share();
}

void CPhaserShell::ShowLfo1Share() {
    GControl* label = GetControl(kLfo1ShareLabel);
    if (!label || !GetControl(kLfoMixSlider)) return;
    const long share = 100 - std::lround(Value(kLfoMix));
    label->SetValueTextAndUnit(std::to_string(share), "%", 0);
    label->InvalidateValue(0);
}
