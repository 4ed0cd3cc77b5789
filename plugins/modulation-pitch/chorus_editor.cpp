// Melvar's editor: intensity and mix faders either side of the rate knob.

#include "plugins/modulation-pitch/chorus_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_melvar";
// Light blue text, as the other effect editors: the colour word ff 85 d2 f5
// in memory.
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;

}  // namespace

void CChorusShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateVerticalFader(7, 8, kIntensity, 21, 27);
    factory.CreateKnob(9, 10, kRate, 102, 49);
    factory.CreateVerticalFader(11, 12, kMix, 205, 27);
}
