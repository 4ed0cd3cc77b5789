// Laying down taps by tapping: times from the first press, the last tap, the
// 26-tap and 10.1 s ends, the 2 s guard, feedback put back only after "Last
// Tap", and every tap cleared at the start. A clock the test moves stands in
// for the system's.

#include <gtest/gtest.h>

#include "plugin-framework/multi_tap_layout.h"
#include "plugins/delay/multitap/tap_recorder.h"
#include "tests/plugin-framework/multi_tap_test_shell.h"

namespace {

using multitap::BlockController;

class TapRecorderTest : public ::testing::Test {
protected:
    TapRecorderTest() : recorder(&m.shell, [this] { return now; }) {
        recorder.SetEditorHooks({[this](bool enabled) { lastTapEnabled = enabled; },
                                 [this] { ++recordDisabled; }, [this] { ++recordTimeCleared; }});
    }
    float Time(long tap) { return m.At(BlockController(tap, multitap::kTimeOffset))->GetValue(); }
    long Used(long tap) { return m.At(BlockController(tap, multitap::kActivityOffset))->GetStep(); }
    void PressAt(double at) {
        now = at;
        recorder.RecordPressed();
    }

    MultiTapShell m;
    double now = 100.0;
    CTapRecorder recorder;
    bool lastTapEnabled = false;
    int recordDisabled = 0;
    int recordTimeCleared = 0;
};

TEST_F(TapRecorderTest, PressesPlaceTapsAtTheirTimeSinceTheFirstAndLastTapEnds) {
    m.At(multitap::kFeedbackSwitch)->SetStep(1, kReasonUser, nullptr);
    PressAt(110.0);
    ASSERT_TRUE(recorder.IsRecording());
    EXPECT_TRUE(lastTapEnabled);
    EXPECT_EQ(m.At(multitap::kFeedbackSwitch)->GetStep(), 0) << "taps are laid down without feedback";
    EXPECT_EQ(m.At(multitap::kAutoZoom)->GetStep(), 0);
    PressAt(110.5);
    PressAt(111.2);
    now = 112.0;
    recorder.LastTapPressed();
    EXPECT_FALSE(recorder.IsRecording());
    const float expected[] = {500.0f, 1200.0f, 2000.0f};
    for (long tap = 0; tap < 3; ++tap) {
        EXPECT_FLOAT_EQ(Time(tap), expected[tap]) << tap;
        EXPECT_EQ(Used(tap), 1) << tap;
    }
    EXPECT_EQ(Used(3), 0);
    EXPECT_EQ(m.At(multitap::kDisplayedTap)->GetStep(), 2) << "the tap placed last is shown";
    EXPECT_EQ(m.At(multitap::kFeedbackSwitch)->GetStep(), 1) << "feedback is back";
    EXPECT_FALSE(lastTapEnabled);
    EXPECT_EQ(m.At(multitap::kAutoZoom)->GetStep(), 1);
    EXPECT_EQ(recordTimeCleared, 1);
}

TEST_F(TapRecorderTest, TheTwentySixthTapEndsAndGuardsTheNextStartForTwoSeconds) {
    PressAt(110.0);
    for (long tap = 0; tap < multitap::kTapCount; ++tap) PressAt(110.0 + 0.1 * (tap + 1));
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(Used(multitap::kTapCount - 1), 1);
    EXPECT_NEAR(Time(multitap::kTapCount - 1), 2600.0f, 1.0f);
    EXPECT_EQ(recordDisabled, 1);
    const double ended = now;
    PressAt(ended + 1.9);
    EXPECT_FALSE(recorder.IsRecording()) << "within the guard";
    PressAt(ended + 2.1);
    EXPECT_TRUE(recorder.IsRecording());
}

TEST_F(TapRecorderTest, ARecordingLeftAloneEndsAfterTenPointOneSecondsWithoutFeedback) {
    m.At(multitap::kFeedbackSwitch)->SetStep(1, kReasonUser, nullptr);
    PressAt(110.0);
    PressAt(110.3);
    // A press at 10.05 s still places a tap, held at the longest time.
    PressAt(120.05);
    EXPECT_FLOAT_EQ(Time(1), 10000.0f);
    now = 120.09;
    recorder.Idle();
    EXPECT_TRUE(recorder.IsRecording());
    now = 120.11;
    recorder.Idle();
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(Used(0) + Used(1), 2);
    EXPECT_EQ(m.At(multitap::kFeedbackSwitch)->GetStep(), 0) << "only Last Tap brings feedback back";
    EXPECT_EQ(recordDisabled, 0);
}

TEST_F(TapRecorderTest, StartingClearsEveryTapAndIgnoresEarlyOrStrayPresses) {
    m.Block(4, multitap::kActivityOffset)->SetStep(1, kReasonUser, nullptr);
    m.Block(4, multitap::kTimeOffset)->SetValue(700.0f, kReasonUser, nullptr);
    recorder.LastTapPressed();
    EXPECT_EQ(Used(0), 0) << "Last Tap without a recording does nothing";
    CTapRecorder fresh(&m.shell, [this] { return now; });
    now += 1.0;
    fresh.RecordPressed();
    EXPECT_FALSE(fresh.IsRecording()) << "the guard also runs from the start";
    PressAt(now + 5.0);
    ASSERT_TRUE(recorder.IsRecording());
    EXPECT_EQ(Used(4), 0);
    EXPECT_FLOAT_EQ(Time(4), m.Block(4, multitap::kTimeOffset)->GetDefault());
    // Feedback switched by the user during a recording stays theirs.
    m.At(multitap::kFeedbackSwitch)->SetStep(1, kReasonUser, nullptr);
    recorder.FeedbackChanged();
    recorder.LastTapPressed();
    EXPECT_EQ(m.At(multitap::kFeedbackSwitch)->GetStep(), 1);
}

}  // namespace
