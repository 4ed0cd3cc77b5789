#include "dsp/dynamics_kernels.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dsp {

namespace {

#if defined(__SSE2__)

__m128 Magnitude(__m128 x) { return _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff))); }

// MAXPS answers its second operand unless the first is greater, so a NaN in
// `value` leaves `peak`, as std::max(peak, value) does.
__m128 KeepLarger(__m128 value, __m128 peak) { return _mm_max_ps(value, peak); }

float LargestLane(__m128 peak) {
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, peak);
    return std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
}

#endif

}  // namespace

float PeakMagnitude(const float* x, long n) {
    long j = 0;
    float peak = 0.0f;
#if defined(__SSE2__)
    __m128 peaks = _mm_setzero_ps();
    for (; j + 4 <= n; j += 4) peaks = KeepLarger(Magnitude(_mm_loadu_ps(x + j)), peaks);
    peak = LargestLane(peaks);
#endif
    for (; j < n; ++j) peak = std::max(peak, std::fabs(x[j]));
    return peak;
}

float ScaleWithPeak(const float* x, float gain, float* out, long n) {
    long j = 0;
    float peak = 0.0f;
#if defined(__SSE2__)
    const __m128 g = _mm_set1_ps(gain);
    __m128 peaks = _mm_setzero_ps();
    for (; j + 4 <= n; j += 4) {
        const __m128 y = _mm_mul_ps(_mm_loadu_ps(x + j), g);
        _mm_storeu_ps(out + j, y);
        peaks = KeepLarger(Magnitude(y), peaks);
    }
    peak = LargestLane(peaks);
#endif
    for (; j < n; ++j) {
        out[j] = x[j] * gain;
        peak = std::max(peak, std::fabs(out[j]));
    }
    return peak;
}

void MaxMagnitude(const float* x, float* acc, long n) {
    long j = 0;
#if defined(__SSE2__)
    for (; j + 4 <= n; j += 4)
        _mm_storeu_ps(acc + j, KeepLarger(Magnitude(_mm_loadu_ps(x + j)), Magnitude(_mm_loadu_ps(acc + j))));
#endif
    for (; j < n; ++j) acc[j] = std::max(std::fabs(acc[j]), std::fabs(x[j]));
}

float ClearNonFiniteWithPeak(float* y, long n) {
    long j = 0;
    float peak = 0.0f;
#if defined(__SSE2__)
    // A float is finite when its magnitude bits are below those of infinity.
    const __m128i infinity = _mm_set1_epi32(0x7f800000);
    __m128 peaks = _mm_setzero_ps();
    for (; j + 4 <= n; j += 4) {
        const __m128 v = _mm_loadu_ps(y + j);
        const __m128 finite = _mm_castsi128_ps(_mm_cmplt_epi32(_mm_castps_si128(Magnitude(v)), infinity));
        const __m128 kept = _mm_and_ps(v, finite);
        _mm_storeu_ps(y + j, kept);
        peaks = KeepLarger(Magnitude(kept), peaks);
    }
    peak = LargestLane(peaks);
#endif
    for (; j < n; ++j) {
        if (!std::isfinite(y[j])) y[j] = 0.0f;
        peak = std::max(peak, std::fabs(y[j]));
    }
    return peak;
}

}  // namespace dsp
