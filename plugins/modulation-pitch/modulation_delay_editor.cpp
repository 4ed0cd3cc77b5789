// Wobbelon's editor: feedback, character, intensity, LFO mix with the first
// LFO's share above it, the four LFO rates, the stereo link and LFO phase,
// volume modulation and output mix. With a mono output plates stand in for
// the controls that only act between channels.

#include <cmath>
#include <string>

#include "plugins/modulation-pitch/modulation_delay_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_wobbelon_02";
constexpr const char* kSwitch = "uv_fx_button_01";
constexpr const char* kLinkSwitch = "uv_fx_button_46";
constexpr const char* kDisabled = "uv_fx_graph_disable_01";
constexpr const char* kPhaseCover = "uv_fx_graph_disable_02";
constexpr const char* kDistributionCaption = "uv_fx_graph_distribution";
// Light blue text, as the other effect editors: the colour word ff 85 d2 f5
// in memory.
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

}  // namespace

void CLfoDelayShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateVerticalFaderNoScale(11, 12, kFeedback, 16, 68);
    factory.CreateKnob(24, 9, kOffset, 87, 64);
    factory.CreateButton(13, kDeWarble, 141, 165, kSwitch, 0, GButton::kToggle);
    factory.CreateButton(16, kConstantMod, 141, 186, kSwitch, 0, GButton::kToggle);
    factory.CreateVerticalFader(15, 18, kIntensity, 178, 68);
    factory.CreateVerticalFaderTwoLabels(kLfoMixFader, kLfo1ShareLabel, 17, kLfoMix, 250, 54);
    factory.CreateKnob(19, 22, kRate1Left, 312, 19);
    factory.CreateKnob(25, 27, kRate2Left, 312, 140);
    factory.CreateVerticalFader(35, 7, kVolumeModulation, 543, 68);
    factory.CreateVerticalFader(32, 33, kOutputMix, 615, 68);
    phaseCover_ = nullptr;
    if (GetOutputChannels(0) == 1) {
        for (const auto& [x, y] : {std::pair{457L, 80L}, std::pair{381L, 18L}, std::pair{381L, 139L}})
            factory.CreateImage(0, x, y, kDisabled, 0, 0, 0);
        return;
    }
    factory.CreateCenterKnob(kLfoPhaseKnob, kLfoPhaseValue, kLfoPhase, 457, 81);
    phaseCover_ = factory.CreateImage(0, 457, 80, kPhaseCover, 0, 0, 0);
    if (phaseCover_) phaseCover_->Hide(false);
    factory.CreateKnob(20, 23, kRate1Right, 381, 19);
    factory.CreateKnob(26, 28, kRate2Right, 381, 140);
    factory.CreateButton(kStereoButton, kStereo, 364, 119, kLinkSwitch, 0, GButton::kToggle);
    if (GetOutputChannels(0) > 2) {
        factory.CreateImage(0, 464, 174, kDistributionCaption, 0, 0, 0);
        factory.CreateEditField49(kPhaseModeField, kPhaseMode, 466, 191);
    }
}

void CLfoDelayShell::EditorOpened() {
    ShowLfo1Share();
    ShowStereoControls();
}

// On the editor's own thread: the views change only here, never from a
// parameter change that may come from the audio thread.
void CLfoDelayShell::ControlsUpdated(long index, long) {
    if (index == kLfoMix) ShowLfo1Share();
    if (index == kStereo) ShowStereoControls();
}

void CLfoDelayShell::ShowLfo1Share() {
    GControl* label = GetControl(kLfo1ShareLabel);
    if (!label || !GetControl(kLfoMixFader)) return;
    const long share = 100 - std::lround(ParameterValue(kLfoMix));
    label->SetValueTextAndUnit(std::to_string(share), "%", 0);
    label->InvalidateValue(0);
}

void CLfoDelayShell::ShowStereoControls() {
    if (!phaseCover_ || !HasLinkGroups()) return;
    const bool linked = ParameterValue(kStereo) != 1.0f;
    for (long id : {kLfoPhaseKnob, kLfoPhaseValue, kPhaseModeField}) {
        GControl* control = GetControl(id);
        if (!control) continue;
        if (linked) control->Show(true);
        else control->Hide(true);
    }
    if (linked) phaseCover_->Hide(true);
    else phaseCover_->Show(true);
}
