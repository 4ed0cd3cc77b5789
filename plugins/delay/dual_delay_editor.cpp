// Duplenne's editor: the left line's input, delay, groove, note buttons,
// feedback and crossfeed at the left, mirrored by the right line's at the
// right; the two mix faders and the cut-off pair between them. The delays
// show either as millisecond fields or, in beat-sync mode, as the note
// delay at the host tempo.

#include <cstdio>
#include <initializer_list>

#include "plugins/delay/dual_delay_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/image_view.h"

namespace {

using D = CDualDelayShell;

constexpr const char* kBackground = "uv_fx_back_stereodelay";
constexpr const char* kSwitch = "uv_fx_button_01";
constexpr const char* kPhaseSwitch = "uv_fx_button_02";
constexpr long kPhaseFrame = 26;
constexpr const char* kNoteButtons = "uv_fx_button_03";
constexpr const char* kGrooveCover = "uv_fx_graph_disable_04";
// Light blue text, as the other effect editors: the colour word ff 85 d2 f5
// in memory.
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

// The controls that only beat-sync mode uses.
constexpr long kSyncOnly[] = {D::kLeftGrooveSlider,  D::kLeftGrooveValue,   D::kLeftNoteButton2,
                              D::kLeftNoteButton4,   D::kLeftNoteButton8,   D::kLeftNoteButton16,
                              D::kRightGrooveSlider, D::kRightGrooveValue,  D::kRightNoteButton2,
                              D::kRightNoteButton4,  D::kRightNoteButton8,  D::kRightNoteButton16};

struct TLine {
    long inputField, input, x;            // input field and the delay's column
    long noteDelay, delayField, delay;    // the two faces of the delay
    long grooveSlider, grooveValue, groove;
    long noteButtons[4], noteFrame, noteGroup, note;
};

constexpr TLine kLeft{D::kLeftInputField, D::kLeftInput, 0, D::kLeftNoteDelay, D::kLeftDelayField,
                      D::kLeftDelay, D::kLeftGrooveSlider, D::kLeftGrooveValue, D::kGrooveLeft,
                      {D::kLeftNoteButton2, D::kLeftNoteButton4, D::kLeftNoteButton8, D::kLeftNoteButton16},
                      4, D::kLeftNoteGroup, D::kLeftNote};
constexpr TLine kRight{D::kRightInputField, D::kRightInput, 300, D::kRightNoteDelay, D::kRightDelayField,
                       D::kRightDelay, D::kRightGrooveSlider, D::kRightGrooveValue, D::kGrooveRight,
                       {D::kRightNoteButton2, D::kRightNoteButton4, D::kRightNoteButton8, D::kRightNoteButton16},
                       0, D::kRightNoteGroup, D::kRightNote};

// A line's input, delay faces, groove slider and note buttons; the right
// line's lie 300 pixels right of the left's.
void CreateDelayColumn(GFXCreate& factory, const TLine& line) {
    factory.CreateEditField46(line.inputField, line.input, 73 + line.x, 12);
    factory.CreateValueField50(line.noteDelay, 0, 96 + line.x, 41);
    factory.CreateValueField50(line.delayField, line.delay, 96 + line.x, 41);
    factory.CreateHorizontalSlider(line.grooveSlider, line.grooveValue, line.groove, 10 + line.x, 64);
    for (long k = 0; k < 4; ++k)
        factory.CreateButton(line.noteButtons[k], 0, 22 + 32 * k + line.x, 103, kNoteButtons, line.noteFrame + k,
                             GButton::kToggle);
    factory.CreateRemoteGroup(line.noteGroup, line.note,
                              {line.noteButtons[0], line.noteButtons[1], line.noteButtons[2], line.noteButtons[3]});
}

void CreatePhaseButton(GFXCreate& factory, long id, long parameter, long x) {
    factory.CreateButton(id, parameter, x, 278, kPhaseSwitch, kPhaseFrame, GButton::kToggle);
}

}  // namespace

void CDualDelayShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    CreateDelayColumn(factory, kLeft);
    factory.CreateKnob(kLeftFeedbackKnob, kLeftFeedbackValue, kLeftFeedback, 9, 169);
    factory.CreateKnob(kLeftCrossKnob, kLeftCrossValue, kCrossLeftToRight, 83, 169);
    CreatePhaseButton(factory, kPhaseLeftButton, kPhaseLeftFeedback, 29);
    CreatePhaseButton(factory, kPhaseLeftToRightButton, kPhaseLeftToRight, 103);
    GImageButton* beatSync = factory.CreateButton(kBeatSyncButton, kBeatSync, 245, 7, kSwitch, 0, GButton::kToggle);
    factory.CreateVerticalFader(kLeftMixFader, kLeftMixValue, kLeftMix, 177, 69);
    factory.CreateVerticalFader(kRightMixFader, kRightMixValue, kRightMix, 239, 69);
    CreateDelayColumn(factory, kRight);
    factory.CreateKnob(kRightCrossKnob, kRightCrossValue, kCrossRightToLeft, 310, 169);
    factory.CreateKnob(kRightFeedbackKnob, kRightFeedbackValue, kRightFeedback, 384, 169);
    CreatePhaseButton(factory, kPhaseRightToLeftButton, kPhaseRightToLeft, 330);
    CreatePhaseButton(factory, kPhaseRightButton, kPhaseRightFeedback, 404);
    factory.CreateHorizontalDoubleSliderLabels(kCutSlider, kLowCutLabel, kHighCutLabel, kHighCut, kLowCut, 167, 240);
    // The covers lie over the groove sliders, so they come after them.
    leftCover_ = factory.CreateImage(0, 10, 63, kGrooveCover, 1, 0, 0);
    rightCover_ = factory.CreateImage(0, 310, 63, kGrooveCover, 1, 0, 0);
    // Beat Sync is hidden from the host: its button only shows the mode.
    beatSync->Disable(true);
    ShowDelayMode();
}

void CDualDelayShell::EditorOpened() {
    refreshPending_ = true;
    ShowDelayMode();
    ShowSyncControls();
    ShowNoteDelays();
    if (GControl* beatSync = GetControl(kBeatSyncButton)) beatSync->Disable(true);
}

// On the editor's own thread: the views change only here, never from a
// parameter change that may come from the audio thread.
void CDualDelayShell::ControlsUpdated(long index, long) {
    if (index == kBeatSync) {
        ShowDelayMode();
        ShowSyncControls();
    }
    if (index == kLeftNote || index == kGrooveLeft) ShowNoteDelay(kLeftNoteDelay, kGrooveLeft, kLeftNote);
    if (index == kRightNote || index == kGrooveRight) ShowNoteDelay(kRightNoteDelay, kGrooveRight, kRightNote);
}

void CDualDelayShell::IdleHook() {
    if (refreshPending_.exchange(false)) ShowNoteDelays();
}

// Millisecond mode shows the delay fields; beat-sync mode shows the note
// delays in their place, as displays.
void CDualDelayShell::ShowDelayMode() {
    const bool beatSync = Value(kBeatSync) == 1.0f;
    for (long id : {kLeftDelayField, kRightDelayField}) {
        GControl* field = GetControl(id);
        if (!field) continue;
        if (beatSync) field->Hide(true);
        else field->Show(true);
    }
    for (long id : {kLeftNoteDelay, kRightNoteDelay}) {
        GControl* display = GetControl(id);
        if (!display) continue;
        if (!beatSync) {
            display->Hide(true);
            continue;
        }
        display->Show(true);
        display->Disable(true);
    }
}

// The controls come first: without an editor there is no control table,
// and the covers, which belong to the editor's views, are not touched.
bool CDualDelayShell::HasSyncControls() const {
    if (!GetControl(kBeatSyncButton) || !GetControl(kLeftNoteDelay)) return false;
    for (long id : kSyncOnly)
        if (!GetControl(id)) return false;
    return leftCover_ && rightCover_;
}

// In millisecond mode the groove sliders lie under their covers and the
// note buttons are greyed.
void CDualDelayShell::ShowSyncControls() {
    if (!HasSyncControls()) return;
    GControl* button = GetControl(kBeatSyncButton);
    const bool msMode = button->GetValue(0) == button->GetMinValue(0);
    for (long id : kSyncOnly) {
        if (msMode) GetControl(id)->Disable(true);
        else GetControl(id)->Enable(true);
    }
    GetControl(kLeftNoteDelay)->SetValueEnabled(msMode, 0);
    for (GImageView* cover : {leftCover_, rightCover_}) {
        if (msMode) {
            cover->Show(true);
            cover->Disable(true);
        } else {
            cover->Hide(true);
        }
    }
}

// The note delay at the current host tempo, which the DSP may not follow
// while the tempo is frozen.
void CDualDelayShell::ShowNoteDelay(long textId, long groove, long note) {
    GControl* display = GetControl(textId);
    if (!display) return;
    const float tempo = GetTempo();
    const float noteValue = Value(note);
    const double ms = tempo > 0.0f && noteValue > 0.0f ? Value(groove) * 4800.0 / (noteValue * tempo) : 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%4.0f ms", ms);
    display->SetValueTextAndUnit(text, "", 0);
    display->InvalidateValue(0);
}

void CDualDelayShell::ShowNoteDelays() {
    ShowNoteDelay(kLeftNoteDelay, kGrooveLeft, kLeftNote);
    ShowNoteDelay(kRightNoteDelay, kGrooveRight, kRightNote);
}
