#pragma once
// Puts the part of an image that lies inside a port's clip into the port,
// the image's corner at the origin. An image port puts images in whole,
// whatever its clip; a view that redraws only part of itself into a picture
// that already shows it must leave the pixels outside that part alone.

#include <algorithm>
#include <cstdint>

#include "toolkit/drawing/ceilings_at_once.h"
#include "toolkit/drawing/geometry.h"

class GImage;
class GPort;

// The pixels of an image of the given size, its corner at the port's
// origin, that the port's clip touches; empty when none. A scaled port
// gets the whole image.
GGeoRect<long> GImageAreaInClip(const GPort& port, long width, long height);
// The same for a port at the scale of 1 with that origin and clip; inline,
// as a meter tick asks for every meter it draws.
inline GGeoRect<long> GImageAreaInClip(const GGeoPoint<float>& origin, const GGeoRect<float>& clip, long width,
                                       long height) {
    GGeoRect<long> area(0, 0, width, height);
#if defined(__SSE2__)
    // The four roundings in one vector step, the floors as the negated
    // ceilings of the negated edges; an edge of 2^31 or more in size, or not
    // a number, takes the scalar roundings below.
    const __m128 edges = _mm_xor_ps(_mm_sub_ps(_mm_setr_ps(clip.left, clip.top, clip.right, clip.bottom),
                                               _mm_setr_ps(origin.x, origin.y, origin.x, origin.y)),
                                    _mm_setr_ps(-0.0f, -0.0f, 0.0f, 0.0f));
    if (__m128i whole; GCeilingsAtOnce(edges, whole)) {
        int32_t ceilings[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(ceilings), whole);
        area.left = std::max(area.left, -long{ceilings[0]});
        area.top = std::max(area.top, -long{ceilings[1]});
        area.right = std::min(area.right, long{ceilings[2]});
        area.bottom = std::min(area.bottom, long{ceilings[3]});
        if (area.left >= area.right || area.top >= area.bottom) return GGeoRect<long>();
        return area;
    }
#endif
    area.left = std::max(area.left, GFloorToLong(clip.left - origin.x));
    area.top = std::max(area.top, GFloorToLong(clip.top - origin.y));
    area.right = std::min(area.right, GCeilToLong(clip.right - origin.x));
    area.bottom = std::min(area.bottom, GCeilToLong(clip.bottom - origin.y));
    if (area.left >= area.right || area.top >= area.bottom) return GGeoRect<long>();
    return area;
}

void GDrawImageInClip(GPort* port, GImage* image);
