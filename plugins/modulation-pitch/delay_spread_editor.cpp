// Lateska's editor: the LFO intensity fader at the left, the speed knob in
// the middle over the channel-delay slider, and the mix fader at the right.

#include "plugins/modulation-pitch/delay_spread_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_lateska";
// Light blue text, as the other effect editors.
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

}  // namespace

void CDelaySpreadShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateVerticalFader(kIntensityFader, 8, kIntensity, 15, 26);
    factory.CreateKnob(kSpeedKnob, 10, kSpeed, 113, 22);
    factory.CreateHorizontalSlider(kDelaySlider, 12, kChannelDelay, 77, 129);
    factory.CreateVerticalFader(kMixFader, 14, kMix, 234, 26);
}
