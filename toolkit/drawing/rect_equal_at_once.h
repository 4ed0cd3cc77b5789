#pragma once
// Whether two float rectangles are equal edge for edge, as their == finds
// (an edge that is not a number equals nothing; zeros of either sign are
// equal), in one vector compare rather than four compares and branches: a
// meter tick compares the rectangles its drawing depends on for every
// meter it draws.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "toolkit/drawing/geometry.h"

inline bool GSameRectAtOnce(const GGeoRect<float>& a, const GGeoRect<float>& b) {
#if defined(__SSE2__)
    const __m128 edgesA = _mm_setr_ps(a.left, a.top, a.right, a.bottom);
    const __m128 edgesB = _mm_setr_ps(b.left, b.top, b.right, b.bottom);
    // Not equal, or unordered: set wherever == would fail.
    return _mm_movemask_ps(_mm_cmpneq_ps(edgesA, edgesB)) == 0;
#else
    return a == b;
#endif
}
