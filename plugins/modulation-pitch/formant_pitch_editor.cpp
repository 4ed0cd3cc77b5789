// Larynthe's editor: the Pitch and Formant knobs with their values, the
// Robotize button, the PitchBase slider over a graph strip that shows the
// detected pitch, the PitchTracking slider with four step buttons, and the
// Mix slider. Glide, Grain Size and Formants have no widget here.

#include <cstdint>
#include <cstring>

#include "plugin-framework/controller.h"
#include "plugins/modulation-pitch/formant_pitch_shell.h"
#include "toolkit/editors/factory/zell_create.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/special/click_zone_knob.h"

namespace {

using Shell = CFormantPitchShell;

constexpr const char* kBackground = "zell_back_larynthe";
// Text alignment of the knob and tracking labels, and of the PitchBase one.
constexpr long kKnobTextStyle = 4;
constexpr long kBaseTextStyle = 3;
// The Pitch and Formant knobs draw their value from twelve o'clock.
constexpr float kCentreAngle = 90.0f;
// An octave of the semitone knobs per scale mark.
constexpr long kOctaveSteps = 12;
// The tracking buttons: -100 %, 0 %, 100 % and 200 %, 100 steps apart.
constexpr long kTrackingStepX[] = {122, 155, 188, 222};
constexpr long kTrackingButtonStep = 100;
constexpr long kDsp = 2;
// The DSP keeps one nearest-note record (index 0): octave, pitch class,
// cents.
constexpr long kRecordWords = 3;

// Ten units a semitone: C 0 is nine semitones under A 0.
constexpr int32_t kUnitsPerSemitone = 10;
constexpr int32_t kUnitsPerOctave = 12 * kUnitsPerSemitone;
constexpr int32_t kUnitsFromCToA = 9 * kUnitsPerSemitone;

// The robot's controls, switched together in this order.
constexpr long kRobotControls[] = {Shell::kTrackingSlider,        Shell::kFirstTrackingStep,
                                   Shell::kFirstTrackingStep + 1, Shell::kFirstTrackingStep + 2,
                                   Shell::kFirstTrackingStep + 3, Shell::kTrackingText,
                                   Shell::kBaseText,              Shell::kPitchGraph,
                                   Shell::kBaseSlider};

}  // namespace

int32_t CFormantPitchShell::PitchPosition(int32_t octave, int32_t pitchClass) {
    if (octave < 0 || pitchClass < 0 || pitchClass >= 12) return kNoPitchShown;
    return kUnitsPerOctave * octave + kUnitsPerSemitone * pitchClass - kUnitsFromCToA;
}

void CFormantPitchShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GZellCreate factory(this);
    factory.SetParent(background);

    factory.Text().SetAlignment(kKnobTextStyle);
    factory.CreateKnob50(kPitchKnob, kPitch, 21, 51, 1)->SetOriginAngle(kCentreAngle, 0);
    factory.CreateScaleZones(kPitchKnob, 21, 51, kOctaveSteps);
    factory.Text().SetColor(GZellCreate::FamilyColour(1));
    factory.CreateLabel(kPitchText, kPitch, 36, 103, 20, 12, true);
    factory.CreateButton(kRobotButton, kRobotize, 122, 34, "zell_button_01", 1, GButton::kToggle);

    factory.Text().SetAlignment(kBaseTextStyle);
    factory.CreateGraphSlider(kBaseSlider, kPitchGraph, kPitchBase, 126, 69);
    factory.CreateLabel(kBaseText, kPitchBase, 195, 55, 74, 12, true);

    factory.Text().SetAlignment(kKnobTextStyle);
    factory.CreateTrimSlider(kTrackingSlider, kPitchTracking, 121, 85, 1);
    for (long k = 0; k < 4; ++k)
        factory.CreateLinkedButton(kFirstTrackingStep + k, kTrackingSlider, k * kTrackingButtonStep, kTrackingStepX[k],
                                   99, "zell_button_15", 0, GButton::kMomentary);
    factory.CreateLabel(kTrackingText, kPitchTracking, 245, 86, 27, 12, true);
    factory.CreateLineSlider(kMixSlider, kMix, 121, 132, 116, 0);
    factory.Text().SetColor(GZellCreate::FamilyColour(0));
    factory.CreateLabel(kMixText, kMix, 245, 133, 27, 12, true);
    factory.CreateKnob50(kFormantKnob, kFormant, 329, 51, 2)->SetOriginAngle(kCentreAngle, 0);
    factory.CreateScaleZones(kFormantKnob, 329, 51, kOctaveSteps);
    factory.Text().SetColor(GZellCreate::FamilyColour(2));
    factory.CreateLabel(kFormantText, kFormant, 344, 103, 20, 12, true);
}

// Everything is drawn afresh: no pitch on the strip until the DSP names one.
void CFormantPitchShell::EditorOpened() {
    shownPitch_ = kNoPitchShown;
    if (GControl* graph = GetControl(kPitchGraph)) graph->Hide(true);
    ControlsUpdated(kRobotize, 0);
}

void CFormantPitchShell::ControlsUpdated(long index, long) {
    if (index != kRobotize) return;
    CCTRLController* robotize = GetController(kRobotize);
    EnableRobotControls(robotize && robotize->GetStep() != 0);
    // The Pitch value reads as a note or as semitones now.
    if (GControl* text = GetControl(kPitchText)) text->Invalidate();
}

void CFormantPitchShell::EnableRobotControls(bool enable) {
    for (long id : kRobotControls) {
        GControl* control = GetControl(id);
        if (!control) continue;
        if (enable) control->Enable(true);
        else control->Disable(true);
    }
}

void CFormantPitchShell::IdleHook() {
    const void* record =
        GetExchangeData(CFormantPitchDSP::kNearestNote, sizeof(int32_t) * kRecordWords, 0, kDsp, false);
    if (!record) return;
    int32_t words[kRecordWords];
    std::memcpy(words, record, sizeof words);
    ShowPitch(PitchPosition(words[0], words[1]));
}

void CFormantPitchShell::ShowPitch(int32_t position) {
    if (position == shownPitch_) return;
    if (GControl* graph = GetControl(kPitchGraph)) {
        if (position == kNoPitchShown) {
            graph->Hide(true);
        } else {
            graph->SetValue(position, true, false, false, 0, 0);
            if (shownPitch_ == kNoPitchShown) graph->Show(true);
        }
    }
    shownPitch_ = position;
}
