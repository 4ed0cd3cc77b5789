// The Klosmer editor on the program's artwork in a real host view off
// screen: its faders, knobs and sliders reach the gate as a user drags
// them, the monitor button toggles, and the activity lamp lights while the
// gate is open and blocks arrive, without marking the setting changed.

#include <cmath>

#include "plugins/dynamics/noise_gate_shell.h"
#include "tests/plugins/dynamics/editor_gui_fixture.h"
#include "toolkit/editors/factory/image_value_control.h"

namespace {

using P = CThresholdGateShell::Parameter;
using C = CThresholdGateShell::Control;

class NoiseGateEditorGui : public dynamics_editor_test::EditorGui<CThresholdGateShell> {
protected:
    // A gesture on a control and the parameter it must move.
    struct Gesture {
        long id, parameter;
        QPoint from, to;
    };
    Gesture FaderUp(long id, long parameter) { return {id, parameter, Thumb(id), Thumb(id) - QPoint(0, 30)}; }
    Gesture SliderLeft(long id, long parameter) { return {id, parameter, Thumb(id), Thumb(id) - QPoint(40, 0)}; }
    Gesture SliderRight(long id, long parameter) { return {id, parameter, Thumb(id), Thumb(id) + QPoint(40, 0)}; }
    Gesture KnobUp(long id, long parameter) {
        return {id, parameter, Centre(id) + QPoint(0, -24), Centre(id) + QPoint(24, -4)};
    }
};

TEST_F(NoiseGateEditorGui, EveryFaderKnobAndSliderReachesItsParameter) {
    EXPECT_EQ(shell_->HasEditor(), 1);
    EXPECT_EQ(widget_->width(), CThresholdGateShell::kEditorWidth);
    EXPECT_EQ(widget_->height(), CThresholdGateShell::kEditorHeight);
    SaveScreenshot("klosmer-editor");

    // Each moves its parameter away from the default in the gesture's
    // direction: up and right raise, the key high-cut (at its top) falls.
    const Gesture gestures[] = {
        FaderUp(C::kThresholdFader, P::kThreshold),  FaderUp(C::kReductionFader, P::kReduction),
        KnobUp(C::kAttackKnob, P::kAttack),          KnobUp(C::kHoldKnob, P::kHold),
        KnobUp(C::kReleaseKnob, P::kRelease),        SliderRight(C::kHysteresisSlider, P::kHysteresis),
        SliderRight(C::kLookaheadSlider, P::kLookahead), SliderLeft(C::kKeyHighCutSlider, P::kKeyHighCut),
        SliderRight(C::kKeyLowCutSlider, P::kKeyLowCut),
    };
    for (const Gesture& g : gestures) {
        const float before = Controller(g.parameter).GetValue();
        Drag(g.from, g.to);
        const float after = Controller(g.parameter).GetValue();
        if (g.parameter == P::kKeyHighCut)
            EXPECT_LT(after, before) << g.id;
        else
            EXPECT_GT(after, before) << g.id;
        EXPECT_EQ(Control(g.id)->GetValue(0), Controller(g.parameter).GetStep()) << g.id;
    }
    // The look-ahead is the delay the host is told.
    Steady(0.0f, 0.0f, 1);
    EXPECT_EQ(shell_->GetDelaySamples(),
              static_cast<long>(44100.0 * (Controller(P::kLookahead).GetValue() * 0.001)));

    ASSERT_EQ(Controller(P::kMonitor).GetStep(), 0);
    Click(C::kMonitorButton);
    EXPECT_EQ(Controller(P::kMonitor).GetStep(), 1);
    Click(C::kMonitorButton);
    EXPECT_EQ(Controller(P::kMonitor).GetStep(), 0);
}

TEST_F(NoiseGateEditorGui, TheLampFollowsTheGateAndGoesDarkWhenAudioStops) {
    auto* lamp = dynamic_cast<GImageValueControl*>(Control(C::kActivityLamp));
    ASSERT_NE(lamp, nullptr);
    shell_->SetModified(false);

    // A steady level over the -20 dB threshold opens the gate.
    const float loud = std::pow(10.0f, -6.0f / 20.0f);
    Steady(loud, loud, 8);
    shell_->UpdateActivityLamp();
    EXPECT_EQ(Controller(P::kActivity).GetValue(), CThresholdGateShell::kLampOpen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lamp->GetShownRow() == 1; }, 2000));
    SaveScreenshot("klosmer-editor-open");

    // Silence closes it after the release.
    Steady(0.0f, 0.0f, 40);
    shell_->UpdateActivityLamp();
    EXPECT_EQ(Controller(P::kActivity).GetValue(), CThresholdGateShell::kLampIdle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lamp->GetShownRow() == 0; }, 2000));

    // Open again, then half a second without blocks: idle whatever the
    // gate did last.
    Steady(loud, loud, 8);
    shell_->UpdateActivityLamp();
    ASSERT_EQ(Controller(P::kActivity).GetValue(), CThresholdGateShell::kLampOpen);
    QTest::qWait(600);
    shell_->UpdateActivityLamp();
    EXPECT_EQ(Controller(P::kActivity).GetValue(), CThresholdGateShell::kLampIdle);
    // The display value never marks the setting as changed.
    EXPECT_FALSE(shell_->IsModified());
}

}  // namespace
