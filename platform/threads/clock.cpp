#include "platform/threads/clock.h"

#include <time.h>

namespace platform::threads {

std::uint64_t monotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

}  // namespace platform::threads

void MacTicksNuBus(std::uint64_t& value) { value = platform::threads::monotonicMicroseconds(); }
