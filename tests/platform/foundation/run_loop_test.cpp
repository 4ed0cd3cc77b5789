#include "platform/foundation/run_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform::foundation;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

struct Firing {
  std::string timer;
  long long atMs;
  friend bool operator==(const Firing&, const Firing&) = default;
};
std::ostream& operator<<(std::ostream& out, const Firing& f) { return out << f.timer << "@" << f.atMs; }

TEST(ManualRunLoop, FiresDueTimersInOrderOfTime) {
  ManualRunLoop loop;
  std::vector<Firing> fired;
  auto note = [&](std::string name) { return [&, name] { fired.push_back({name, loop.now().count()}); }; };
  loop.scheduleRepeating(100ms, note("every100"));
  loop.scheduleOnce(250ms, note("once250"));
  loop.scheduleOnce(200ms, note("once200"));  // due with every100's second firing, created later

  EXPECT_EQ(loop.advance(99ms), 0u);
  EXPECT_EQ(loop.advance(201ms), 5u);
  EXPECT_EQ(loop.now(), 300ms);
  EXPECT_EQ(fired, (std::vector<Firing>{
                       {"every100", 100}, {"every100", 200}, {"once200", 200}, {"once250", 250}, {"every100", 300}}));
  EXPECT_EQ(loop.scheduledTimerCount(), 1u);
}

TEST(ManualRunLoop, CancelledTimersNeverFire) {
  ManualRunLoop loop;
  int once = 0, repeating = 0;
  const TimerId oneShot = loop.scheduleOnce(50ms, [&] { ++once; });
  TimerId self = kNoTimer;
  self = loop.scheduleRepeating(10ms, [&] {
    if (++repeating == 3) loop.cancelTimer(self);
  });
  loop.cancelTimer(oneShot);
  loop.cancelTimer(9999);  // unknown: nothing happens
  EXPECT_FALSE(loop.isScheduled(oneShot));
  loop.advance(1000ms);
  EXPECT_EQ(once, 0);
  EXPECT_EQ(repeating, 3);
  EXPECT_EQ(loop.scheduledTimerCount(), 0u);
}

TEST(ManualRunLoop, TimersScheduledByACallbackFireWhenDueWithinTheSameAdvance) {
  ManualRunLoop loop;
  std::vector<Firing> fired;
  loop.scheduleOnce(10ms, [&] {
    fired.push_back({"first", loop.now().count()});
    loop.scheduleOnce(0ms, [&] { fired.push_back({"soon", loop.now().count()}); });
    loop.scheduleOnce(30ms, [&] { fired.push_back({"later", loop.now().count()}); });
    loop.scheduleOnce(100ms, [&] { fired.push_back({"next advance", loop.now().count()}); });
  });
  loop.advance(50ms);
  EXPECT_EQ(fired, (std::vector<Firing>{{"first", 10}, {"soon", 10}, {"later", 40}}));
  loop.advance(60ms);
  EXPECT_EQ(fired.back(), (Firing{"next advance", 110}));
}

TEST(ManualRunLoop, RefusesWhatCannotBeScheduled) {
  ManualRunLoop loop;
  EXPECT_EQ(loop.scheduleRepeating(0ms, [] {}), kNoTimer);
  EXPECT_EQ(loop.scheduleRepeating(-5ms, [] {}), kNoTimer);
  EXPECT_EQ(loop.scheduleOnce(10ms, nullptr), kNoTimer);
  int fired = 0;
  loop.scheduleOnce(-20ms, [&] { ++fired; });  // a past delay is due now
  EXPECT_EQ(loop.runDueTimers(), 1u);
  EXPECT_EQ(loop.now(), 0ms);
  EXPECT_EQ(fired, 1);
}

TEST(MainRunLoop, CanBeReplacedAndRestored) {
  RunLoop& builtIn = mainRunLoop();
  ManualRunLoop mine;
  setMainRunLoop(&mine);
  EXPECT_EQ(&mainRunLoop(), &mine);
  setMainRunLoop(nullptr);
  EXPECT_EQ(&mainRunLoop(), &builtIn);
}

}  // namespace
