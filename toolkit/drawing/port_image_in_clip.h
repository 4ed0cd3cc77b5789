#pragma once
// Puts the part of an image that lies inside a port's clip into the port,
// the image's corner at the origin. An image port puts images in whole,
// whatever its clip; a view that redraws only part of itself into a picture
// that already shows it must leave the pixels outside that part alone.

#include "toolkit/drawing/geometry.h"

class GImage;
class GPort;

// The pixels of an image of the given size, its corner at the port's
// origin, that the port's clip touches; empty when none. A scaled port
// gets the whole image.
GGeoRect<long> GImageAreaInClip(const GPort& port, long width, long height);
// The same for a port at the scale of 1 with that origin and clip.
GGeoRect<long> GImageAreaInClip(const GGeoPoint<float>& origin, const GGeoRect<float>& clip, long width,
                                long height);

void GDrawImageInClip(GPort* port, GImage* image);
