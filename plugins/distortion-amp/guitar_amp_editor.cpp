// Vultarin's amp face: Gain and Master as large knobs at the ends, the tone
// knobs between them, the amp, EQ-model and speaker menus with their link
// switches, the microphone type and position pictures with their picker
// buttons, the tremolo/vibrato and spring reverb section, and the output
// fader with a click spot that puts it back to 0 dB. The microphone
// pictures and the effect controls are dimmed while their setting is off.

#include <initializer_list>

#include "plugin-framework/controller.h"
#include "plugins/distortion-amp/guitar_amp_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/factory/macro_view_create.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr const char* kBackground = "fx_back_amp";
// The output fader's step of 0 dB: -60..+15 dB in 150 steps.
constexpr long kOutputZeroStep = 120;
// A microphone menu's first two entries are real microphones; the third is
// "undefined".
constexpr long kUndefinedMicrophone = 2;

struct TKnob {
    long id, parameter, x, y;
};

}  // namespace

void CGuitarAmpModelShell::BuildEditor() {
    if (easy_) {
        BuildEasyEditor();
        return;
    }
    using C = Control;
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this);
    factory.SetParent(background);
    factory.SetControlOptions(false, false);

    factory.CreateAmpPot41(C::kGainKnob, kGain, 113, 47);
    factory.CreateAmpPot41(C::kMasterKnob, kMaster, 526, 47);
    const TKnob smallKnobs[] = {{C::kLowKnob, kLow, 206, 77},         {C::kMidKnob, kMid, 285, 95},
                                {C::kHighKnob, kHigh, 361, 95},       {C::kPresenceKnob, kPresence, 440, 77},
                                {C::kFxDepthKnob, kFxDepth, 295, 183}, {C::kFxSpeedKnob, kFxSpeed, 353, 183},
                                {C::kReverbLevelKnob, kReverbLevel, 295, 249}};
    for (const TKnob& k : smallKnobs) factory.CreateAmpPot39(k.id, k.parameter, k.x, k.y);

    factory.CreateAmpEditField04(C::kAmpMenu, kAmp, 167, 18);
    factory.CreateAmpEditField04(C::kEqModelMenu, kEqModel, 287, 41);
    factory.CreateAmpEditField04(C::kSpeakerMenu, kSpeaker, 402, 18);
    factory.CreateButton(C::kLinkEqButton, kLinkEq, 251, 44, "fx_button_amp02", 0, GButton::kToggle);
    factory.CreateButton(C::kLinkSpeakerButton, kLinkSpeaker, 326, 21, "fx_button_amp02", 1, GButton::kToggle);

    // The pictures switch between the two real microphones; the picker
    // buttons speak through their groups, member k standing for entry k.
    factory.CreateButton(C::kMicrophoneTypePicture, kMicrophoneType, 495, 132, "fx_button_amp07", 0,
                         GButton::kToggle)->SetMaxValue(1, 0);
    factory.CreateButton(C::kMicrophonePositionPicture, kMicrophonePosition, 43, 132, "fx_button_amp06", 0,
                         GButton::kToggle)->SetMaxValue(1, 0);
    factory.SetBindToShell(false);
    factory.CreateButton(C::kCondenserButton, 0, 489, 253, "fx_button_amp01", 2, GButton::kToggle);
    factory.CreateButton(C::kDynamicButton, 0, 570, 253, "fx_button_amp01", 3, GButton::kToggle);
    factory.CreateButton(C::kCenteredButton, 0, 38, 253, "fx_button_amp01", 0, GButton::kToggle);
    factory.CreateButton(C::kOffCenterButton, 0, 119, 253, "fx_button_amp01", 1, GButton::kToggle);
    factory.SetBindToShell(true);
    // Under the speed's readout: switches the speed between free rates and
    // note values of the host's tempo.
    factory.CreateButton(C::kSyncLamp, kFxSyncMode, 401, 201, "fx_button_amp05", 0, GButton::kToggle);
    factory.CreateRemoteGroup(C::kMicrophoneTypeGroup, kMicrophoneType, {C::kCondenserButton, C::kDynamicButton});
    factory.CreateRemoteGroup(C::kMicrophonePositionGroup, kMicrophonePosition,
                              {C::kCenteredButton, C::kOffCenterButton});

    factory.CreateButton(C::kFxButton, kFxEnable, 258, 216, "fx_button_amp08", 0, GButton::kToggle);
    factory.CreateAmpEditField03(C::kFxModeMenu, kFxMode, 298, 160, 0);
    factory.CreateValueLabel(C::kFxSpeedLabel, kFxSpeed, 392, 185, 30, 13);
    factory.CreateButton(C::kReverbButton, kReverbEnable, 258, 277, "fx_button_amp08", 0, GButton::kToggle);
    factory.CreateAmpEditField03(C::kReverbModeMenu, kReverbMode, 335, 258, 0);

    factory.CreateAmpSlider(C::kOutputFader, kOutputGain, 241, 305);
    factory.CreateLinkedControl(0, C::kOutputFader, kOutputZeroStep, 354, 317, 10, 8, GButton::kMomentary);
    factory.CreateValueLabel(C::kOutputLabel, kOutputGain, 399, 307, 31, 13);
}

