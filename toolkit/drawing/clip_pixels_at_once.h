#pragma once
// GClipPixels with the four ceilings taken in one vector step. A meter tick
// turns the clip of every meter it draws straight into whole pixels, and
// four scalar ceilings, each with its own range check, cost as much as
// placing a level. Every edge whose size is below 2^31 truncates to the
// same whole in 32 bits as in a long, and that whole converts back to the
// same float, so the ceilings are GCeilToLong's; a clip with any edge
// beyond (or not a number) goes to GClipPixels itself.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "toolkit/drawing/geometry.h"
#include "toolkit/drawing/port.h"

inline GGeoRect<long> GClipPixelsAtOnce(const GGeoRect<float>& clip) {
#if defined(__SSE2__)
    const __m128 edges = _mm_setr_ps(clip.left, clip.top, clip.right, clip.bottom);
    const __m128 size = _mm_andnot_ps(_mm_set1_ps(-0.0f), edges);
    if (_mm_movemask_ps(_mm_cmplt_ps(size, _mm_set1_ps(0x1p31f))) == 0xF) {
        const __m128i whole = _mm_cvttps_epi32(edges);
        // All ones (minus one) where the truncation fell below the edge.
        const __m128i below = _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(whole), edges));
        int32_t ceilings[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(ceilings), _mm_sub_epi32(whole, below));
        return GGeoRect<long>(ceilings[0], ceilings[1], long{ceilings[2]} - 1, long{ceilings[3]} - 1);
    }
#endif
    return GClipPixels(clip);
}
