#include "toolkit/drawing/rect_rounding.h"

#include <cmath>
#include <cstdint>

#include "toolkit/drawing/ceilings_at_once.h"
#include "toolkit/drawing/port.h"

// The four edges are rounded (compared) in one vector step where SSE2 is
// there; an edge the step cannot take goes to the scalar roundings.

GGeoRect<long> GClipPixelsAtOnce(const GGeoRect<float>& clip) {
#if defined(__SSE2__)
    __m128i whole;
    if (GCeilingsAtOnce(_mm_setr_ps(clip.left, clip.top, clip.right, clip.bottom), whole)) {
        int32_t ceilings[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(ceilings), whole);
        return GGeoRect<long>(ceilings[0], ceilings[1], long{ceilings[2]} - 1, long{ceilings[3]} - 1);
    }
#endif
    return GClipPixels(clip);
}

GGeoRect<float> GWholeRectAtOnce(const GGeoRect<float>& r) {
#if defined(__SSE2__)
    const __m128 edges = _mm_setr_ps(r.left, r.top, r.right, r.bottom);
    const __m128 sign = _mm_set1_ps(-0.0f);
    // The near edges negated, so that their ceilings are their floors
    // negated; all ones (minus one) marks them. std::floor and std::ceil
    // keep the sign of the edge (ceil(-0.5) is -0), which the sign bit put
    // back gives.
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

bool GSameRectAtOnce(const GGeoRect<float>& a, const GGeoRect<float>& b) {
#if defined(__SSE2__)
    const __m128 edgesA = _mm_setr_ps(a.left, a.top, a.right, a.bottom);
    const __m128 edgesB = _mm_setr_ps(b.left, b.top, b.right, b.bottom);
    // Not equal, or unordered: set wherever == would fail.
    return _mm_movemask_ps(_mm_cmpneq_ps(edgesA, edgesB)) == 0;
#else
    return a == b;
#endif
}
