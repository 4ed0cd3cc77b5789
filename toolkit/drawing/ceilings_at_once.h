#pragma once
// The ceilings of four floats, exactly GCeilToLong's and std::ceil's, for
// the drawing code's own files: every value whose size is below 2^31
// truncates to the same whole in 32 bits as in a long, and that whole
// converts back to the same float. A floor is the negated ceiling of the
// negated value.

#if defined(__SSE2__)
#include <emmintrin.h>

// False, with nothing written, where a value is 2^31 or more in size or
// not a number: the caller then takes its scalar roundings.
inline bool GCeilingsAtOnce(__m128 values, __m128i& ceilings) {
    const __m128 size = _mm_andnot_ps(_mm_set1_ps(-0.0f), values);
    if (_mm_movemask_ps(_mm_cmplt_ps(size, _mm_set1_ps(0x1p31f))) != 0xF) return false;
    const __m128i whole = _mm_cvttps_epi32(values);
    // All ones (minus one) where the truncation fell below the value.
    const __m128i below = _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(whole), values));
    ceilings = _mm_sub_epi32(whole, below);
    return true;
}
#endif
