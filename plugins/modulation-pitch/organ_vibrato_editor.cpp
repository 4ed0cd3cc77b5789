// Wavrelos's editor in the organ look: the scanner-mode rotary switch, the
// chorus-intensity and rate knobs, and with two outputs the stereo-phase
// knob and the right rate; with one output a plate covers their places.

#include "plugins/modulation-pitch/organ_vibrato_shell.h"
#include "toolkit/editors/factory/mpl5_create.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr const char* kBackground = "mpl5_back_06";
constexpr const char* kCover = "mpl5_cover_01";

}  // namespace

void COrganVibratoShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GMPL5Create factory(this);
    factory.SetParent(background);
    factory.CreateBigKnob(7, kMode, 25, 29);
    factory.CreateKnob(8, kChorusIntensity, 124, 21);
    factory.CreateKnob(10, kRateLeft, 124, 64);
    if (GetOutputChannels(0) >= 2) {
        // Its half-turn mark is where the right LFO runs opposite the left.
        factory.CreateSmallKnob(9, kStereoPhase, 184, 22);
        factory.CreateKnob(11, kRateRight, 187, 64);
    } else {
        factory.CreateImage(0, 170, 14, kCover, 0, 0, 0);
    }
}
