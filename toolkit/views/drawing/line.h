#pragma once
// A straight segment of the plane, from a start point to an end point, with
// the measurements, perpendiculars and intersections that the path shapes,
// the stroke outliner and the editors' hit tests take from it. A plain value
// in y-down pixel coordinates.

#include "toolkit/drawing/geometry.h"

class GLine {
public:
    // What GetSlope answers for a vertical segment: the largest float.
    static constexpr float kVerticalSlope = 3.4028235e38f;

    GGeoPoint<float> p0;
    GGeoPoint<float> p1;

    constexpr GLine() = default;
    constexpr GLine(float x0, float y0, float x1, float y1) : p0(x0, y0), p1(x1, y1) {}
    constexpr GLine(const GGeoPoint<float>& start, const GGeoPoint<float>& end) : p0(start), p1(end) {}
    constexpr bool operator==(const GLine&) const = default;

    float GetSlope() const;
    float GetYAt(float x) const;
    // Twice the signed area of the triangle p0, p1, q.
    float GetSide(const GGeoPoint<float>& q) const;
    // The segment of half length d across the line at its start (end),
    // running from the left of the direction of travel to its right.
    GLine GetPerpAtStart(float d) const;
    GLine GetPerpAtEnd(float d) const;
    float GetLength() const;
    void PushPoint(const GGeoPoint<float>& point);
    void PushPoint(float x, float y) { PushPoint(GGeoPoint<float>(x, y)); }
    void Reverse();
    // Where the two infinite lines cross; for parallel lines, which never
    // do, the mean of the four end points.
    GGeoPoint<float> GetIntersection(const GLine& other) const;
    GGeoPoint<float> GetMidpoint() const;
    // The foot of the perpendicular from q onto the infinite line.
    GGeoPoint<float> LinePointPerp(const GGeoPoint<float>& q) const;
    GGeoPoint<float> GetPointAt(float t) const;
    GGeoPoint<float> Interpolate(float t) const;
    // How far the other line's start lies from this start, in lengths of
    // this line; 0 for a line of no length.
    float GetRelativeDistance(const GLine& other) const;
    // Whether the segments cross; touching at an end is not crossing.
    bool IsCrossedBy(const GLine& other) const;
    // A quarter turn about the midpoint, snapped to whole pixels.
    void RotateQuarterRounded();

private:
    GLine PerpAt(const GGeoPoint<float>& at, float d) const;
};
