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

float MacDeltaNuBus(std::uint64_t later, std::uint64_t earlier) {
  const auto delta = static_cast<std::int32_t>(static_cast<std::uint32_t>(later - earlier));
  return static_cast<float>(delta) / 1000000.0f;
}
