// Timed transitions on the toolkit pulse, on a run loop whose clock only
// moves when the test moves it: every step's progress is worked out from
// the pulse times, and the record of the vector subtract's operand order
// from the system versions that swap them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/appkit/toolkit_pulse.h"
#include "platform/foundation/run_loop.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/shared_constants.h"
#include "toolkit/host/host_pulse.h"
#include "toolkit/views/core/idler_helper.h"

namespace {

using std::chrono::milliseconds;
namespace appkit = platform::appkit;

constexpr long kStart = 5000;  // any start: only differences count

struct OpenEditor : appkit::ToolkitPulseTarget {
    void pulse() override {}
};

class RecordingTransition : public GIdlerHelper {
public:
    std::vector<float> steps;
    int begins = 0, ends = 0;
    bool refuse = false;

protected:
    void OnStep() override { steps.push_back(GetProgress()); }
    bool OnBegin() override {
        ++begins;
        return !refuse;
    }
    void OnEnd() override { ++ends; }
};

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.advance(milliseconds(kStart));
        GInstallHostPulse(&loop);
        appkit::ToolkitPulse::shared().add(&editor);
    }
    void TearDown() override {
        appkit::ToolkitPulse::shared().remove(&editor);
        GRemoveHostPulse();
    }
    // The toolkit clock, in the milliseconds since the test's start.
    long Now() const { return static_cast<long>(GTimer::Get()->GetElapsedMilliseconds()) - kStart; }
    // The pulses fall at round(n * 1000 / 30) ms after the pulse started.
    static long PulseAt(long n) { return static_cast<long>(appkit::ToolkitPulse::offsetOfPulse(n).count()); }
    // What a transition of that length started at 0 steps through: one
    // step per pulse until the pulse after its end, which steps at 1 and
    // finishes.
    static std::vector<float> ExpectedSteps(long duration) {
        std::vector<float> expected;
        for (long n = 1;; ++n) {
            const long at = PulseAt(n);
            if (at > duration) {
                expected.push_back(1.0f);
                return expected;
            }
            expected.push_back(std::min(static_cast<float>(at) / static_cast<float>(duration), 1.0f));
        }
    }

    platform::foundation::ManualRunLoop loop;
    OpenEditor editor;
};

TEST_F(TransitionTest, ASecondLongTransitionStepsOnEveryPulseAndEndsWithAStepAtOne) {
    RecordingTransition transition;
    ASSERT_EQ(Now(), 0);
    transition.Start(1000, 42);
    EXPECT_TRUE(transition.IsRunning());
    loop.advance(milliseconds(2000));

    EXPECT_EQ(transition.steps, ExpectedSteps(1000));
    EXPECT_EQ(transition.steps.back(), 1.0f);
    EXPECT_EQ(transition.begins, 1);
    EXPECT_EQ(transition.ends, 1);
    EXPECT_FALSE(transition.IsRunning());
    // The timing returns to 0; the owner's word stays.
    EXPECT_EQ(transition.GetProgress(), 0.0f);
    EXPECT_EQ(transition.GetElapsed(), 0);
    EXPECT_EQ(transition.GetDuration(), 0);
    EXPECT_EQ(transition.GetSteps(), 0);
    EXPECT_EQ(transition.GetValue(), 42);
}

TEST_F(TransitionTest, ExtendingByHalfASecondMovesTheEndTo1500) {
    RecordingTransition transition;
    transition.Start(1000, 0);
    loop.advance(milliseconds(PulseAt(15)));  // 500 ms
    ASSERT_FLOAT_EQ(transition.steps.back(), 0.5f);
    transition.Extend(500);
    EXPECT_EQ(transition.GetDuration(), 1500);
    loop.advance(milliseconds(PulseAt(30) - PulseAt(15)));  // 1000 ms: a third of the way to go
    EXPECT_FLOAT_EQ(transition.steps.back(), 1000.0f / 1500.0f);
    EXPECT_EQ(transition.ends, 0);
    loop.advance(milliseconds(1000));

    const std::vector<float> expected = ExpectedSteps(1500);
    ASSERT_EQ(transition.steps.size(), expected.size());
    EXPECT_EQ(transition.ends, 1);
    // The last pulse that steps short of 1 is the last at or before 1500.
    EXPECT_EQ(PulseAt(static_cast<long>(expected.size()) - 1), 1500);
    EXPECT_EQ(transition.steps.back(), 1.0f);
}

