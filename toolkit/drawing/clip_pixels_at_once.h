#pragma once
// GClipPixels with the four ceilings taken in one vector step (see
// ceilings_at_once.h); a clip with an edge of 2^31 or more in size, or not
// a number, goes to GClipPixels itself.

#include <cstdint>

#include "toolkit/drawing/ceilings_at_once.h"
#include "toolkit/drawing/geometry.h"
#include "toolkit/drawing/port.h"

inline GGeoRect<long> GClipPixelsAtOnce(const GGeoRect<float>& clip) {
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
