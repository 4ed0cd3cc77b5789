#pragma once
// The value arc of the arc knobs: a ring image with the pie that the value
// has not swept cut away, so that only the swept part of the ring shows.

#include "toolkit/drawing/geometry.h"
#include "toolkit/images/image.h"

// A copy of arc (placed at the origin) made transparent inside the pie
// from startAngle to endAngle (degrees, 90 up) turning in direction (0
// clockwise) about centre, given in the image's coordinates. Equal angles
// make a full disc, which clears the whole copy. The pie reaches past
// every corner of the image. Null without an image.
GRP<GImage> GClearPie(const GRP<GImage>& arc, const GGeoPoint<float>& centre, float startAngle, float endAngle,
                      long direction);
