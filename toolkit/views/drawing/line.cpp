#include "toolkit/views/drawing/line.h"

#include <cmath>
#include <utility>

#include "toolkit/views/drawing/plane_geometry.h"

namespace {

float Distance(const GGeoPoint<float>& a, const GGeoPoint<float>& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

float GLine::GetSlope() const {
    if (p0.x == p1.x) return kVerticalSlope;
    return (p1.y - p0.y) / (p1.x - p0.x);
}

float GLine::GetYAt(float x) const { return GetSlope() * (x - p0.x) + p0.y; }

float GLine::GetSide(const GGeoPoint<float>& q) const {
    return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x);
}

// The unit normal in double precision, so that long thin segments keep a
// normal of length 1.
GLine GLine::PerpAt(const GGeoPoint<float>& at, float d) const {
    const double dx = double(p1.x) - p0.x, dy = double(p1.y) - p0.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double nx = -dy / length, ny = dx / length;
    return GLine(float(at.x + d * nx), float(at.y + d * ny), float(at.x - d * nx), float(at.y - d * ny));
}

GLine GLine::GetPerpAtStart(float d) const { return PerpAt(p0, d); }
GLine GLine::GetPerpAtEnd(float d) const { return PerpAt(p1, d); }

float GLine::GetLength() const { return Distance(p0, p1); }

void GLine::PushPoint(const GGeoPoint<float>& point) {
    p0 = p1;
    p1 = point;
}

void GLine::Reverse() { std::swap(p0, p1); }

GGeoPoint<float> GLine::GetIntersection(const GLine& other) const {
    const double dx = double(p1.x) - p0.x, dy = double(p1.y) - p0.y;
    const double ox = double(other.p1.x) - other.p0.x, oy = double(other.p1.y) - other.p0.y;
    const double determinant = dx * oy - dy * ox;
    if (determinant == 0) {
        return {(p0.x + p1.x + other.p0.x + other.p1.x) / 4, (p0.y + p1.y + other.p0.y + other.p1.y) / 4};
    }
    const double t = ((double(other.p0.x) - p0.x) * oy - (double(other.p0.y) - p0.y) * ox) / determinant;
    return {float(p0.x + t * dx), float(p0.y + t * dy)};
}

GGeoPoint<float> GLine::GetMidpoint() const { return {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}; }

GGeoPoint<float> GLine::LinePointPerp(const GGeoPoint<float>& q) const {
    GGeoPoint<float> foot;
    PointPerp(foot.x, foot.y, p1.y - p0.y, p0.x - p1.x, p1.x * p0.y - p0.x * p1.y, q);
    return foot;
}

GGeoPoint<float> GLine::GetPointAt(float t) const { return {p0.x + t * (p1.x - p0.x), p0.y + t * (p1.y - p0.y)}; }

GGeoPoint<float> GLine::Interpolate(float t) const {
    return {t * p1.x + (1 - t) * p0.x, t * p1.y + (1 - t) * p0.y};
}

float GLine::GetRelativeDistance(const GLine& other) const {
    const float length = GetLength();
    if (length == 0) return 0;
    return Distance(p0, other.p0) / length;
}

namespace {

bool OnOppositeSides(float side0, float side1) { return (side0 > 0 && side1 < 0) || (side0 < 0 && side1 > 0); }

}  // namespace

// Comparing the two sides of each segment in one fixed order would ask for
// both cross products of the directions to be positive, which never holds;
// the segments cross when each one's ends lie on both sides of the other.
bool GLine::IsCrossedBy(const GLine& other) const {
    return OnOppositeSides(GetSide(other.p0), GetSide(other.p1)) &&
           OnOppositeSides(other.GetSide(p0), other.GetSide(p1));
}

void GLine::RotateQuarterRounded() {
    const GGeoPoint<float> m = GetMidpoint();
    const float halfDx = (p1.x - p0.x) / 2, halfDy = (p1.y - p0.y) / 2;
    // std::round takes halves away from zero.
    p0 = {std::round(m.x - halfDy), std::round(m.y + halfDx)};
    p1 = {std::round(m.x + halfDy), std::round(m.y - halfDx)};
}
