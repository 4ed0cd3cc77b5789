// Hobrel II's editor: semitone and cent sliders, the mix fader, and three
// buttons that choose the timing preset for drums, speech or vocals. The
// manual timing settings have no widget here.

#include "plugins/modulation-pitch/pitch_shift_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/button.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_hobrel";
constexpr const char* kSwitch = "uv_fx_button_01";
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

}  // namespace

void CPitchShiftShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateHorizontalSlider(kSemitoneSlider, 8, kSemitones, 24, 15);
    factory.CreateHorizontalSlider(kCentsSlider, 14, kCents, 24, 67);
    factory.CreateVerticalFader(kMixFader, 13, kMix, 204, 27);
    factory.CreateButton(kDrumsButton, 0, 33, 131, kSwitch, 0, GButton::kToggle);
    factory.CreateButton(kSpeechButton, 0, 85, 131, kSwitch, 0, GButton::kToggle);
    factory.CreateButton(kVocalsButton, 0, 135, 131, kSwitch, 0, GButton::kToggle);
    factory.CreateRemoteGroup(kPrecisionGroup, kPrecision, {kDrumsButton, kSpeechButton, kVocalsButton});
}
