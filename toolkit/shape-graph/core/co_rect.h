#pragma once
// A rectangle in value space. The sides keep the order they were given in;
// the normal order, which coordinate systems produce, has x1 <= x2 and
// y1 >= y2 (value y grows upwards). An axis is reversed when x1 > x2 or
// y2 > y1, and every operation says how it treats a reversed axis.

#include "toolkit/drawing/geometry.h"
#include "toolkit/shape-graph/core/co_line.h"
#include "toolkit/shape-graph/core/points.h"

struct ZUZCoRectXY {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    constexpr ZUZCoRectXY() = default;
    constexpr ZUZCoRectXY(double left, double first, double right, double second)
        : x1(left), y1(first), x2(right), y2(second) {}
    constexpr ZUZCoRectXY(const ZUZCoPointXY& a, const ZUZCoPointXY& b) : x1(a.x), y1(a.y), x2(b.x), y2(b.y) {}
    explicit constexpr ZUZCoRectXY(const GGeoRect<float>& r) : x1(r.left), y1(r.top), x2(r.right), y2(r.bottom) {}
    constexpr bool operator==(const ZUZCoRectXY&) const = default;

    bool IsXReversed() const { return x1 > x2; }
    bool IsYReversed() const { return y2 > y1; }
    bool IsEmpty() const { return x1 == x2 || y1 == y2; }

    ZUZCoRectXY& Normalize();
    ZUZCoRectXY Offset(const ZUZCoPointXY& p) const { return {x1 + p.x, y1 + p.y, x2 + p.x, y2 + p.y}; }
    ZUZCoRectXY Unoffset(const ZUZCoPointXY& p) const { return {x1 - p.x, y1 - p.y, x2 - p.x, y2 - p.y}; }
    // Positive distances move the sides towards each other whatever the
    // side order; negative ones apart.
    void Inset(double dx, double dy);
    void Outset(double dx, double dy) { Inset(-dx, -dy); }

    // Edges count; a NaN coordinate is never inside.
    bool Contains(double x, double y) const;
    // r is taken in this rectangle's side order; touching edges count as
    // inside in the normal order and not on a reversed axis.
    bool ContainsRect(const ZUZCoRectXY& r) const;
    // p inside r, the sides of r read in this rectangle's order.
    bool ContainsPointOf(const ZUZCoRectXY& r, const ZUZCoPointXY& p) const;
    // r touching with its far side on this near side overlaps; touching
    // this far side does not.
    bool Intersects(const ZUZCoRectXY& r) const;
    // Whether the segment crosses one of the four edges; a segment wholly
    // inside crosses none.
    bool IntersectsLine(const ZUZCoLineXY& line) const;

    // No emptiness test: disjoint rectangles give crossed sides. The result
    // takes this rectangle's side order.
    ZUZCoRectXY operator&(const ZUZCoRectXY& r) const;
    ZUZCoRectXY& operator&=(const ZUZCoRectXY& r) { return *this = *this & r; }
    // An empty side contributes nothing.
    ZUZCoRectXY operator|(const ZUZCoRectXY& r) const;
    ZUZCoRectXY& operator|=(const ZUZCoRectXY& r) { return *this = *this | r; }

    // The overlap of a and b in the normal order, true when it has an area;
    // out cleared and false otherwise.
    static bool Intersect(ZUZCoRectXY& out, const ZUZCoRectXY& a, const ZUZCoRectXY& b);
    // False, writing nothing, with a null pointer; false and out cleared
    // when both are empty; else out is the union and the result true.
    static bool Unite(ZUZCoRectXY* out, const ZUZCoRectXY* a, const ZUZCoRectXY* b);

    // Width and height, positive whatever the side order.
    ZUZCoPointXY GetSize() const;
};
