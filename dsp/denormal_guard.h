#pragma once
// Flushes denormal floats to zero for the lifetime of the guard, on the
// calling thread only, and restores the previous mode afterwards. Recursive
// filters that decay towards silence otherwise slow down by orders of
// magnitude once their state becomes denormal.

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

class CDenormalGuard {
public:
    CDenormalGuard() {
#if defined(__SSE__) || defined(__x86_64__)
        saved_ = _mm_getcsr();
        // Flush-to-zero (bit 15) and denormals-are-zero (bit 6).
        _mm_setcsr(saved_ | 0x8040u);
#endif
    }
    ~CDenormalGuard() {
#if defined(__SSE__) || defined(__x86_64__)
        _mm_setcsr(saved_);
#endif
    }
    CDenormalGuard(const CDenormalGuard&) = delete;
    CDenormalGuard& operator=(const CDenormalGuard&) = delete;

private:
    unsigned int saved_ = 0;
};
