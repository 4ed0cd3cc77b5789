#pragma once
// Rectangles of floats rounded to whole pixels, and compared edge for edge.
// Each gives exactly what its plain form gives, for every value: an edge
// that is not a number or of 2^31 or more in size included.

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
