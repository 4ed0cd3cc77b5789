// Spulvo's editor: feedback fader at the left, the delay time, tempo,
// groove and note buttons above the cut-off pair, the smooth fader, the LFO
// knobs and flutter sliders in the middle, and the dry and wet faders at
// the right.

#include <initializer_list>

#include "plugins/delay/tape_echo_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/image_view.h"

namespace {

using T = CTapeEchoShell;

constexpr const char* kBackground = "uv_fx_back_tapedelay_02";
constexpr const char* kSwitch = "uv_fx_button_01";
constexpr const char* kNoteButtons = "uv_fx_button_03";
// Light blue text, as the other effect editors: the colour word ff 85 d2 f5
// in memory.
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

struct TNoteButton {
    long id, x;
};
// Left to right the note values 2, 4, 8 and 16; the frame is the step.
constexpr TNoteButton kNotes[] = {{T::kNoteButton2, 97}, {T::kNoteButton4, 127}, {T::kNoteButton8, 157},
                                  {T::kNoteButton16, 187}};

}  // namespace

void CTapeEchoShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateValueLabel(kDelayTimeLabel, kDelayTime, 72, 25, 60, 11);
    factory.CreateVerticalFader(kFeedbackFader, kFeedbackValue, kFeedback, 11, 22);
    factory.CreateValueField50(kDelayTempoField, kDelayTempo, 168, 25);
    factory.CreateHorizontalSlider(kGrooveSlider, kGrooveValue, kGroove, 82, 55);
    long frame = 0;
    for (const TNoteButton& note : kNotes)
        factory.CreateButton(note.id, 0, note.x, 90, kNoteButtons, frame++, GButton::kToggle);
    factory.CreateRemoteGroup(kNoteGroup, kNote, {kNoteButton2, kNoteButton4, kNoteButton8, kNoteButton16});
    factory.CreateVerticalFader(kDryFader, kDryValue, kDry, 451, 45);
    factory.CreateVerticalFader(kWetFader, kWetValue, kWet, 509, 45);
    // One slider with two thumbs: the low cut is the first, the high cut
    // the second.
    factory.CreateHorizontalDoubleSliderLabels(kCutSlider, kLowCutLabel, kHighCutLabel, kHighCut, kLowCut, 89, 169);
    factory.CreateVerticalFader(kSmoothFader, kSmoothValue, kSmooth, 236, 45);
    factory.CreateHorizontalSlider(kFlutterRateSlider, kFlutterRateValue, kFlutterRate, 294, 127);
    factory.CreateHorizontalSlider(kFlutterIntensitySlider, kFlutterIntensityValue, kFlutterIntensity, 294, 169);
    factory.CreateKnob(kLfoRateKnob, kLfoRateValue, kLfoRate, 291, 26);
    factory.CreateKnob(kLfoDepthKnob, kLfoDepthValue, kLfoDepth, 370, 26);
    factory.CreateButton(kFreezeButton, kFreeze, 24, 181, kSwitch, 0, GButton::kToggle);
    // Sync only shows its state here: a loaded setting always comes up free,
    // and the host may still switch it.
    GImageButton* sync = factory.CreateButton(kSyncButton, kSync, 141, 19, kSwitch, 0, GButton::kToggle);
    sync->Disable(true);
}

void CTapeEchoShell::EditorOpened() { ShowSyncState(); }

// On the editor's own thread: the views change only here, never from a
// parameter change that may come from the audio thread.
void CTapeEchoShell::ControlsUpdated(long index, long) {
    if (index == kSync) ShowSyncState();
}

bool CTapeEchoShell::HasSyncControls() const {
    for (long id : {kGrooveSlider, kDelayTimeLabel, kDelayTimeRelated, kGrooveValue, kNoteButton2, kNoteButton4,
                    kNoteButton8, kNoteButton16, kDelayTempoField})
        if (!GetControl(id)) return false;
    return true;
}

void CTapeEchoShell::ShowSyncState() {
    if (!HasSyncControls() || !delayTime_) return;
    const bool synced = delayTime_->IsSynced();
    for (long id : {kDelayTempoField, kDelayTimeLabel, kDelayTimeRelated}) {
        if (synced) GetControl(id)->Disable(true);
        else GetControl(id)->Enable(true);
    }
}
