// Grumbal's easy view: the model menu and six sliders on one column.

#include "plugins/distortion-amp/bass_amp_shell.h"
#include "toolkit/editors/factory/macro_view_create.h"
#include "toolkit/views/controls/image_view.h"

namespace {

// The step of 0 dB on the output level's -60..+15 dB scale of 150 steps.
constexpr long kOutputZeroStep = 120;

}  // namespace

void CBassAmpModelShell::BuildEditor() {
    GView* background = CreateBackground("fx_back_easyview", 1, 0, 0);
    GMacroViewCreate factory(this);
    factory.SetParent(background);
    factory.CreateFrame(kFrameIds);
    factory.CreateMenuRow(kModelRow, kModel, 10, 15);
    factory.CreateSliderRow(kGainRow, kPreGain, 10, 55, "0", "10", false);
    factory.CreateSliderRow(kBassRow, kBass, 10, 100, "0", "10", false);
    factory.CreateSliderRow(kMidRow, kMid, 10, 145, "0", "10", false);
    factory.CreateSliderRow(kMidFrequencyRow, kMidFrequencySwitch, 10, 190, "1", "5", false);
    factory.CreateSliderRow(kTrebleRow, kTreble, 10, 235, "0", "10", false);
    const GGeoPoint<float> mark{82.0f, 22.0f};
    factory.CreateSliderRowMark(kOutputRow, kOutputLevel, 10, 280, "-60", "+15", "0", &mark, kOutputZeroStep, 0,
                                false);
}
