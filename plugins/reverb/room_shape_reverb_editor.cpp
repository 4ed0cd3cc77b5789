// Halvoran's editor: the room's sliders down the left, the Room Size fader
// and the balance slider over a picture of the room that follows the size
// and shape, the tail's three knobs below it and the Mix fader at the right.
// Diffusion has no control here.

#include "plugins/reverb/reverb_shell_support.h"
#include "plugins/reverb/room_picture.h"
#include "plugins/reverb/room_shape_reverb_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr TRoomEditorLayout kLayout{CRoomShapeReverbShell::kRoomPicture, CRoomShapeReverbShell::kRoomSizeFader,
                                    CRoomShapeReverbShell::kRoomShapeSlider, CRoomShapeReverbShell::kBalanceSlider,
                                    CRoomShapeReverbShell::kReflectionShareValue};

}  // namespace

void CRoomShapeReverbShell::BuildEditor() {
    GImageView* background = CreateBackground("uv_fx_back_halvoran", 1, 0, 0);
    if (!background) return;
    GFXCreate factory(this, background, reverb::kEditorTextColour, reverb::kEditorTextSize, reverb::kEditorTextStyle,
                      false, true);
    factory.CreateHorizontalSlider(kPreDelaySlider, kPreDelayValue, kPreDelay, 14, 30);
    factory.CreateHorizontalSlider(kRoomShapeSlider, kRoomShapeValue, kRoomShape, 14, 73);
    // A single output has no stereo base to set: a blank plate takes its place.
    if (reverb::EngineOutputs(*this) == 2)
        factory.CreateHorizontalDoubleSlider(kStereoBaseSlider, kStereoBaseValue, kStereoBase, 14, 116);
    else
        factory.CreateImage(0, 14, 115, "uv_fx_graph_disable_03", 0, 0, 0);
    factory.CreateHorizontalSlider(kInitialDelaySlider, kInitialDelayValue, kInitialDelay, 14, 179);
    factory.CreateHorizontalSlider(kSpreadSlider, kSpreadValue, kSpread, 14, 222);
    factory.CreateShortVerticalFader(kRoomSizeFader, kRoomSizeValue, kRoomSize, 165, 24);
    factory.CreateHorizontalSliderTwoValues(kBalanceSlider, kReflectionShareValue, kReverbShareValue, kBalance, 234,
                                            18);
    factory.CreateKnob(kHighCutKnob, kHighCutValue, kHighCut, 165, 172);
    factory.CreateKnob(kDensityKnob, kDensityValue, kDensity, 239, 172);
    factory.CreateKnob(kReverbTimeKnob, kReverbTimeValue, kReverbTime, 313, 172);
    factory.CreateVerticalFader(kMixFader, kMixValue, kMix, 399, 67);
    factory.CreateRoomGraph(kRoomPicture, 230, 55);
}

void CRoomShapeReverbShell::EditorOpened() { FollowAllRoomParameters(*this, kLayout); }

void CRoomShapeReverbShell::ControlsUpdated(long index, long) { FollowRoomParameter(*this, kLayout, index); }
