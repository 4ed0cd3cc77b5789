// The Sarvik editor: the gain fader, the balance knob and the width slider,
// each with its value field. It shows no meter, so it keeps no widget.

#include "plugins/dynamics/width_gain_balance_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
// The value fields' text takes the toolkit's second named colour.
constexpr long kValueTextColour = 1;

}  // namespace

void CWidthGainBalanceShell::BuildEditor() {
    GView* background = CreateBackground("uv_fx_back_sarvik", 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.GIText::SetColor(GetNamedColour(kValueTextColour));
    factory.SetControlOptions(false, false);
    factory.CreateVerticalFader(kGainFader, kGainBox, kGain, 18, 30);
    factory.CreateKnob(kBalanceKnob, kBalanceBox, kBalance, 127, 26);
    factory.CreateHorizontalDoubleSlider(kWidthSlider, kWidthBox, kWidth, 90, 145);
}
