// Movikelor's editor: the envelope (threshold and ADSR), the filter
// (cutoff, resonance, fatness and its mode buttons), the LFO (rate as a
// double knob with a typed-rate field, waveform buttons, pulse width,
// delay, phases and modulation), distortion and levels. While the LFO
// follows the tempo a panel with the tempo rate covers the free rate.

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "plugin-framework/controller.h"
#include "plugins/eq-filter/wah/modulated_filter_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/controls/text_edit_attachment.h"
#include "toolkit/views/controls/value.h"

namespace {

using S = CModulatedFilterShell;

constexpr const char* kBackground = "uv_fx_back_movikelor";
constexpr const char* kRatePanel = "uv_fx_back_movikelor_rate";
constexpr const char* kSwitch = "uv_fx_button_01";
constexpr const char* kPictureButton = "uv_fx_button_02";
constexpr const char* kStereophaseDisabled = "uv_fx_graph_disable_01";
constexpr const char* kSyncPhaseCover = "uv_fx_graph_disable_02";
// Light blue text, as the other effect editors: the colour word ff 85 d2 f5
// in memory.
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
// The typed-rate field's own range; the shell keeps it in the middle.
constexpr long kRateFieldMax = 1000;
constexpr long kSetValueFromShell = 3;
constexpr int kTempoTextSize = 16;  // 15 characters and the end

enum Control : long {
    kRateKnob = 28,
    kTempoRateKnob = 29,
    kWaveformGroup = 61,
    kFilterModeGroup = 62,
    kRetriggerButton = 70,
    kRatePanelSwitch = 75,
};

struct TWidget {
    long id, valueId, parameter, x, y;
};

struct TPictureButton {
    long id, frame, x, y;
};

void CreateEnvelope(GFXCreate& factory) {
    factory.CreateVerticalFader(59, 30, S::kThreshold, 12, 17);
    const TWidget knobs[] = {
        {57, 19, S::kAttack, 83, 70},   {16, 56, S::kDecay, 157, 70},         {17, 58, S::kSustain, 231, 70},
        {9, 52, S::kRelease, 305, 70},  {13, 55, S::kEnvelopeAdsr, 379, 70},
    };
    for (const TWidget& k : knobs) factory.CreateKnob(k.id, k.valueId, k.parameter, k.x, k.y);
    factory.CreateVerticalFader(53, 25, S::kAdsrCutoff, 462, 17);
}

void CreateFilter(GFXCreate& factory) {
    factory.CreateKnob(24, 15, S::kCutoff, 526, 27);
    factory.CreateKnob(60, 49, S::kResonance, 600, 27);
    factory.CreateHorizontalSlider(11, 37, S::kFatness, 524, 117);
}

void CreateButtons(GFXCreate& factory, std::initializer_list<TPictureButton> buttons) {
    for (const TPictureButton& b : buttons)
        factory.CreateButton(b.id, 0, b.x, b.y, kPictureButton, b.frame, GButton::kToggle);
}

// Group members in menu-entry order: "Up", "Down", "Tri", "PW", "RND" and
// "6dB" to "MM LP"; "Peak" and "Notch" have no button and leave every mode
// button off.
void CreateRadioRows(GFXCreate& factory) {
    CreateButtons(factory, {{32, 18, 191, 328}, {31, 17, 164, 328}, {34, 14, 218, 328}, {35, 15, 245, 328},
                            {36, 16, 272, 328}});
    factory.CreateRemoteGroup(kWaveformGroup, S::kWaveform, {32, 31, 34, 35, 36});
    CreateButtons(factory, {{38, 5, 531, 213}, {39, 6, 565, 213}, {40, 7, 599, 213}, {41, 8, 634, 213},
                            {42, 23, 560, 170}, {43, 24, 587, 170}, {44, 25, 614, 170}});
    factory.CreateRemoteGroup(kFilterModeGroup, S::kFilterMode, {38, 39, 40, 41, 42, 43, 44});
}

// The typed rate is read as text, so its field takes text as it stands.
void CreateRateField(GFXCreate& factory) {
    GTextControl* field = factory.CreateValueDisplay52(S::kRateField, 34, 322);
    constexpr long kind = GTextEditAttachment::kTextEntryKind;
    field->SetValueObject(GValue::Create(nullptr, nullptr, kind, 0, kRateFieldMax, 0), 0);
}

}  // namespace

