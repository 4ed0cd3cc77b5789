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
// The difference of two time stamps in seconds: only their low 32 bits
// count, read as a signed number of microseconds, so a stamp that wrapped
// still gives a short difference.
float MacDeltaNuBus(std::uint64_t later, std::uint64_t earlier);
