#pragma once
// Rectangles of floats rounded to whole pixels, and compared edge for edge.
// Each "at once" form gives exactly what its plain form gives, for every
// value: an edge that is not a number or of 2^31 or more in size included.

#include "toolkit/drawing/geometry.h"

// GClipPixels's pixels of a half-open clip: the ceilings of the near edges
// to the ceilings of the far edges less one.
GGeoRect<long> GClipPixelsAtOnce(const GGeoRect<float>& clip);

// The rectangle widened to whole pixels: std::floor of the near edges,
// std::ceil of the far ones, the sign of each edge (a zero's too) kept.
GGeoRect<float> GWholeRectAtOnce(const GGeoRect<float>& r);

// Whether the two rectangles are equal edge for edge, as their == finds: an
// edge that is not a number equals nothing, zeros of either sign are equal.
bool GSameRectAtOnce(const GGeoRect<float>& a, const GGeoRect<float>& b);

// The edges cut toward zero, as a drawing's clip to an image's pixels takes
// them from a rectangle of floats.
inline GGeoRect<long> GTruncatedRect(const GGeoRect<float>& r) {
    return {static_cast<long>(r.left), static_cast<long>(r.top), static_cast<long>(r.right),
            static_cast<long>(r.bottom)};
}
