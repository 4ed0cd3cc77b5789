#include "toolkit/drawing/port_image_in_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "toolkit/drawing/ceilings_at_once.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

GGeoRect<long> GImageAreaInClip(const GGeoPoint<float>& origin, const GGeoRect<float>& clip, long width,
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

GGeoRect<long> GImageAreaInClip(const GPort& port, long width, long height) {
    if (port.GetScale() != 1.0f) return GGeoRect<long>(0, 0, width, height);
    // The origin and the clip are both in the port's pixels.
    return GImageAreaInClip(port.GetOrigin(), port.GetClipRect(), width, height);
}

void GDrawImageInClip(GPort* port, GImage* image) {
    if (!port || !image) return;
    const GGeoRect<long> area = GImageAreaInClip(*port, image->GetWidth(), image->GetHeight());
    if (area.IsEmpty()) return;
    port->DrawImage(image, area.left, area.top, area.left, area.top, area.Width(), area.Height());
}
