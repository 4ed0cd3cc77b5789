#pragma once
// The toolkit clock: microsecond and millisecond readings of the time since
// system start, readings relative to their first use, and a short busy wait.

#include <cstdint>

class GTimer {
public:
    static GTimer* Get();

    static uint64_t GetMicroseconds();
    // High word of the microsecond count times 4294967 plus the low word / 1000.
    static uint32_t GetMilliseconds();
    static uint32_t MillisecondsFrom(uint64_t microseconds);
    uint64_t GetElapsedMicroseconds();
    uint32_t GetElapsedMilliseconds();
    // Spins until the elapsed reading passes start + milliseconds.
    uint32_t Wait(uint32_t milliseconds);
};

// The time stamps of the load meters (MacTicksNuBus, MacDeltaNuBus) are the
// platform's: platform/threads/clock.h.
