#include "toolkit/drawing/port_image_in_clip.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

GGeoRect<long> GImageAreaInClip(const GPort& port, long width, long height) {
    if (port.GetScale() != 1.0f) return GGeoRect<long>(0, 0, width, height);
    // The origin and the clip are both in the port's pixels.
    return GImageAreaInClip(port.GetOrigin(), port.GetClipRect(), width, height);
}

GGeoRect<long> GImageAreaInClip(const GGeoPoint<float>& origin, const GGeoRect<float>& clip, long width,
                                long height) {
    GGeoRect<long> area(0, 0, width, height);
    area.left = std::max(area.left, GFloorToLong(clip.left - origin.x));
    area.top = std::max(area.top, GFloorToLong(clip.top - origin.y));
    area.right = std::min(area.right, GCeilToLong(clip.right - origin.x));
    area.bottom = std::min(area.bottom, GCeilToLong(clip.bottom - origin.y));
    if (area.left >= area.right || area.top >= area.bottom) return GGeoRect<long>();
    return area;
}

void GDrawImageInClip(GPort* port, GImage* image) {
    if (!port || !image) return;
    const GGeoRect<long> area = GImageAreaInClip(*port, image->GetWidth(), image->GetHeight());
    if (area.IsEmpty()) return;
    port->DrawImage(image, area.left, area.top, area.left, area.top, area.Width(), area.Height());
}
