#include "platform/threads/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using platform::threads::monotonicMicroseconds;

TEST(Clock, CountsMicrosecondsAndNeverGoesBack) {
  std::uint64_t ticks = 0;
  MacTicksNuBus(ticks);
  const auto steadyStart = std::chrono::steady_clock::now();
  std::uint64_t previous = ticks;
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t now = monotonicMicroseconds();
    ASSERT_GE(now, previous);
    previous = now;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::uint64_t later = 0;
  MacTicksNuBus(later);
  const auto steadyMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - steadyStart)
                                .count();
  // Both clocks measured the same interval, which holds the 20 ms sleep.
  EXPECT_GE(later - ticks, 20000u);
  EXPECT_LE(later - ticks, static_cast<std::uint64_t>(steadyMicros) + 1000u);
}
