#pragma once
// A segment in value space. Its crossing and perpendicular tests run in
// single precision, as pixel hit tests do, so that a value-space hit agrees
// with what is drawn.

#include "toolkit/shape-graph/core/points.h"

struct ZUZCoLineXY {
    ZUZCoPointXY p1;
    ZUZCoPointXY p2;

    constexpr ZUZCoLineXY() = default;
    constexpr ZUZCoLineXY(const ZUZCoPointXY& start, const ZUZCoPointXY& end) : p1(start), p2(end) {}
    constexpr bool operator==(const ZUZCoLineXY&) const = default;

    double GetLength() const;
    // The foot of the perpendicular from q onto the infinite line.
    ZUZCoPointXY GetPerpendicularFoot(const ZUZCoPointXY& q) const;
    // Where the infinite lines cross, optionally required to lie on either
    // segment (ends included); ZUZ::CoPointInvalid when it does not.
    // Parallel lines give the mean of the four end points.
    ZUZCoPointXY GetIntersection(const ZUZCoLineXY& other, bool withinThis, bool withinOther) const;
    bool Intersects(const ZUZCoLineXY& other) const;
};
