#include "toolkit/foundation/clock.h"

#include <time.h>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include <atomic>
#include <chrono>
#include <memory>
#include <new>

#include "platform/foundation/run_loop.h"

namespace {

std::unique_ptr<GTimer> gTimer;
const platform::foundation::RunLoop* gFollowed = nullptr;

uint64_t FollowedMilliseconds() { return static_cast<uint64_t>(gFollowed->now().count()); }

}  // namespace

GTimer* GTimer::Get() {
    if (!gTimer) gTimer.reset(new (std::nothrow) GTimer);
    return gTimer.get();
}

uint64_t GTimer::GetMicroseconds() {
    timespec now{};
    // Time since boot, suspend included, like the counter the toolkit was built on.
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

uint32_t GTimer::MillisecondsFrom(uint64_t microseconds) {
    const uint32_t high = static_cast<uint32_t>(microseconds >> 32);
    const uint32_t low = static_cast<uint32_t>(microseconds);
    return high * 4294967u + low / 1000u;
}

uint32_t GTimer::GetMilliseconds() { return MillisecondsFrom(GetMicroseconds()); }

namespace {

uint64_t Microseconds(const timespec& t) {
    return static_cast<uint64_t>(t.tv_sec) * 1000000u + static_cast<uint64_t>(t.tv_nsec) / 1000u;
}

// The coarse clock runs on the time since start without the time asleep:
// what the system slept, the gap to the exact clock, is read again once a
// second of the coarse clock, so that a stamp after waking lags by a
// second at most.
std::atomic<int64_t> gCoarseSecond{-1};
std::atomic<uint64_t> gSleptMicroseconds{0};

}  // namespace

uint32_t GTimer::GetCoarseMilliseconds() {
#if defined(CLOCK_MONOTONIC_COARSE)
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) return GetMilliseconds();
    if (gCoarseSecond.load(std::memory_order_relaxed) != now.tv_sec) {
        // The exact clock first: read after it, the clock without the
        // sleep can only make the gap smaller, and the stamps stay behind.
        timespec boot{}, awake{};
        clock_gettime(CLOCK_BOOTTIME, &boot);
        clock_gettime(CLOCK_MONOTONIC, &awake);
        const uint64_t slept = Microseconds(boot) > Microseconds(awake) ? Microseconds(boot) - Microseconds(awake) : 0;
        gSleptMicroseconds.store(slept, std::memory_order_relaxed);
        gCoarseSecond.store(now.tv_sec, std::memory_order_relaxed);
    }
    return MillisecondsFrom(Microseconds(now) + gSleptMicroseconds.load(std::memory_order_relaxed));
#else
    return GetMilliseconds();
#endif
}

namespace {

#if defined(__x86_64__) || defined(__i386__)
// The counter and the microsecond clock read together once, from which the
// counter's rate is measured whenever a span is converted.
struct SpanBase {
    uint64_t stamp;
    uint64_t microseconds;
};

const SpanBase& Base() {
    static const SpanBase base{__rdtsc(), GTimer::GetMicroseconds()};
    return base;
}
#endif

}  // namespace

uint64_t GTimer::GetSpanStamp() {
#if defined(__x86_64__) || defined(__i386__)
    Base();
    return __rdtsc();
#else
    return GetMicroseconds();
#endif
}

uint64_t GTimer::SpanMicroseconds(uint64_t stamps) {
#if defined(__x86_64__) || defined(__i386__)
    const SpanBase& base = Base();
    // A millisecond at least, so that the rate is known to a part in a
    // thousand; only the first conversion of a process can wait for it.
    constexpr uint64_t kLeastWindow = 1000;
    uint64_t elapsed = GetMicroseconds() - base.microseconds;
    while (elapsed < kLeastWindow) elapsed = GetMicroseconds() - base.microseconds;
    const uint64_t counted = __rdtsc() - base.stamp;
    if (counted == 0) return 0;
    return static_cast<uint64_t>(static_cast<long double>(stamps) * static_cast<long double>(elapsed) /
                                 static_cast<long double>(counted));
#else
    return stamps;
#endif
}

void GTimer::FollowRunLoop(const platform::foundation::RunLoop* loop) { gFollowed = loop; }

const platform::foundation::RunLoop* GTimer::FollowedRunLoop() { return gFollowed; }

uint64_t GTimer::GetElapsedMicroseconds() {
    if (gFollowed) return FollowedMilliseconds() * 1000u;
    Get();
    static const uint64_t start = GetMicroseconds();
    return GetMicroseconds() - start;
}

uint32_t GTimer::GetElapsedMilliseconds() {
    if (gFollowed) return static_cast<uint32_t>(FollowedMilliseconds());
    Get();
    static const uint32_t start = GetMilliseconds();
    return GetMilliseconds() - start;
}

uint32_t GTimer::Wait(uint32_t milliseconds) {
    // Always the system clock: a followed loop's time may stand still while
    // we spin.
    const uint32_t start = GetMilliseconds();
    while (GetMilliseconds() - start <= milliseconds) {
    }
    return GetElapsedMilliseconds();
}
