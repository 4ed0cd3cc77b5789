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

// The microsecond counter for the engine's load meters.
void MacTicksNuBus(uint64_t& reading);
// a - b of the low 32 bits as signed microseconds, in seconds.
float MacDeltaNuBus(uint64_t a, uint64_t b);
