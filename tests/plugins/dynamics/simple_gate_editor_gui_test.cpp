// The Blokkan editor on the program's artwork in a real host view off
// screen: its fader, look-ahead slider and knobs reach the gate as a user
// drags them; the look-ahead becomes the reported delay, and the threshold
// decides whether a steady level passes.

#include <cmath>

#include "plugins/dynamics/simple_gate_shell.h"
#include "tests/plugins/dynamics/editor_gui_fixture.h"

namespace {

using P = CSimpleGateShell::Parameter;
using C = CSimpleGateShell::Control;

class SimpleGateEditorGui : public dynamics_editor_test::EditorGui<CSimpleGateShell> {};

TEST_F(SimpleGateEditorGui, FaderSliderAndKnobsReachTheGate) {
    EXPECT_EQ(shell_->HasEditor(), 1);
    EXPECT_EQ(widget_->width(), CSimpleGateShell::kEditorWidth);
    EXPECT_EQ(widget_->height(), CSimpleGateShell::kEditorHeight);
    SaveScreenshot("blokkan-editor");

    // The threshold fader dragged up from -20 dB: a steady level between
    // the old and the new threshold is now shut out (the closed gain is
    // -100 dB); before the drag it passed.
    const float level = std::pow(10.0f, -15.0f / 20.0f);
    EXPECT_NEAR(Steady(level, level)[0], level, 1e-6f);
    const QPoint threshold = Thumb(C::kThresholdFader);
    Drag(threshold, threshold - QPoint(0, 20));
    const float thresholdDb = Controller(P::kThreshold).GetValue();
    ASSERT_GT(thresholdDb, -15.0f + 3.0f) << "the hysteresis is 3 dB";
    EXPECT_EQ(Control(C::kThresholdFader)->GetValue(0), Controller(P::kThreshold).GetStep());
    EXPECT_LT(std::abs(Steady(level, level, 60)[0]), level * 1e-4f);

    // The look-ahead slider dragged right: the delay the host is told.
    const QPoint lookahead = Thumb(C::kLookaheadSlider);
    Drag(lookahead, lookahead + QPoint(40, 0));
    const float lookaheadMs = Controller(P::kLookahead).GetValue();
    EXPECT_GT(lookaheadMs, 0.0f);
    Steady(0.0f, 0.0f, 1);
    EXPECT_EQ(shell_->GetDelaySamples(), static_cast<long>(0.001 * 44100.0 * lookaheadMs));

    struct Knob {
        long id, parameter;
    };
    for (const Knob knob : {Knob{C::kAttackKnob, P::kAttack}, Knob{C::kHoldKnob, P::kHold},
                            Knob{C::kReleaseKnob, P::kRelease}}) {
        const float before = Controller(knob.parameter).GetValue();
        const QPoint centre = Centre(knob.id);
        Drag(centre + QPoint(0, -24), centre + QPoint(24, -4));
        EXPECT_GT(Controller(knob.parameter).GetValue(), before) << knob.id;
        EXPECT_EQ(Control(knob.id)->GetValue(0), Controller(knob.parameter).GetStep()) << knob.id;
    }
}

}  // namespace
