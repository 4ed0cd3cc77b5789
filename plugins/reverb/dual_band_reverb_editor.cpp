// Umbrane's editor, also shown by the reduced face Aulvo: the room's
// sliders and the crossover down the left, the Room Size fader and the
// balance slider beside a picture of the room that follows the size and
// shape, Dry and Wet at the top right and the tail's six faders along the
// bottom. Mix, ER Scale and the two macros have no control here.

#include "plugins/reverb/dual_band_reverb_shell.h"
#include "plugins/reverb/reverb_shell_support.h"
#include "plugins/reverb/room_picture.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr TRoomEditorLayout kLayout{CDualBandReverbShell::kRoomPicture, CDualBandReverbShell::kRoomSizeFader,
                                    CDualBandReverbShell::kRoomShapeSlider, CDualBandReverbShell::kBalanceSlider,
                                    CDualBandReverbShell::kReflectionShareValue};

}  // namespace

void CDualBandReverbShell::BuildEditor() {
    GImageView* background = CreateBackground("uv_fx_back_umbrane", 1, 0, 0);
    if (!background) return;
    GFXCreate factory(this, background, reverb::kEditorTextColour, reverb::kEditorTextSize, reverb::kEditorTextStyle,
                      false, true);
    factory.CreateWideRoomGraph(kRoomPicture, 227, 55);
    factory.CreateHorizontalSlider(kPreDelaySlider, kPreDelayValue, kPreDelay, 11, 42);
    factory.CreateHorizontalSlider(kRoomShapeSlider, kRoomShapeValue, kRoomShape, 11, 85);
    factory.CreateHorizontalSlider(kInitialDelaySlider, kInitialDelayValue, kInitialDelay, 11, 204);
    factory.CreateHorizontalSlider(kSpreadSlider, kSpreadValue, kSpread, 11, 249);
    factory.CreateHorizontalSlider(kCrossoverSlider, kCrossoverValue, kCrossover, 11, 294);
    factory.CreateVerticalFader(kRoomSizeFader, kRoomSizeValue, kRoomSize, 168, 34);
    factory.CreateHorizontalSliderTwoValues(kBalanceSlider, kReflectionShareValue, kReverbShareValue, kBalance, 250,
                                            13);
    factory.CreateVerticalFader(kLowRatioFader, kLowRatioValue, kLowRatio, 168, 196);
    factory.CreateVerticalFader(kLowLevelFader, kLowLevelValue, kLowLevel, 236, 196);
    factory.CreateVerticalFader(kHighCutFader, kHighCutValue, kHighCut, 300, 196);
    factory.CreateVerticalFader(kDensityFader, kDensityValue, kDensity, 364, 196);
    factory.CreateVerticalFader(kDiffusionFader, kDiffusionValue, kDiffusion, 428, 196);
    factory.CreateVerticalFader(kReverbTimeFader, kReverbTimeValue, kReverbTime, 492, 196);
    factory.CreateVerticalFader(kDryFader, kDryValue, kDry, 432, 34);
    factory.CreateVerticalFader(kWetFader, kWetValue, kWet, 492, 34);
    // A single output has no stereo base to set: a blank plate takes its place.
    if (reverb::EngineOutputs(*this) == 2)
        factory.CreateHorizontalDoubleSlider(kStereoBaseSlider, kStereoBaseValue, kStereoBase, 11, 128);
    else
        factory.CreateImage(0, 11, 127, "uv_fx_graph_disable_03", 0, 0, 0);
}

void CDualBandReverbShell::EditorOpened() { FollowAllRoomParameters(*this, kLayout); }

void CDualBandReverbShell::ControlsUpdated(long index, long) { FollowRoomParameter(*this, kLayout, index); }
