#pragma once
// The piecewise-linear maps the sliders and knobs share: a point between
// two points, the map through three points (0 -> a, k -> b, 1 -> c) and its
// inverse, a value's place in its range, and the rounding of a float that
// the tracking turns into a value.

#include "toolkit/drawing/geometry.h"

// The map through (0 -> a), (k -> b), (1 -> c). A k at 0 is taken as
// 1e-10; with k at 1, every t past it gives c.
float GLerp(float t, float k, float a, float b, float c);
// Its inverse, (a -> 0), (b -> k), (c -> 1), not clamped. A b on a or on c
// is moved 1e-10 inside first.
float GLerpInv(float x, float k, float a, float b, float c);
// (value - min) / (max - min); 0 for an empty range.
float GILerpInv(long value, long min, long max);

template <typename T>
GGeoPoint<T> GLerp(T t, const GGeoPoint<T>& p0, const GGeoPoint<T>& p1) {
    return {p0.x + t * (p1.x - p0.x), p0.y + t * (p1.y - p0.y)};
}

// floor(x) as a value: beyond the range of a long it stops at the nearest
// end, and a number that is none gives 0, so that no tracking arithmetic
// reaches an undefined conversion.
long GFloorToLong(double x);
