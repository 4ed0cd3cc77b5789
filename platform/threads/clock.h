#pragma once

#include <cstdint>

namespace platform::threads {

// Microseconds on a clock that only moves forward (not the wall clock),
// counted from an arbitrary start that stays fixed while the process runs.
std::uint64_t monotonicMicroseconds();

}  // namespace platform::threads

// The engine's time stamp: stores the monotonic microsecond clock in value.
// Never fails.
void MacTicksNuBus(std::uint64_t& value);
