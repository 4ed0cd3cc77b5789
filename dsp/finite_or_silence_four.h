#pragma once
// FiniteOrSilence for four samples at once on the vector unit: a sample
// that is not finite becomes +0, as the one-sample form makes it, so that
// vector and per-sample paths store the same bits.

#if defined(__SSE2__)
#include <emmintrin.h>

#include <limits>

inline __m128 FiniteOrSilenceFour(const float* at) {
    const __m128 x = _mm_loadu_ps(at);
    const __m128 size = _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
    // Not a number and the infinities all fail the comparison.
    const __m128 finite = _mm_cmple_ps(size, _mm_set1_ps(std::numeric_limits<float>::max()));
    return _mm_and_ps(finite, x);
}
#endif
