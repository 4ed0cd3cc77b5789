// The Sarvik editor on the program's artwork in a real host view off
// screen: the gain fader, the balance knob and the width slider reach the
// stage as a user drags them, and the audio follows the stage's mixing
// definition computed here.

#include <algorithm>
#include <cmath>

#include "plugins/dynamics/width_gain_balance_shell.h"
#include "tests/plugins/dynamics/editor_gui_fixture.h"

namespace {

using P = CWidthGainBalanceShell::Parameter;
using C = CWidthGainBalanceShell::Control;

constexpr float kLeft = 0.5f;
constexpr float kRight = -0.25f;

class WidthGainBalanceEditorGui : public dynamics_editor_test::EditorGui<CWidthGainBalanceShell> {
protected:
    // The output frame the mixing definition gives for the controllers'
    // present values and the steady input (kLeft, kRight).
    std::array<double, 2> Expected() {
        const double g = std::pow(10.0, Controller(P::kGain).GetValue() / 20.0);
        const double w = Controller(P::kWidth).GetValue() / 100.0;
        const double c = Controller(P::kBalance).GetValue() / 100.0 + 1.0;
        const double direct = (w + 1.0) / 2.0, cross = (1.0 - w) / 2.0;
        return {(kLeft * direct + kRight * cross) * g * std::min(1.0, 2.0 - c),
                (kLeft * cross + kRight * direct) * g * std::min(1.0, c)};
    }
    void ExpectOutputFollowsTheControllers() {
        const std::array<float, 2> out = Steady(kLeft, kRight, 1);
        const std::array<double, 2> expected = Expected();
        EXPECT_NEAR(out[0], expected[0], 1e-6);
        EXPECT_NEAR(out[1], expected[1], 1e-6);
    }
};

TEST_F(WidthGainBalanceEditorGui, FaderKnobAndWidthSliderReachTheStage) {
    EXPECT_EQ(shell_->HasEditor(), 1);
    EXPECT_EQ(widget_->width(), CWidthGainBalanceShell::kEditorWidth);
    EXPECT_EQ(widget_->height(), CWidthGainBalanceShell::kEditorHeight);
    SaveScreenshot("sarvik-editor");

    // Down the gain fader: the gain falls from 0 dB.
    const QPoint gain = Thumb(C::kGainFader);
    Drag(gain, gain + QPoint(0, 30));
    EXPECT_LT(Controller(P::kGain).GetValue(), 0.0f);
    EXPECT_EQ(Control(C::kGainFader)->GetValue(0), Controller(P::kGain).GetStep());
    ExpectOutputFollowsTheControllers();

    // The balance knob turned left: the right channel is lowered.
    const QPoint knob = Centre(C::kBalanceKnob);
    Drag(knob + QPoint(0, -24), knob + QPoint(-24, -4));
    EXPECT_LT(Controller(P::kBalance).GetValue(), 0.0f);
    ExpectOutputFollowsTheControllers();

    // The width slider's outer thumb pulled past the middle: the narrowest
    // setting, which swaps the channels.
    const QPoint middle = Centre(C::kWidthSlider);
    Drag(Thumb(C::kWidthSlider, 0), middle + QPoint(20, 0));
    EXPECT_EQ(Controller(P::kWidth).GetValue(), -100.0f);
    ExpectOutputFollowsTheControllers();
    SaveScreenshot("sarvik-editor-swapped");
}

TEST_F(WidthGainBalanceEditorGui, TheWidthSliderGivesTheMidHalfWay) {
    // From full width, the outer thumb dragged half way to the middle.
    const QPoint thumb = Thumb(C::kWidthSlider, 0);
    const QPoint middle = Centre(C::kWidthSlider);
    Drag(thumb, QPoint((thumb.x() + middle.x()) / 2, thumb.y()));
    const float width = Controller(P::kWidth).GetValue();
    EXPECT_GT(width, -60.0f);
    EXPECT_LT(width, 60.0f);
    ExpectOutputFollowsTheControllers();
}

}  // namespace