TEST_F(TransitionTest, AStartWhileRunningIsIgnored) {
    RecordingTransition transition;
    transition.Start(1000, 1);
    loop.advance(milliseconds(100));
    transition.Start(50, 2);
    EXPECT_EQ(transition.begins, 1);
    EXPECT_EQ(transition.GetDuration(), 1000);
    EXPECT_EQ(transition.GetValue(), 1);
}

TEST_F(TransitionTest, ATransitionOfNoLengthStepsOnceAtOneWhenTheClockHasMoved) {
    RecordingTransition transition;
    transition.Start(0, 7);
    EXPECT_TRUE(transition.steps.empty());
    loop.advance(milliseconds(PulseAt(1)));
    EXPECT_EQ(transition.steps, std::vector<float>{1.0f});
    EXPECT_EQ(transition.ends, 1);
    EXPECT_FALSE(transition.IsRunning());
}

TEST_F(TransitionTest, WithoutAnimationAStartBeginsAndEndsAtOnceWithoutAStep) {
    RecordingTransition transition;
    transition.SetAnimated(false);
    transition.Start(1000, 3);
    EXPECT_EQ(transition.begins, 1);
    EXPECT_EQ(transition.ends, 1);
    EXPECT_TRUE(transition.steps.empty());
    EXPECT_FALSE(transition.IsRunning());
    loop.advance(milliseconds(2000));
    EXPECT_TRUE(transition.steps.empty());
    EXPECT_EQ(transition.GetValue(), 3);
}

TEST_F(TransitionTest, ARefusedBeginRunsNothing) {
    RecordingTransition transition;
    transition.refuse = true;
    transition.Start(1000, 0);
    EXPECT_FALSE(transition.IsRunning());
    loop.advance(milliseconds(2000));
    EXPECT_TRUE(transition.steps.empty());
    EXPECT_EQ(transition.ends, 0);
}

TEST_F(TransitionTest, AnEarlyFinishSkipsTheStepAtOne) {
    RecordingTransition transition;
    transition.Start(1000, 0);
    loop.advance(milliseconds(PulseAt(3)));
    transition.Finish();
    EXPECT_EQ(transition.steps.size(), 3u);
    EXPECT_LT(transition.steps.back(), 1.0f);
    EXPECT_EQ(transition.ends, 1);
    // A finish with nothing running gives no stray step or end.
    transition.Finish();
    EXPECT_EQ(transition.steps.size(), 3u);
    EXPECT_EQ(transition.ends, 1);
}

TEST_F(TransitionTest, AStepCanStartTheNextTransitionFromTheEndHook) {
    struct Repeating : RecordingTransition {
        int rounds = 0;
        void OnEnd() override {
            RecordingTransition::OnEnd();
            if (++rounds < 3) Start(100, 0);
        }
    } transition;
    transition.Start(100, 0);
    loop.advance(milliseconds(1000));
    EXPECT_EQ(transition.ends, 3);
    EXPECT_EQ(transition.begins, 3);
    EXPECT_FALSE(transition.IsRunning());
}

// The vector subtract takes its operands in the order given only on the
// two system versions that swap them; the other two flags are never set.
TEST(SystemVersionRecord, OnlyTheTwoSwappingVersionsSetTheMiddleFlag) {
    struct Case {
        int32_t version;
        uint8_t middle;
    };
    const Case cases[] = {{0x1027, 1}, {0x1030, 1}, {0x1031, 0}, {0x1026, 0}, {0x1040, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        const std::array<uint8_t, 3> flags = GVectorSubtractOrderFor(c.version);
        EXPECT_EQ(flags[0], 0);
        EXPECT_EQ(flags[1], c.middle);
        EXPECT_EQ(flags[2], 0);
    }
}

}  // namespace
