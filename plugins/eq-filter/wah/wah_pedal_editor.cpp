// Grelvo's editor on its own "tkq4_" look: the order buttons, the mode
// and automatic-gain fields, the relative-Q slider, the three-thumb pedal
// (range start, range end and position) with its range reset button, and
// knobs for level, the envelope, the compressor and the fuzz.

#include "plugins/eq-filter/wah/wah_pedal_shell.h"

#include "plugin-framework/controller.h"
#include "toolkit/editors/factory/tkq4_create.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/three_thumb_slider.h"

namespace {

constexpr const char* kBackground = "tkq4_back_09";
constexpr const char* kOrderButtons = "tkq4_button_07";
constexpr const char* kResetButton = "tkq4_button_08";
// Orange text: alpha 255, red 255, green 155, blue 0.
constexpr GRGB kTextColour{255, 255, 155, 0};
constexpr long kSetValueFromEditor = 3;

enum Control : long {
    kWahFuzzButton = 7,
    kFuzzWahButton = 8,
    kOrderGroup = 9,
    kModeField = 10,
    kAutoGainDisplay = 11,
    kRelativeQSlider = 12,
    kLevelKnob = 13,
    kPedalSlider = 14,
    kRangeResetButton = 15,
    kDepthKnob = 16,
    kAttackKnob = 17,
    kReleaseKnob = 18,
    kRatioKnob = 19,
    kFuzzGainKnob = 20,
    kFuzzToneKnob = 21,
};

struct TKnob {
    long id, parameter, x, y;
};

}  // namespace

void CWahPedalShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GTKQ4Create factory(this);
    factory.SetParent(background);
    factory.Text().SetColor(kTextColour);

    // The order buttons speak only through their group.
    factory.SetControlOptions(false, false);
    factory.SetBindToShell(false);
    factory.CreateButton(kWahFuzzButton, 0, 22, 7, kOrderButtons, 0, GButton::kToggle);
    factory.CreateButton(kFuzzWahButton, 0, 79, 7, kOrderButtons, 1, GButton::kToggle);
    factory.SetBindToShell(true);
    factory.CreateButton(kRangeResetButton, 0, 94, 103, kResetButton, 0, GButton::kMomentary);

    GTKQ4SliderLinear3* pedal =
        factory.CreatePedalSlider(kPedalSlider, {kRangeStart, kRangeEnd, kPedalPosition}, 28, 87);
    // Its tip stays put while the three thumbs move.
    pedal->SetToolTip(true, false, 0);
    pedal->SetToolTipOffset(0, 0);

    factory.SetControlOptions(true, true);
    // Members in menu-entry order: "Wah->Fuzz", "Fuzz->Wah".
    factory.CreateRemoteGroup(kOrderGroup, kFxOrder, {kWahFuzzButton, kFuzzWahButton});
    factory.CreateEditField(kModeField, kWahMode, 77, 41, 46, 12);
    factory.SetControlOptions(false, false);
    factory.CreateTextDisplay(kAutoGainDisplay, kAutoGain, 77, 56, 46, 12);

    factory.SetControlOptions(true, true);
    factory.CreateCentreSlider(kRelativeQSlider, kRelativeQ, 20, 69);
    const TKnob knobs[] = {
        {kLevelKnob, kWahLevel, 150, 37},   {kDepthKnob, kDepth, 26, 126},       {kAttackKnob, kAttack, 88, 126},
        {kReleaseKnob, kRelease, 150, 126}, {kRatioKnob, kCompRatio, 225, 37},   {kFuzzGainKnob, kFuzzGain, 225, 82},
        {kFuzzToneKnob, kFuzzTone, 225, 126},
    };
    for (const TKnob& k : knobs) factory.CreateKnob(k.id, k.parameter, k.x, k.y);
}

void CWahPedalShell::ControlsUpdated(long, long controlId) {
    if (controlId != kRangeResetButton) return;
    // Back to the full range; the pedal itself stays where it is.
    for (long index : {kRangeStart, kRangeEnd}) {
        CCTRLController* controller = GetController(index);
        if (!controller) continue;
        if (controller->GetStepCount() > 0) {
            controller->SetValue(controller->GetDefault(), kSetValueFromEditor, nullptr);
        } else {
            controller->SetStep(0, kSetValueFromEditor, nullptr);
        }
    }
}
