// The overview timer fires once, a quarter second after its last start, on
// a toolkit clock that the test steps by hand.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/foundation/run_loop.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/shape-graph/core/timer_overview.h"

namespace {

struct SteppedClock {
    platform::foundation::ManualRunLoop loop;
    SteppedClock() {
        loop.advance(std::chrono::milliseconds(10000));
        GTimer::FollowRunLoop(&loop);
    }
    ~SteppedClock() { GTimer::FollowRunLoop(nullptr); }
    void Advance(int ms) {
        loop.advance(std::chrono::milliseconds(ms));
        GTimerMixin::FireAll();
    }
};

struct CountingTimer : ZUZTimerOverview {
    int calls = 0;
    bool OnTimerOverview() override {
        ++calls;
        return true;
    }
};

TEST(ShapeGraphOverviewTimer, TwoStartsGiveOneCallAfterTheSecond) {
    SteppedClock clock;
    CountingTimer timer;
    timer.Start();
    clock.Advance(100);
    timer.Start();
    clock.Advance(249);
    EXPECT_EQ(timer.calls, 0);
    clock.Advance(1);
    EXPECT_EQ(timer.calls, 1);
    EXPECT_FALSE(timer.IsRunning());
    clock.Advance(1000);
    EXPECT_EQ(timer.calls, 1) << "one call per start";
}

TEST(ShapeGraphOverviewTimer, ADestroyedTimerIsNeverCalled) {
    SteppedClock clock;
    auto timer = std::make_unique<CountingTimer>();
    timer->Start();
    const int before = GTimerMixin::Count();
    timer.reset();
    EXPECT_EQ(GTimerMixin::Count(), before - 1);
    clock.Advance(500);  // would reach freed memory under the sanitiser if still listed
}

}  // namespace