void CModulatedFilterShell::BuildEditor() {
    ratePanel_ = nullptr;
    syncPhaseCover_ = nullptr;
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    CreateEnvelope(factory);
    CreateFilter(factory);

    factory.CreateCenterKnob(kSyncPhaseKnob, kSyncPhaseValue, kSyncPhase, 157, 211);
    GImageView* cover = factory.CreateImage(0, 157, 210, kSyncPhaseCover, 0, 0, 0);
    factory.CreateCenterKnob2(21, 7, kDecayDelay, 231, 211);
    factory.CreateKnob(50, 33, kRateModulation, 305, 211);
    factory.CreateHorizontalSlider(18, 26, kPulseWidth, 303, 312);
    factory.CreateVerticalFader(45, 20, kLfoCutoff, 462, 188);
    factory.CreateKnob(22, 8, kInputDistortion, 526, 267);
    factory.CreateKnob(51, 10, kOutputDistortion, 600, 267);
    factory.CreateVerticalFader(63, 64, kDrySignal, 688, 17);
    factory.CreateVerticalFader(68, 69, kMainOut, 688, 188);
    // Stereophase acts only between two outputs.
    if (GetOutputChannels(0) == 1) factory.CreateImage(0, 379, 210, kStereophaseDisabled, 0, 0, 0);
    else factory.CreateCenterKnob(12, 23, kStereophase, 379, 211);

    factory.CreateButton(kSyncPhaseSwitch, 0, 137, 217, kSwitch, 0, GButton::kToggle);
    if (GControl* syncSwitch = GetControl(kSyncPhaseSwitch)) syncSwitch->Disable(false);
    factory.CreateButton(kRetriggerButton, kRetrigger, 122, 326, kSwitch, 0, GButton::kToggle);
    CreateRadioRows(factory);

    factory.CreateDualKnob(kRateKnob, kRateCoarse, kRateFine, 15, 213);
    CreateRateField(factory);
    GImageView* panel = factory.CreateImage(0, 21, 202, kRatePanel, 0, 0, 0);
    factory.SetParent(panel);
    factory.CreateBareKnob(kTempoRateKnob, kRate, 11, 29);
    factory.CreateValueField52(kTempoRateField, kRate, 13, 120);
    factory.SetParent(background);
    factory.CreateViewSwitch(kRatePanelSwitch, kBeatSync, {{1, panel}});
    syncPhaseCover_ = cover;
    ratePanel_ = panel;
}

// Whatever moved the fine rate while the editor was away (a setting, the
// host) was no turn of the knob: it must not carry into the coarse rate.
void CModulatedFilterShell::EditorOpened() {
    KeepFineStep();
    RefreshRate(kRateCoarse);
    RefreshRate(kBeatSync);
}

void CModulatedFilterShell::ControlsUpdated(long index, long) {
    if (index != 0) RefreshRate(index);
}

void CModulatedFilterShell::OnControlMessage(GChangeMessage& message) {
    if (message.GetId() == kRateField && HasControlTable()) {
        GControl* field = GetControl(kRateField);
        const std::string text = field ? field->GetValueText(0) : std::string();
        if (!text.empty() && text != shownRate_) {
            if (SetRateFromText(text.c_str())) KeepFineStep();
            // The field shows the rate in force again, also after text
            // that was no rate.
            RefreshRate(kRateCoarse);
        }
    }
    CEditorShellBasis::OnControlMessage(message);
}

void CModulatedFilterShell::RefreshRate(long index) {
    if (index != kRateCoarse && index != kRateFine && index != kBeatSync && index != kRate) return;
    if (!HasControlTable()) return;
    if (Value(kBeatSync) == 1.0f) ShowTempoRate();
    else ShowFreeRate();
    ShowSyncPhaseState();
}

void CModulatedFilterShell::KeepFineStep() {
    if (CCTRLController* fine = GetController(kRateFine)) previousFineStep_ = fine->GetStep();
}

void CModulatedFilterShell::ShowTempoRate() {
    GControl* field = GetControl(kTempoRateField);
    CCTRLController* rate = GetController(kRate);
    if (!field || !rate) return;
    char text[kTempoTextSize] = {};
    if (!rate->GetValueAsString(text, kTempoTextSize)) return;
    field->SetValueTextAndUnit(text, "", 0);
    field->InvalidateValue(0);
}

void CModulatedFilterShell::ShowFreeRate() {
    CCTRLController* coarse = GetController(kRateCoarse);
    CCTRLController* fine = GetController(kRateFine);
    if (!coarse || !fine) return;
    // A turn past the fine knob's end comes back in at its other end: a
    // jump of most of its range is a carry into the coarse rate.
    const long step = fine->GetStep();
    const long jump = static_cast<long>(0.8 * fine->GetStepCount());
    if (step - previousFineStep_ > jump) {
        coarse->SetStep(std::max(0L, coarse->GetStep() - 2), kSetValueFromShell, nullptr);
    } else if (step - previousFineStep_ < -jump) {
        coarse->SetStep(std::min(coarse->GetStepCount(), coarse->GetStep() + 2), kSetValueFromShell, nullptr);
    }
    previousFineStep_ = step;
    GControl* field = GetControl(kRateField);
    if (!field) return;
    char text[32] = {};
    std::snprintf(text, sizeof text, "%5.3fHz", coarse->GetValue() * 0.01 * fine->GetValue());
    shownRate_ = text;
    field->SetValueTextAndUnit(shownRate_, "", 0);
    field->SetValue(kRateFieldMax / 2, true, false, false, 0, 0);
    field->InvalidateValue(0);
}

// The sync-phase knob is live only while its switch is on; the cover
// stands over it otherwise.
void CModulatedFilterShell::ShowSyncPhaseState() {
    GControl* syncSwitch = GetControl(kSyncPhaseSwitch);
    if (!syncSwitch || !syncPhaseCover_) return;
    const bool live = syncSwitch->GetValue(0) == syncSwitch->GetMaxValue(0);
    for (long id : {kSyncPhaseKnob, kSyncPhaseValue}) {
        GControl* control = GetControl(id);
        if (!control) continue;
        if (live) control->Enable(true);
        else control->Disable(true);
    }
    if (live) syncPhaseCover_->Hide(true);
    else syncPhaseCover_->Show(true);
}
