#pragma once
// A rectangle widened to whole pixels (floors of the near edges, ceilings of
// the far ones) in one vector step. The root widens the dirty rectangle of
// every meter a tick draws alone, and four calls into the maths library
// cost more than the rounding. Below 2^31 in size every edge truncates to
// the same whole in 32 bits as its float, and that whole converts back
// exactly; std::floor and std::ceil keep the sign of the edge (a zero's
// too, as ceil(-0.5) is -0), which the sign bit put back gives. A
// rectangle with an edge beyond, or not a number, takes std::floor and
// std::ceil themselves.

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "toolkit/drawing/geometry.h"

inline GGeoRect<float> GWholeRectAtOnce(const GGeoRect<float>& r) {
#if defined(__SSE2__)
    const __m128 edges = _mm_setr_ps(r.left, r.top, r.right, r.bottom);
    const __m128 sign = _mm_set1_ps(-0.0f);
    if (_mm_movemask_ps(_mm_cmplt_ps(_mm_andnot_ps(sign, edges), _mm_set1_ps(0x1p31f))) == 0xF) {
        const __m128i whole = _mm_cvttps_epi32(edges);
        const __m128 truncated = _mm_cvtepi32_ps(whole);
        // Near edges step down where truncation rose above them, far edges
        // up where it fell below (all ones is minus one).
        const __m128 nearEdges = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, 0, 0));
        const __m128 down = _mm_and_ps(nearEdges, _mm_cmpgt_ps(truncated, edges));
        const __m128 up = _mm_andnot_ps(nearEdges, _mm_cmplt_ps(truncated, edges));
        const __m128i rounded =
            _mm_sub_epi32(_mm_add_epi32(whole, _mm_castps_si128(down)), _mm_castps_si128(up));
        float out[4];
        _mm_storeu_ps(out, _mm_or_ps(_mm_cvtepi32_ps(rounded), _mm_and_ps(edges, sign)));
        return GGeoRect<float>(out[0], out[1], out[2], out[3]);
    }
#endif
    return GGeoRect<float>(std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom));
}
