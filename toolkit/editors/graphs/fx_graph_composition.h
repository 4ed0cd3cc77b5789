#pragma once
// The effect graphs compose each picture in an image as large as the view
// and put it into the port in one step, so that the screen never shows a
// half-drawn graph. These helpers make that image and lay pictures into it.

#include "toolkit/drawing/geometry.h"
#include "toolkit/images/image.h"

class GPort;

// A transparent image of the view's bounds (each edge truncated); null when
// the bounds are empty or no image can be made.
GRP<GImage> GCreateGraphComposition(const GGeoRect<float>& bounds);

// Lays picture over the whole composition from its top-left corner: a
// straight copy when both have the same geometry, else a draw that keeps
// the composition's size. False without a picture.
bool GLayGraphPicture(const GRP<GImage>& composition, const GRP<GImage>& picture);

// Puts the finished composition into the port at the view's origin.
void GPresentGraphComposition(const GRP<GImage>& composition, GPort* port);
