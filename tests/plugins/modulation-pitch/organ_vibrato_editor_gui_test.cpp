// Wavrelos's editor in the organ look: the rotary switch picks the scanner
// mode, each knob reaches its own parameter, and with one output a plate
// covers the right-hand knobs.

#include "plugins/modulation-pitch/organ_vibrato_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"

namespace {

using modulation_gui::kProgram;
using P = COrganVibratoShell::Parameter;
constexpr modulation_gui::TEditorLook kLook{270, 135, "mpl5_back_06", {3, 130}};

class WavrelosEditorGui : public modulation_gui::EditorGui<COrganVibratoShell> {
protected:
    // The organ knob at (x, y), 34 pixels square: a drag up from its centre
    // (17, 17) raises it.
    void RaiseKnob(int x, int y) { Drag(QPoint(x + 17, y + 17), QPoint(x + 17, y + 17 - 40)); }
};

TEST_F(WavrelosEditorGui, EachStereoControlReachesItsOwnParameter) {
    Open(2, 2, kLook);
    guitest::saveScreenshot(widget_, kProgram, "wavrelos-stereo");
    const float mode = Value(P::kMode), chorus = Value(P::kChorusIntensity);
    const float left = Value(P::kRateLeft), right = Value(P::kRateRight), phase = Value(P::kStereoPhase);
    // The rotary switch (66 x 58 at (25, 29)) turned anticlockwise from its
    // pointer at the top right picks a lower mode.
    const QPoint hub(25 + 33, 29 + 32);
    Drag(hub + QPoint(18, -14), hub + QPoint(-22, -6));
    EXPECT_LT(Value(P::kMode), mode);
    RaiseKnob(124, 21);
    EXPECT_GT(Value(P::kChorusIntensity), chorus);
    RaiseKnob(187, 64);
    EXPECT_GT(Value(P::kRateRight), right);
    EXPECT_EQ(Value(P::kRateLeft), left) << "the left rate keeps its value";
    Drag(QPoint(184 + 20, 22 + 16), QPoint(184 + 20, 22 + 16 - 40));
    EXPECT_GT(Value(P::kStereoPhase), phase);
    guitest::saveScreenshot(widget_, kProgram, "wavrelos-stereo-turned");
}

TEST_F(WavrelosEditorGui, MonoCoversTheRightHandKnobs) {
    Open(1, 1, kLook);
    guitest::saveScreenshot(widget_, kProgram, "wavrelos-mono");
    EXPECT_EQ(shell_.GetControl(9), nullptr);
    EXPECT_EQ(shell_.GetControl(11), nullptr);
    const float left = Value(P::kRateLeft);
    RaiseKnob(124, 64);
    EXPECT_GT(Value(P::kRateLeft), left);
}

}  // namespace
