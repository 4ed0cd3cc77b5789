// The Kendrova editor on the program's artwork in a real host view off
// screen: its knobs move the maximizer's parameters as a user turns them,
// the meters, peak readouts and over lamps follow the audio on the meters'
// scale, a click on a side's display clears it, and the meters are let go
// when the editor closes while audio runs.

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "plugins/dynamics/maximizer_shell.h"
#include "tests/plugins/dynamics/editor_gui_fixture.h"
#include "toolkit/editors/factory/image_value_control.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/views/controls/value.h"

namespace {

using P = CMaximizerShell::Parameter;
using C = CMaximizerShell::Control;

// The meters' scale in pixels from the top for a level in dB, as the
// editor's meters define it.
double Position(double db) {
    if (db <= -60) return 210;
    if (db < -40) return -1.6 * db + 113;
    if (db < -15) return -3.2 * db + 49;
    if (db < -3) return -5.333 * db + 17;
    if (db < 0) return -10.667 * db + 1;
    return 1;
}

class MaximizerEditorGui : public dynamics_editor_test::EditorGui<CMaximizerShell> {
protected:
    std::string Readout(long id) { return Control(id)->GetValueObject(0)->GetText(); }
    long Lamp(long id) { return Control(id)->GetValue(0); }
    // Loud enough blocks for the maximizer to report, then the pulse's work.
    void PlayAndShow(float level) {
        Play(level, 20);
        shell_->UpdateMeters();
    }
};

TEST_F(MaximizerEditorGui, KnobsMoveTheMaximizersParameters) {
    EXPECT_EQ(shell_->HasEditor(), 1);
    EXPECT_EQ(widget_->width(), CMaximizerShell::kEditorWidth);
    EXPECT_EQ(widget_->height(), CMaximizerShell::kEditorHeight);
    SaveScreenshot("kendrova-editor");

    // Turning a knob along its ring moves its parameter and nothing else.
    for (long id : {C::kGainKnob, C::kCeilingKnob, C::kInputScaleKnob}) {
        const long parameter = id == C::kGainKnob ? P::kGain : id == C::kCeilingKnob ? P::kCeiling : P::kInputScale;
        const long before = Controller(parameter).GetStep();
        const long others = Controller(P::kGain).GetStep() + Controller(P::kCeiling).GetStep() +
                            Controller(P::kInputScale).GetStep() - before;
        const QPoint centre = Origin(id) + QPoint(36, 36);
        Drag(centre + QPoint(0, -24), centre + QPoint(-24, -4));
        const long after = Controller(parameter).GetStep();
        EXPECT_LT(after, before) << id;
        EXPECT_EQ(Control(id)->GetValue(0), after) << id;
        EXPECT_EQ(Controller(P::kGain).GetStep() + Controller(P::kCeiling).GetStep() +
                      Controller(P::kInputScale).GetStep() - after,
                  others)
            << id;
    }
}

TEST_F(MaximizerEditorGui, MetersReadoutsAndLampsFollowTheAudioUntilCleared) {
    // Without DC removal the squares reach the maximizer as they are.
    Controller(P::kRemoveDC).SetStep(0, kReasonUser, nullptr);

    // Full-scale squares: the input reads 0 dB on both meters and lights
    // both over lamps.
    PlayAndShow(1.0f);
    EXPECT_EQ(Readout(C::kInputReadout), "0.0 dB");
    EXPECT_EQ(Lamp(C::kInputLamp1), 1);
    EXPECT_EQ(Lamp(C::kInputLamp2), 1);
    for (long channel : {0L, 1L})
        EXPECT_NEAR(shell_->GetMeter(false, channel)->GetLevelValue(0), 207 - Position(0.0), 1e-3);
    EXPECT_FALSE(Readout(C::kOutputReadout).empty());
    auto* lamp = dynamic_cast<GImageValueControl*>(Control(C::kInputLamp1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lamp->GetShownRow() == 1; }, 2000));
    SaveScreenshot("kendrova-editor-over");

    // A click on the input display clears its readout, lamps and peak.
    Click(C::kInputClickArea);
    EXPECT_EQ(Readout(C::kInputReadout), "");
    EXPECT_EQ(Lamp(C::kInputLamp1), 0);
    EXPECT_EQ(Lamp(C::kInputLamp2), 0);
    EXPECT_LT(shell_->GetPeakHold(false), 0.0f);
    EXPECT_FALSE(Readout(C::kOutputReadout).empty()) << "the output side is left as it was";

    // From rest, half-scale squares: both meters on the scale at -6 dB, the
    // readout at the new peak, the lamps dark.
    shell_->ResetDSP();
    PlayAndShow(0.5f);
    const double halfDb = 20 * std::log10(0.5);
    for (long channel : {0L, 1L})
        EXPECT_NEAR(shell_->GetMeter(false, channel)->GetLevelValue(0), 207 - Position(halfDb), 1e-2);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%2.1f dB", halfDb);
    EXPECT_EQ(Readout(C::kInputReadout), expected);
    EXPECT_EQ(Lamp(C::kInputLamp1), 0);

    // Quieter audio leaves the held peak as it is.
    PlayAndShow(0.25f);
    EXPECT_EQ(Readout(C::kInputReadout), expected);
}

TEST_F(MaximizerEditorGui, ClosingWhileAudioRunsLetsTheMetersGo) {
    std::atomic<bool> running{true};
    std::thread audio([&] {
        while (running.load()) Play(0.9f, 1);
    });
    for (int round = 0; round < 2; ++round) {
        ASSERT_NE(shell_->GetMeter(true, 1), nullptr);
        shell_->UpdateMeters();
        shell_->CloseEditor();
        for (bool output : {false, true})
            for (long channel : {0L, 1L}) EXPECT_EQ(shell_->GetMeter(output, channel), nullptr);
        shell_->UpdateMeters();
        shell_->CloseEditor();
        EXPECT_FALSE(shell_->HasRootView());
        shell_->UpdateMeters();
        Open();
    }
    running = false;
    audio.join();
}

}  // namespace
