// Jetrova's editor: a feedback fader, the rate knob, an intensity slider
// below it and the mix fader.

#include "plugins/modulation-pitch/flanger_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_jetrova";
// Light blue text, as the other effect editors: the colour word ff 85 d2 f5
// in memory.
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

}  // namespace

void CFlangerShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    // Feedback runs from -99 to 99: its fader has no foot scale.
    factory.CreateVerticalFaderNoScale(7, 8, kFeedback, 16, 26);
    factory.CreateKnob(9, 10, kRate, 113, 22);
    factory.CreateHorizontalSlider(11, 12, kIntensity, 76, 126);
    factory.CreateVerticalFader(13, 14, kMix, 236, 26);
}
