// The hosted editors' shared pulse on a run loop that the test moves by
// hand: exact thirtieths of a second, one toolkit step per pulse however
// many editors are open, editors in the order they opened.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <cmath>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_pulse.h"
#include "platform/foundation/run_loop.h"

namespace {

using platform::appkit::ToolkitPulse;
using platform::appkit::ToolkitPulseTarget;
using platform::foundation::ManualRunLoop;
using std::chrono::milliseconds;

struct Log {
  ManualRunLoop* loop = nullptr;
  std::vector<std::string> calls;
  std::vector<long long> times;
};

class Editor : public ToolkitPulseTarget {
 public:
  Editor(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  void pulse() override {
    log_.calls.push_back(name_);
    if (onPulse) onPulse();
  }
  std::function<void()> onPulse;

 private:
  Log& log_;
  std::string name_;
};

class PulseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.loop = &loop;
    pulse().setRunLoop(&loop);
    pulse().setToolkitStep([this] {
      log.calls.push_back("toolkit");
      log.times.push_back(loop.now().count());
    });
  }
  void TearDown() override {
    pulse().remove(&a);
    pulse().remove(&b);
    pulse().setToolkitStep(nullptr);
    pulse().setRunLoop(nullptr);
  }
  static ToolkitPulse& pulse() { return ToolkitPulse::shared(); }

  ManualRunLoop loop;
  Log log;
  Editor a{log, "a"}, b{log, "b"};
};

TEST_F(PulseTest, ThirtyPulsesASecondAtExactThirtieths) {
  pulse().add(&a);
  loop.advance(milliseconds(1000));
  ASSERT_EQ(log.times.size(), 30u);
  for (size_t i = 0; i < log.times.size(); ++i)
    EXPECT_EQ(log.times[i], std::lround((i + 1) * 1000.0 / 30.0)) << "pulse " << i + 1;
  loop.advance(milliseconds(1000));
  EXPECT_EQ(log.times.size(), 60u);
  EXPECT_EQ(log.times.back(), 2000);
}

TEST_F(PulseTest, OneToolkitStepPerPulseThenEveryEditorInOpeningOrder) {
  pulse().add(&b);
  pulse().add(&a);
  pulse().add(&b);  // a second add changes nothing
  EXPECT_EQ(pulse().targetCount(), 2u);
  loop.advance(milliseconds(67));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"toolkit", "b", "a", "toolkit", "b", "a"}));
}

TEST_F(PulseTest, RunsOnlyWhileAnEditorIsOpen) {
  EXPECT_FALSE(pulse().isRunning());
  loop.advance(milliseconds(500));
  EXPECT_TRUE(log.calls.empty());
  pulse().add(&a);
  EXPECT_TRUE(pulse().isRunning());
  pulse().remove(&a);
  EXPECT_FALSE(pulse().isRunning());
  EXPECT_EQ(loop.scheduledTimerCount(), 0u);
  loop.advance(milliseconds(500));
  EXPECT_TRUE(log.calls.empty());
  // Started again, it counts its thirtieths from the new start.
  pulse().add(&a);
  loop.advance(milliseconds(34));
  EXPECT_EQ(log.times, (std::vector<long long>{1033}));
}

TEST_F(PulseTest, AnEditorClosedDuringAPulseIsNotPulsed) {
  pulse().add(&a);
  pulse().add(&b);
  a.onPulse = [this] { pulse().remove(&b); };
  loop.advance(milliseconds(33));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"toolkit", "a"}));
  // The last editor closing itself stops the pulse.
  a.onPulse = [this] { pulse().remove(&a); };
  loop.advance(milliseconds(1000));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"toolkit", "a", "toolkit", "a"}));
  EXPECT_FALSE(pulse().isRunning());
}

TEST_F(PulseTest, ARunningPulseMovesToANewLoop) {
  pulse().add(&a);
  ManualRunLoop other;
  pulse().setRunLoop(&other);
  EXPECT_EQ(loop.scheduledTimerCount(), 0u);
  other.advance(milliseconds(100));
  EXPECT_EQ(log.times.size(), 3u);  // the step reads the first loop's clock: only the count matters here
  pulse().setRunLoop(&loop);
}

}  // namespace
