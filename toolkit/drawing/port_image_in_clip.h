#pragma once
// Puts the part of an image that lies inside a port's clip into the port,
// the image's corner at the origin. An image port puts images in whole,
// whatever its clip; a view that redraws only part of itself into a picture
// that already shows it must leave the pixels outside that part alone.

#include <algorithm>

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
    area.left = std::max(area.left, GFloorToLong(clip.left - origin.x));
    area.top = std::max(area.top, GFloorToLong(clip.top - origin.y));
    area.right = std::min(area.right, GCeilToLong(clip.right - origin.x));
    area.bottom = std::min(area.bottom, GCeilToLong(clip.bottom - origin.y));
    if (area.left >= area.right || area.top >= area.bottom) return GGeoRect<long>();
    return area;
}

void GDrawImageInClip(GPort* port, GImage* image);
