#pragma once
// A rectangle widened to whole pixels (floors of the near edges, ceilings of
// the far ones) in one vector step (see ceilings_at_once.h): the root widens
// the dirty rectangle of every meter a tick draws alone. std::floor and
// std::ceil keep the sign of the edge (a zero's too, as ceil(-0.5) is -0),
// which the sign bit put back gives. A rectangle with an edge of 2^31 or
// more in size, or not a number, takes std::floor and std::ceil themselves.

#include <cmath>

#include "toolkit/drawing/ceilings_at_once.h"
#include "toolkit/drawing/geometry.h"

inline GGeoRect<float> GWholeRectAtOnce(const GGeoRect<float>& r) {
#if defined(__SSE2__)
    const __m128 edges = _mm_setr_ps(r.left, r.top, r.right, r.bottom);
    const __m128 sign = _mm_set1_ps(-0.0f);
    // The near edges negated, so that their ceilings are their floors
    // negated; all ones (minus one) marks them.
    const __m128i near = _mm_setr_epi32(-1, -1, 0, 0);
    __m128i ceilings;
    if (GCeilingsAtOnce(_mm_xor_ps(edges, _mm_and_ps(_mm_castsi128_ps(near), sign)), ceilings)) {
        // x ^ -1 - -1 negates x; x ^ 0 - 0 leaves it.
        const __m128i rounded = _mm_sub_epi32(_mm_xor_si128(ceilings, near), near);
        float out[4];
        _mm_storeu_ps(out, _mm_or_ps(_mm_cvtepi32_ps(rounded), _mm_and_ps(edges, sign)));
        return GGeoRect<float>(out[0], out[1], out[2], out[3]);
    }
#endif
    return GGeoRect<float>(std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom));
}
