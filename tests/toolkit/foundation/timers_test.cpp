#include <gtest/gtest.h>

#include "platform/threads/clock.h"

#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/main.h"
#include "toolkit/foundation/timers.h"

namespace {

class CountingTimer : public GTimerMixin {
public:
    using GTimerMixin::GTimerMixin;
    void OnTimer() override { ++fired; }
    int fired = 0;
};

class RecordingIdler : public GIdlerMixin {
public:
    using GIdlerMixin::GIdlerMixin;
    void OnIdle(const GPulseRecord& record) override { ticks.push_back(record.tick); }
    void OnSignalA() override { ++signals; }
    std::vector<uint32_t> ticks;
    int signals = 0;
};

TEST(Timers, FireWhenTheIntervalHasPassed) {
    CountingTimer timer(10000, true);
    timer.SetLastFiredForTesting(0);
    GTimerMixin::FireAll(9999);
    EXPECT_EQ(timer.fired, 0);
    GTimerMixin::FireAll(10000);
    EXPECT_EQ(timer.fired, 1);
    EXPECT_EQ(timer.LastFired(), 10000u);
    EXPECT_EQ(timer.Counter(), 2u);
    // The signed difference survives the clock wrapping.
    timer.SetLastFiredForTesting(0xFFFFFF00u);
    GTimerMixin::FireAll(0xFFFFFF00u + 10000u);
    EXPECT_EQ(timer.fired, 2);
}

TEST(Timers, StoppedTimersStayListedButNeverFire) {
    const int before = GTimerMixin::Count();
    {
        CountingTimer idle(0, false);
        EXPECT_EQ(GTimerMixin::Count(), before + 1);
        EXPECT_EQ(idle.Counter(), 0u);
        GTimerMixin::FireAll(123456);
        EXPECT_EQ(idle.fired, 0);
        idle.Start();
        GTimerMixin::FireAll(idle.LastFired());
        EXPECT_EQ(idle.fired, 1);
        idle.Stop();
        EXPECT_EQ(idle.Counter(), 0u);
    }
    EXPECT_EQ(GTimerMixin::Count(), before);
}

TEST(Idlers, PulseSkipsDisabledAndRaisesTheTickTwice) {
    RecordingIdler on(true), off(false);
    GPulseRecord record;
    record.tick = 5;
    GIdlerMixin::PulseAll(record);
    GIdlerMixin::SignalAllA();
    ASSERT_EQ(on.ticks.size(), 1u);
    EXPECT_EQ(on.ticks[0], 7u);
    EXPECT_EQ(on.signals, 1);
    EXPECT_TRUE(off.ticks.empty());
    EXPECT_EQ(off.signals, 0);
    off.Enable();
    GPulse();  // the toolkit pulse reaches idlers too
    EXPECT_EQ(off.ticks.size(), 1u);
}

TEST(Idlers, AnIdlerThatRemovesItselfDoesNotHideTheNext) {
    struct SelfRemoving : GIdlerMixin {
        SelfRemoving() : GIdlerMixin(true) {}
        void OnIdle(const GPulseRecord&) override { delete this; }
    };
    new SelfRemoving;
    RecordingIdler after(true);
    GIdlerMixin::PulseAll(GPulseRecord{});
    EXPECT_EQ(after.ticks.size(), 1u);
}

TEST(Clock, ReadingsAdvance) {
    GTimer* clock = GTimer::Get();
    ASSERT_NE(clock, nullptr);
    const uint32_t a = clock->GetElapsedMilliseconds();
    const uint32_t waited = clock->Wait(0);
    EXPECT_GT(waited, a);
    EXPECT_GE(clock->GetElapsedMilliseconds(), waited);
    // High word times 4294967 plus the low word over 1000.
    EXPECT_EQ(GTimer::MillisecondsFrom((uint64_t{3} << 32) | 5000u), 3u * 4294967u + 5u);
    EXPECT_FLOAT_EQ(MacDeltaNuBus(3000000, 1000000), 2.0f);
    EXPECT_FLOAT_EQ(MacDeltaNuBus(1000000, 3000000), -2.0f);
}

}  // namespace
