#pragma once
// The picture a graph view keeps of itself between drawings, made the first
// time it draws and the size of the view's bounds from then on.

#include "toolkit/drawing/geometry.h"
#include "toolkit/images/image.h"

// The kept picture, made now when there is none; null when none can be made.
inline const GRP<GImage>& GEnsureGraphCache(GRP<GImage>& cache, const GGeoRect<float>& bounds) {
    if (!cache)
        cache = GImage::CreateFromRect(GGeoRect<long>(static_cast<long>(bounds.left), static_cast<long>(bounds.top),
                                                      static_cast<long>(bounds.right), static_cast<long>(bounds.bottom)),
                                       kPixelFormatARGB);
    return cache;
}