const std::vector<long>& CGuitarAmpModelShell::DisplayStateControls(long index) {
    using C = Control;
    static const std::vector<long> kNone;
    static const std::vector<long> kType{C::kMicrophoneTypePicture};
    static const std::vector<long> kPosition{C::kMicrophonePositionPicture};
    static const std::vector<long> kFx{C::kFxModeMenu, C::kFxDepthKnob, C::kFxSpeedKnob, C::kFxSpeedLabel,
                                       C::kSyncLamp};
    static const std::vector<long> kReverb{C::kReverbModeMenu, C::kReverbLevelKnob};
    switch (index) {
    case kMicrophoneType: return kType;
    case kMicrophonePosition: return kPosition;
    case kFxEnable: return kFx;
    case kReverbEnable: return kReverb;
    default: return kNone;
    }
}

bool CGuitarAmpModelShell::DisplayStateOn(long index) {
    CCTRLController* controller = GetController(index);
    if (!controller) return false;
    if (index == kMicrophoneType || index == kMicrophonePosition) return controller->GetStep() < kUndefinedMicrophone;
    return controller->GetValue() > 0.0f;
}

void CGuitarAmpModelShell::RefreshDisplayState(long index) {
    const std::vector<long>& ids = DisplayStateControls(index);
    if (ids.empty() || !HasControlTable()) return;
    const bool on = DisplayStateOn(index);
    for (long id : ids) {
        GControl* control = GetControl(id);
        if (!control) continue;
        if (on)
            control->Enable(true);
        else
            control->Disable(true);
    }
}

void CGuitarAmpModelShell::EditorOpened() {
    if (easy_) return;
    for (long index : {kFxEnable, kReverbEnable, kMicrophonePosition, kMicrophoneType}) RefreshDisplayState(index);
}

void CGuitarAmpModelShell::ControlsUpdated(long index, long) {
    if (!easy_) RefreshDisplayState(index);
}

// Rokvana's face: the model menu and the seven knobs as rows of the easy
// view, with a "0" under the output level's scale.
void CGuitarAmpModelShell::BuildEasyEditor() {
    GView* background = CreateBackground("fx_back_easyview", 1, 0, 0);
    GMacroViewCreate factory(this);
    factory.SetParent(background);
    factory.CreateFrame(kEasyFrame);
    factory.CreateMenuRow(kModelRow, kModel, 10, 15);
    long row = kFirstKnobRow, y = 55;
    for (long parameter = kGain; parameter <= kMaster; ++parameter, row += kKnobRowStride, y += 45)
        factory.CreateSliderRow(row, parameter, 10, y, "0", "10", false);
    factory.CreateSliderRow(kOutputRow, kOutputGain, 10, 325, "-48", "+12", true);
    factory.CreateScaleText(kOutputZeroLabel, 193, 357, "0", 4, -1, 0);
}
