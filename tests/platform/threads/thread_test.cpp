#include "platform/threads/thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using platform::threads::Priority;
using platform::threads::StopToken;
using platform::threads::Thread;

namespace {

// A body that counts its turns until it is asked to stop.
Thread::Body countingBody(std::atomic<int>& turns, std::atomic<bool>& sawStop) {
  return [&turns, &sawStop](StopToken token) {
    while (!token.stopRequested()) {
      turns.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    sawStop = true;
  };
}

void waitForTurns(const std::atomic<int>& turns) {
  for (int i = 0; i < 5000 && turns.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

TEST(Thread, RunsUntilAskedToStopThenJoins) {
  std::atomic<int> turns{0};
  std::atomic<bool> sawStop{false};
  Thread thread;
  ASSERT_TRUE(thread.start(countingBody(turns, sawStop)));
  EXPECT_EQ(thread.grantedPriority(), Priority::normal);
  waitForTurns(turns);
  EXPECT_TRUE(thread.isRunning());
  thread.stop();
  EXPECT_TRUE(sawStop);
  EXPECT_FALSE(thread.isRunning());

  // The same object can run a body again once joined.
  sawStop = false;
  ASSERT_TRUE(thread.start(countingBody(turns, sawStop)));
  thread.stop();
  EXPECT_TRUE(sawStop);
}

TEST(Thread, SecondStartWhileRunningIsRefused) {
  std::atomic<int> turns{0};
  std::atomic<bool> sawStop{false};
  Thread thread;
  ASSERT_TRUE(thread.start(countingBody(turns, sawStop)));
  EXPECT_FALSE(thread.start([](StopToken) {}));
  EXPECT_FALSE(Thread().start(nullptr));
}

TEST(Thread, DestroyingARunningThreadStopsAndJoinsIt) {
  std::atomic<int> turns{0};
  std::atomic<bool> sawStop{false};
  {
    Thread thread;
    ASSERT_TRUE(thread.start(countingBody(turns, sawStop)));
    waitForTurns(turns);
  }
  EXPECT_TRUE(sawStop);
}

TEST(Thread, BodyThatReturnsByItselfIsJoinedCleanly) {
  std::atomic<bool> ran{false};
  Thread thread;
  ASSERT_TRUE(thread.start([&ran](StopToken) { ran = true; }));
  thread.join();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(thread.isRunning());
  thread.join();  // no effect the second time

  // A body that returned by itself does not block the next start.
  ran = false;
  ASSERT_TRUE(thread.start([&ran](StopToken) { ran = true; }));
  for (int i = 0; i < 5000 && thread.isRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(thread.start([](StopToken) {}));
  thread.join();
  EXPECT_TRUE(ran);
}

// Runs in a child process that cannot have real-time scheduling: its
// real-time limit is 0 and, when the tests run as root, it gives up root
// (and with it the capability that overrides the limit).
TEST(Thread, RefusedRealTimePriorityFallsBackQuietly) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit none{0, 0};
    if (::setrlimit(RLIMIT_RTPRIO, &none) != 0) ::_exit(10);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(11);
    std::atomic<bool> ran{false};
    Thread thread;
    if (!thread.start([&ran](StopToken) { ran = true; }, Priority::realTime, 80)) ::_exit(12);
    thread.join();
    if (!ran) ::_exit(13);
    ::_exit(thread.grantedPriority() == Priority::normal ? 0 : 14);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 rlimit, 11 setuid, 12 start, 13 body, 14 priority";
}
