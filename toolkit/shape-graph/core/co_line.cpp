#include "toolkit/shape-graph/core/co_line.h"

#include <cmath>

#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/views/drawing/line.h"

namespace {

GGeoPoint<float> ToFloat(const ZUZCoPointXY& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

GLine ToFloat(const ZUZCoLineXY& line) { return GLine(ToFloat(line.p1), ToFloat(line.p2)); }

// Squares summed in double, the root taken in single precision.
float Distance(const GGeoPoint<float>& a, const GGeoPoint<float>& b) {
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

// Both ends are measured the same way as the segment itself, so a point on
// an end passes.
bool LiesOn(const GLine& segment, const GGeoPoint<float>& point) {
    const float length = Distance(segment.p0, segment.p1);
    return Distance(point, segment.p0) <= length && Distance(point, segment.p1) <= length;
}

}  // namespace

double ZUZCoLineXY::GetLength() const {
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    return std::sqrt(dx * dx + dy * dy);
}

ZUZCoPointXY ZUZCoLineXY::GetPerpendicularFoot(const ZUZCoPointXY& q) const {
    const GGeoPoint<float> foot = ToFloat(*this).LinePointPerp(ToFloat(q));
    return {foot.x, foot.y};
}

ZUZCoPointXY ZUZCoLineXY::GetIntersection(const ZUZCoLineXY& other, bool withinThis, bool withinOther) const {
    const GLine mine = ToFloat(*this), theirs = ToFloat(other);
    const GGeoPoint<float> crossing = mine.GetIntersection(theirs);
    if (withinThis && !LiesOn(mine, crossing)) return ZUZ::CoPointInvalid;
    if (withinOther && !LiesOn(theirs, crossing)) return ZUZ::CoPointInvalid;
    return {crossing.x, crossing.y};
}

bool ZUZCoLineXY::Intersects(const ZUZCoLineXY& other) const {
    return GetIntersection(other, true, true) != ZUZ::CoPointInvalid;
}
