// The Capstrel editor on the program's artwork in a real host view off
// screen: its faders, knob and button reach the limiter as a user drags and
// clicks them, and its meter shows the gain reduction while the editor is
// open and is let go when it closes.

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "plugins/dynamics/limiter_shell.h"
#include "tests/plugins/dynamics/editor_gui_fixture.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"

namespace {

using P = CLimiterShell::Parameter;
using C = CLimiterShell::Control;

class LimiterEditorGui : public dynamics_editor_test::EditorGui<CLimiterShell> {
protected:
    // The last output sample of steady blocks at `level`, well below the
    // ceiling: the limiter leaves it as gain x level.
    float SteadyOutput(float level) {
        constexpr long kFrames = 4096;
        std::vector<float> left(kFrames, level), right(kFrames, level), outLeft(kFrames), outRight(kFrames);
        float* ins[] = {left.data(), right.data()};
        float* outs[] = {outLeft.data(), outRight.data()};
        for (int block = 0; block < 4; ++block) {
            TBufferList list{0, static_cast<int32_t>(kFrames), ins, outs};
            shell_->Process(list);
        }
        return outLeft.back();
    }
};

TEST_F(LimiterEditorGui, FadersAndKnobReachTheLimiter) {
    EXPECT_EQ(shell_->HasEditor(), 1);
    EXPECT_EQ(widget_->width(), CLimiterShell::kEditorWidth);
    EXPECT_EQ(widget_->height(), CLimiterShell::kEditorHeight);
    SaveScreenshot("capstrel-editor");

    // Up the gain fader: the gain rises from 0 dB and a quiet signal leaves
    // the limiter at that gain.
    const QPoint gain = Thumb(C::kGainFader);
    Drag(gain, gain - QPoint(0, 30));
    const float gainDb = Controller(P::kGain).GetValue();
    EXPECT_GT(gainDb, 0.0f);
    EXPECT_EQ(Control(C::kGainFader)->GetValue(0), Controller(P::kGain).GetStep());
    constexpr float kQuiet = 0.01f;
    EXPECT_NEAR(SteadyOutput(kQuiet), kQuiet * std::pow(10.0f, gainDb / 20.0f), 1e-5f);

    // Up the lookahead fader: the reported delay is the new lookahead.
    const QPoint lookahead = Thumb(C::kLookaheadFader);
    Drag(lookahead, lookahead - QPoint(0, 30));
    const float lookaheadMs = Controller(P::kLookahead).GetValue();
    EXPECT_GT(lookaheadMs, 2.0f);
    SteadyOutput(kQuiet);
    EXPECT_EQ(shell_->GetDelaySamples(), static_cast<long>(lookaheadMs * 44100.0f * 0.001f));

    // The output knob turned down from 0 dB lowers the quiet signal with it.
    const QPoint knob = Centre(C::kOutputKnob);
    Drag(knob + QPoint(0, -24), knob + QPoint(-24, -4));
    const float levelDb = Controller(P::kOutputLevel).GetValue();
    EXPECT_LT(levelDb, 0.0f);
    EXPECT_NEAR(SteadyOutput(kQuiet), kQuiet * std::pow(10.0f, (gainDb + levelDb) / 20.0f), 1e-5f);
}

TEST_F(LimiterEditorGui, TheSoftKneeButtonToggles) {
    ASSERT_EQ(Controller(P::kSoftKnee).GetStep(), 1);
    Click(C::kSoftKneeButton);
    EXPECT_EQ(Controller(P::kSoftKnee).GetStep(), 0);
    Click(C::kSoftKneeButton);
    EXPECT_EQ(Controller(P::kSoftKnee).GetStep(), 1);
}

TEST_F(LimiterEditorGui, TheMeterShowsReductionAndIsLetGoOnClose) {
    Controller(P::kGain).SetValue(20.0f, kReasonUser, nullptr);
    Play(0.9f, 40);
    GLevelMeterImageBar* meter = shell_->GetReductionMeter();
    ASSERT_NE(meter, nullptr);
    shell_->UpdateMeter();
    EXPECT_GT(meter->GetLevelValue(0), 0.0f);
    SaveScreenshot("capstrel-editor-limiting");

    // Closed while audio runs: the shell holds no meter, and its pulse work
    // finds none.
    std::atomic<bool> running{true};
    std::thread audio([&] {
        while (running.load()) Play(0.9f, 1);
    });
    shell_->CloseEditor();
    EXPECT_EQ(shell_->GetReductionMeter(), nullptr);
    shell_->CloseEditor();
    EXPECT_FALSE(shell_->HasRootView());
    shell_->UpdateMeter();
    Open();
    EXPECT_NE(shell_->GetReductionMeter(), nullptr);
    shell_->UpdateMeter();
    running = false;
    audio.join();
}

}  // namespace
