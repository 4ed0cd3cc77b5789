// The Taktoren editor: the background and one seven-segment tempo readout,
// bound to the measured tempo, the state and Reset. The shell's refresh
// moves the detector's values into those controllers; a press on the
// readout asks for a reset.

#include "plugins/metering-utility/tempo_detect_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/special/blink_seven_segment.h"

namespace {

constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 9.0f;
constexpr long kTextStyle = 4;
constexpr long kDisplayX = 97, kDisplayY = 27;

}  // namespace

void CTempoDetectShell::BuildEditor() {
    GView* background = CreateBackground("uv_fx_back_taktoren", 1, 0, 0);
    background->Enable(true);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, false);
    factory.SetControlOptions(false, false);
    GBlinkEdit7Segment* display =
        factory.CreateBPMDisplay(kBpmDisplay, kMeasuredBpm, kState, kReset, kDisplayX, kDisplayY);
    // The digits only show the measurement; they are not dragged.
    display->SetDragEditable(false);
}

void CTempoDetectShell::EditorOpened() {
    if (GControl* control = GetControl(kDisabledOnOpen)) control->Disable(false);
}
