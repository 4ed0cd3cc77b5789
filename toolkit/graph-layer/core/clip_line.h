#pragma once
// Clipping of a segment against a pixel rectangle whose right and bottom
// edges lie one unit inside (right - 1, bottom - 1), as the graph's hit
// tests need it: true when part of the segment lies inside, with both ends
// replaced by the clipped ends; false at once for a rectangle without area.

#include "toolkit/drawing/geometry.h"

bool ClipLineToRect(const GGeoRect<float>& rect, GGeoPoint<float>& p1, GGeoPoint<float>& p2);
