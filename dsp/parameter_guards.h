#pragma once
// Guards the DSP objects share at their edges: parameter setters bring every
// value into its range and report whether any had to be moved; NaN counts as
// out of range and becomes the minimum, so nothing undefined reaches a loop.
// Samples that are not finite enter the lines as silence, and delay lines
// are sized in powers of two so their indexes wrap with a mask.

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// Brings value into [low, high]; sets `clamped` when it had to.
inline float ClampInto(float value, float low, float high, bool& clamped) {
    if (value >= low && value <= high) return value;
    clamped = true;
    return value > high ? high : low;  // NaN: the minimum
}

// A value without a range must still be a number: anything not finite
// becomes 0 and sets `clamped`.
inline float FiniteInto(float value, bool& clamped) {
    if (std::isfinite(value)) return value;
    clamped = true;
    return 0.0f;
}

// The same, for setters that clamp many values and report once.
class TClampReport {
public:
    float operator()(float value, float minimum, float maximum) { return ClampInto(value, minimum, maximum, clamped_); }
    bool Any() const { return clamped_; }

private:
    bool clamped_ = false;
};

// Input as a delay line may store it: anything not finite is silence.
inline float FiniteOrSilence(float x) { return std::isfinite(x) ? x : 0.0f; }

// Input as an analyser measures it: anything not finite is silence, and a
// sample beyond +-limit is held there, so that no filter state overflows.
inline float FiniteWithin(float x, float limit) {
    if (!std::isfinite(x)) return 0.0f;
    return x > limit ? limit : (x < -limit ? -limit : x);
}

// FiniteWithin over a block, four samples at a time: in = out is allowed.
inline void FiniteWithin(const float* in, float* out, long count, float limit) {
    long i = 0;
#if defined(__SSE2__)
    const __m128 high = _mm_set1_ps(limit), low = _mm_set1_ps(-limit), zero = _mm_setzero_ps();
    for (; i + 4 <= count; i += 4) {
        const __m128 x = _mm_loadu_ps(in + i);
        // x - x is 0 for every finite x and NaN for infinities and NaN.
        const __m128 finite = _mm_cmpeq_ps(_mm_sub_ps(x, x), zero);
        _mm_storeu_ps(out + i, _mm_and_ps(finite, _mm_min_ps(_mm_max_ps(x, low), high)));
    }
#endif
    for (; i < count; ++i) out[i] = FiniteWithin(in[i], limit);
}

// The smallest power of two not below n; 1 for n <= 0.
inline int32_t PowerOfTwoAtLeast(long n) {
    int32_t length = 1;
    while (length < n) length <<= 1;
    return length;
}
