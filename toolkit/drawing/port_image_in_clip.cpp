#include "toolkit/drawing/port_image_in_clip.h"

#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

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
