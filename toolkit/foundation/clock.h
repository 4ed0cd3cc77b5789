#pragma once
// The toolkit clock: microsecond and millisecond readings of the time since
// system start, readings relative to their first use, and a short busy wait.
// The elapsed readings, which the toolkit's timers run on, can follow a run
// loop's clock instead: the host that pulses the toolkit makes them follow
// its loop, so that a loop whose time a test moves by hand makes every
// toolkit timing exact.

#include <cstdint>

namespace platform::foundation {
class RunLoop;
}

class GTimer {
public:
    static GTimer* Get();

    static uint64_t GetMicroseconds();
    // High word of the microsecond count times 4294967 plus the low word / 1000.
    static uint32_t GetMilliseconds();
    static uint32_t MillisecondsFrom(uint64_t microseconds);
    // The millisecond reading from the system's coarse clock: a few times
    // cheaper, behind the exact reading by up to the coarse clock's step
    // (a few milliseconds) and never ahead of it. For time stamps taken
    // very often and compared over seconds.
    static uint32_t GetCoarseMilliseconds();
    // A reading for timing short spans, a few times cheaper than the
    // microsecond clock: the processor's time stamp counter where it runs
    // at a constant rate, else the microsecond clock. Only the difference
    // of two readings means anything; SpanMicroseconds turns it into
    // microseconds, at the cost of two clock readings.
    static uint64_t GetSpanStamp();
    static uint64_t SpanMicroseconds(uint64_t stamps);
    uint64_t GetElapsedMicroseconds();
    uint32_t GetElapsedMilliseconds();
    // Spins on the system clock for more than the milliseconds; answers the
    // elapsed reading then.
    uint32_t Wait(uint32_t milliseconds);

    // The elapsed readings become the loop's time (null: the system clock
    // again). The loop must outlive its use here.
    static void FollowRunLoop(const platform::foundation::RunLoop* loop);
    static const platform::foundation::RunLoop* FollowedRunLoop();
};

// The time stamps of the load meters (MacTicksNuBus, MacDeltaNuBus) are the
// platform's: platform/threads/clock.h.
