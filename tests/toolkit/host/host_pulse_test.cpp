// The toolkit on the hosted editors' shared pulse: its timers and idlers
// run once a pulse however many editors are open, and its clock reads the
// pulse's loop, so a loop moved by hand makes their timing exact.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/appkit/toolkit_pulse.h"
#include "platform/foundation/run_loop.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/timers.h"
#include "toolkit/host/host_pulse.h"

namespace {

using std::chrono::milliseconds;

struct Editor : platform::appkit::ToolkitPulseTarget {
    int pulses = 0;
    void pulse() override { ++pulses; }
};

class StampingTimer : public GTimerMixin {
public:
    StampingTimer(int32_t interval) : GTimerMixin(interval, true) {}
    void OnTimer() override { fired.push_back(GTimer::Get()->GetElapsedMilliseconds()); }
    std::vector<uint32_t> fired;
};

class CountingIdler : public GIdlerMixin {
public:
    CountingIdler() : GIdlerMixin(true) {}
    void OnIdle(const GPulseRecord&) override { ++idles; }
    int idles = 0;
};

class HostPulseTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.advance(milliseconds(5000));  // any start: only differences count
        GInstallHostPulse(&loop);
    }
    void TearDown() override {
        platform::appkit::ToolkitPulse::shared().remove(&first);
        platform::appkit::ToolkitPulse::shared().remove(&second);
        GRemoveHostPulse();
    }
    platform::foundation::ManualRunLoop loop;
    Editor first, second;
};

TEST_F(HostPulseTest, TheToolkitClockIsTheLoops) {
    EXPECT_EQ(GTimer::Get()->GetElapsedMilliseconds(), 5000u);
    EXPECT_EQ(GTimer::Get()->GetElapsedMicroseconds(), 5000000u);
    loop.advance(milliseconds(7));
    EXPECT_EQ(GTimer::Get()->GetElapsedMilliseconds(), 5007u);
    GRemoveHostPulse();
    EXPECT_EQ(GTimer::FollowedRunLoop(), nullptr);
    GInstallHostPulse(&loop);
}

TEST_F(HostPulseTest, ToolkitTimersFireOnTheFirstPulseTheirIntervalAllows) {
    StampingTimer timer(100);  // stamped at 5000
    platform::appkit::ToolkitPulse::shared().add(&first);
    loop.advance(milliseconds(1000));
    // Pulses fall at 5000 + round(n * 1000 / 30); the timer fires at the
    // first pulse at least 100 ms after it last fired.
    std::vector<uint32_t> expected;
    uint32_t last = 5000;
    for (int n = 1; n <= 30; ++n) {
        const uint32_t at = 5000 + uint32_t((n * 1000 + 15) / 30);
        if (at - last >= 100) {
            expected.push_back(at);
            last = at;
        }
    }
    EXPECT_EQ(timer.fired, expected);
    EXPECT_EQ(expected.front(), 5100u);
}

TEST_F(HostPulseTest, TwoOpenEditorsShareOnePulseOfTheToolkit) {
    CountingIdler idler;
    platform::appkit::ToolkitPulse::shared().add(&first);
    platform::appkit::ToolkitPulse::shared().add(&second);
    loop.advance(milliseconds(1000));
    EXPECT_EQ(idler.idles, 30);
    EXPECT_EQ(first.pulses, 30);
    EXPECT_EQ(second.pulses, 30);
}

}  // namespace
