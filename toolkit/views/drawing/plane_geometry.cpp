#include "toolkit/views/drawing/plane_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577720165253;

float Distance(const GGeoPoint<float>& a, const GGeoPoint<float>& b) { return std::hypot(b.x - a.x, b.y - a.y); }

GGeoPoint<float> Midpoint(const GGeoPoint<float>& a, const GGeoPoint<float>& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// The line through two points as a·x + b·y + c = 0.
struct LineCoefficients {
    float a, b, c;
    LineCoefficients(const GGeoPoint<float>& p, const GGeoPoint<float>& q)
        : a(q.y - p.y), b(p.x - q.x), c(q.x * p.y - p.x * q.y) {}
    float NormalLength() const { return std::sqrt(a * a + b * b); }
};

// The collinear cases of Classify, in the order that settles overlaps:
// behind before beyond, the ends before the inside.
GPointClass ClassifyOnLine(const GGeoPoint<float>& p, const GGeoPoint<float>& p0, const GGeoPoint<float>& p1) {
    if ((p1.x - p0.x) * (p.x - p0.x) < 0 || (p1.y - p0.y) * (p.y - p0.y) < 0) return kPointBehind;
    if (Distance(p0, p) > Distance(p0, p1)) return kPointBeyond;
    if (p == p0) return kPointOrigin;
    if (p == p1) return kPointDestination;
    return kPointBetween;
}

}  // namespace

GPointClass Classify(const GGeoPoint<float>& p, const GGeoPoint<float>& p0, const GGeoPoint<float>& p1) {
    const float side = (p1.x - p0.x) * (p.y - p0.y) - (p1.y - p0.y) * (p.x - p0.x);
    if (side > 0) return kPointLeft;
    if (side < 0) return kPointRight;
    return ClassifyOnLine(p, p0, p1);
}

float PolarAngle(const GGeoPoint<float>& p) {
    if (p.x == 0) {
        if (p.y == 0) return -1;
        return p.y > 0 ? 90 : 270;
    }
    const float angle = float(std::atan(p.y / p.x) * kDegreesPerRadian);
    if (!(p.x > 0)) return angle + 180;
    return p.y < 0 ? angle + 360 : angle;
}

GLineMeeting Intersect(const GLine& e, const GLine& f, float& t) {
    const GGeoPoint<float> normal(f.p1.y - f.p0.y, f.p0.x - f.p1.x);
    const float denominator = normal.x * (e.p1.x - e.p0.x) + normal.y * (e.p1.y - e.p0.y);
    if (denominator == 0) {
        const GPointClass where = Classify(e.p0, f.p0, f.p1);
        return where == kPointLeft || where == kPointRight ? kLinesParallel : kLinesCollinear;
    }
    t = -(normal.x * (e.p0.x - f.p0.x) + normal.y * (e.p0.y - f.p0.y)) / denominator;
    return kLinesSkew;
}

GLineMeeting Cross(const GLine& e, const GLine& f, float& t) {
    float s = 0;
    const GLineMeeting meeting = Intersect(f, e, s);
    if (meeting == kLinesCollinear || meeting == kLinesParallel) return meeting;
    if (s < 0 || s > 1) return kLinesSkewNotCrossing;
    Intersect(e, f, t);
    return t >= 0 && t <= 1 ? kLinesSkewCrossing : kLinesSkewNotCrossing;
}

GGeoPoint<float> PointOnLine(const GGeoPoint<float>& p, const GGeoPoint<float>& q, float distance) {
    const float fraction = distance / Distance(p, q);
    return {p.x + (q.x - p.x) * fraction, p.y + (q.y - p.y) * fraction};
}

void Curve(const GGeoPoint<float>& p0, const GGeoPoint<float>& p1, const GGeoPoint<float>& p2, float k,
           GGeoPoint<float>& c1, GGeoPoint<float>& c2) {
    c1 = {p0.x + k * (p1.x - p0.x), p0.y + k * (p1.y - p0.y)};
    c2 = {p1.x + (1 - k) * (p2.x - p1.x), p1.y + (1 - k) * (p2.y - p1.y)};
}

float LineToPoint(float a, float b, float c, const GGeoPoint<float>& point) {
    if (a == 0 && b == 0) return 0;
    return (a * point.x + b * point.y + c) / std::sqrt(a * a + b * b);
}

void PointPerp(float& x, float& y, float a, float b, float c, const GGeoPoint<float>& q) {
    const float f = a * a + b * b;
    if (f == 0) {
        x = y = 0;
        return;
    }
    const float t = a * q.y - b * q.x;
    x = (-a * c - b * t) / f;
    y = (a * t - b * c) / f;
}

float GDot2(const GGeoPoint<float>& u, const GGeoPoint<float>& v) {
    const float lengths = std::hypot(u.x, u.y) * std::hypot(v.x, v.y);
    if (lengths == 0) return 0;
    // Rounding can carry the cosine of (anti)parallel vectors just past 1,
    // where acos has no value.
    return std::acos(std::clamp((u.x * v.x + u.y * v.y) / lengths, -1.0f, 1.0f));
}

bool Fillet(const GGeoPoint<float>& p1, GGeoPoint<float>& p2, GGeoPoint<float>& p3, const GGeoPoint<float>& p4,
            float radius, float& centreX, float& centreY, float& startAngle, float& sweep) {
    const LineCoefficients first(p1, p2), second(p3, p4);
    if (first.a * second.b == second.a * first.b) return false;
    // Each line is moved by the radius towards the other segment's middle;
    // the moved lines cross at the centre.
    const float d1 = LineToPoint(first.a, first.b, first.c, Midpoint(p3, p4));
    if (d1 == 0) return false;
    const float d2 = LineToPoint(second.a, second.b, second.c, Midpoint(p1, p2));
    if (d2 == 0) return false;
    const float c1 = first.c - (d1 <= 0 ? -radius : radius) * first.NormalLength();
    const float c2 = second.c - (d2 <= 0 ? -radius : radius) * second.NormalLength();
    const float determinant = first.a * second.b - second.a * first.b;
    const GGeoPoint<float> centre((first.b * c2 - second.b * c1) / determinant,
                                  (second.a * c1 - first.a * c2) / determinant);
    PointPerp(p2.x, p2.y, first.a, first.b, first.c, centre);
    PointPerp(p3.x, p3.y, second.a, second.b, second.c, centre);
    const GGeoPoint<float> u(p2.x - centre.x, p2.y - centre.y), w(p3.x - centre.x, p3.y - centre.y);
    centreX = centre.x;
    centreY = centre.y;
    startAngle = std::atan2(u.y, u.x);
    sweep = GDot2(u, w);
    if (u.x * w.y - w.x * u.y < 0) sweep = -sweep;
    return true;
}
