#pragma once
// Angles of knobs in degrees: 0 points right and 90 up on the screen,
// where y grows downward.

#include "toolkit/drawing/geometry.h"

// Into 0..360, keeping both 0 and 360 (360 is the end of a full turn, not
// its start). A number that is none, or one that is infinite, gives 0.
float GWrapAngle(float angle);
// The point at that angle and distance from the centre.
GGeoPoint<float> GPointAtAngle(const GGeoPoint<float>& centre, float radius, float angle);
