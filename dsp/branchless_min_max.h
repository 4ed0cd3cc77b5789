#pragma once
// std::min and std::max for floats, with their exact results (NaN
// included), that compile to the processor's min/max instructions. The
// compiler may turn std::min/std::max into compare-and-jump, which costs a
// misprediction on every noisy sample near a clipping point.

#include <algorithm>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// (b < a) ? b : a, like std::min(a, b).
inline float MinOf(float a, float b) {
#if defined(__SSE2__)
    // minss answers its first operand when it is the smaller, else its second.
    return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(b), _mm_set_ss(a)));
#else
    return std::min(a, b);
#endif
}

// (a < b) ? b : a, like std::max(a, b).
inline float MaxOf(float a, float b) {
#if defined(__SSE2__)
    // maxss answers its first operand when it is the larger, else its second.
    return _mm_cvtss_f32(_mm_max_ss(_mm_set_ss(b), _mm_set_ss(a)));
#else
    return std::max(a, b);
#endif
}

#if defined(__SSE2__)
// The same two, lane by lane.
inline __m128 MinOf(__m128 a, __m128 b) { return _mm_min_ps(b, a); }
inline __m128 MaxOf(__m128 a, __m128 b) { return _mm_max_ps(b, a); }
#endif
