#include "toolkit/drawing/geometry.h"

#include <cmath>

const GGeoPoint<long> gZeroPointL{};
const GGeoPoint<float> gZeroPointF{};
const GGeoPoint<double> gZeroPointD{};
const GGeoRect<long> gZeroRectL{};
const GGeoRect<float> gZeroRectF{};
const GGeoRect<double> gZeroRectD{};

// ---- Bounds ----

GBoundRectF::GBoundRectF(float l, float t, float r, float b) {
    if (l > r || t > b) return;  // stays the empty bounds value
    left = l; top = t; right = r; bottom = b;
}

GBoundRectF& GBoundRectF::operator|=(const GBoundRectF& o) {
    if (o.left < left) left = o.left;
    if (o.top < top) top = o.top;
    if (o.right > right) right = o.right;
    if (o.bottom > bottom) bottom = o.bottom;
    return *this;
}

GBoundRectF& GBoundRectF::operator&=(const GBoundRectF& o) {
    if (o.left > left) left = o.left;
    if (o.top > top) top = o.top;
    if (o.right < right) right = o.right;
    if (o.bottom < bottom) bottom = o.bottom;
    return *this;
}

bool GBoundRectF::operator==(const GBoundRectF& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
}

bool GBoundRectF::IsInside(const GBoundRectF& o) const {
    return left >= o.left && top >= o.top && o.right >= right && o.bottom >= bottom;
}
bool GBoundRectF::Contains(const GBoundRectF& o) const { return o.IsInside(*this); }
bool GBoundRectF::Contains(const GGeoPoint<float>& p) const {
    return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}

GBoundRectF operator|(const GBoundRectF& a, const GBoundRectF& b) {
    return GBoundRectF(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                       std::max(a.bottom, b.bottom));
}
GBoundRectF operator&(const GBoundRectF& a, const GBoundRectF& b) {
    return GBoundRectF(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom));
}

float GCeil(float x) {
    const float whole = std::trunc(x);
    if (whole == x) return x;
    return x > 0 ? whole + 1 : whole;
}
int32_t GICeil(float x) { return static_cast<int32_t>(GCeil(x)); }

// ---- Vectors and planes ----

float GVector3::GetLength() const { return std::sqrt(x * x + y * y + z * z); }
GVector3 operator/(const GVector3& v, float d) {
    const float inv = 1.0f / d;
    return {v.x * inv, v.y * inv, v.z * inv};
}
bool operator<(const GVector3& v, float bound) {
    return std::fabs(v.x) < bound && std::fabs(v.y) < bound && std::fabs(v.z) < bound;
}

void GPlane::Normalize() {
    const float length = normal.GetLength();
    if (length == 0) return;
    normal /= length;
    d /= length;
}

// ---- Matrices ----

GMatrix3::GMatrix3() : m{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}
GMatrix3::GMatrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
    : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

GMatrix3& GMatrix3::operator+=(const GMatrix3& o) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] += o.m[i][j];
    return *this;
}
GMatrix3& GMatrix3::operator-=(const GMatrix3& o) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] -= o.m[i][j];
    return *this;
}
GMatrix3& GMatrix3::operator*=(float f) {
    for (auto& row : m)
        for (float& v : row) v *= f;
    return *this;
}
GMatrix3& GMatrix3::operator*=(const GMatrix3& o) {
    GMatrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return *this = r;
}
bool GMatrix3::operator==(const GMatrix3& o) const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!(m[i][j] == o.m[i][j])) return false;
    return true;
}
GMatrix3 operator+(GMatrix3 a, const GMatrix3& b) { return a += b; }
GMatrix3 operator-(GMatrix3 a, const GMatrix3& b) { return a -= b; }
GMatrix3 operator*(GMatrix3 a, float f) { return a *= f; }
GMatrix3 operator*(float f, GMatrix3 a) { return a *= f; }
GMatrix3 operator/(GMatrix3 a, float f) {
    for (auto& row : a.m)
        for (float& v : row) v /= f;
    return a;
}
GMatrix3 operator*(GMatrix3 a, const GMatrix3& b) { return a *= b; }

void GMatrix3::Transpose() {
    std::swap(m[0][1], m[1][0]);
    std::swap(m[0][2], m[2][0]);
    std::swap(m[1][2], m[2][1]);
}
GMatrix3 GMatrix3::GetTransposed() const {
    GMatrix3 r = *this;
    r.Transpose();
    return r;
}
float GMatrix3::GetDeterminant() const {
    return (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * m[0][0] - (m[1][0] * m[2][2] - m[1][2] * m[2][0]) * m[0][1] +
           (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * m[0][2];
}
GMatrix3 GMatrix3::GetInverse() const {
    GMatrix3 adj(m[1][1] * m[2][2] - m[1][2] * m[2][1], m[0][2] * m[2][1] - m[0][1] * m[2][2],
                 m[0][1] * m[1][2] - m[0][2] * m[1][1], m[1][2] * m[2][0] - m[1][0] * m[2][2],
                 m[0][0] * m[2][2] - m[0][2] * m[2][0], m[0][2] * m[1][0] - m[0][0] * m[1][2],
                 m[1][0] * m[2][1] - m[1][1] * m[2][0], m[0][1] * m[2][0] - m[0][0] * m[2][1],
                 m[0][0] * m[1][1] - m[0][1] * m[1][0]);
    const float det = m[0][0] * adj.m[0][0] + m[0][1] * adj.m[1][0] + m[0][2] * adj.m[2][0];
    return adj * (1.0f / det);
}
bool GMatrix3::IsSmallerThan(float bound) const {
    for (const auto& row : m)
        for (float v : row)
            if (!(std::fabs(v) < bound)) return false;
    return true;
}
void GMatrix3::Scale(float sx, float sy) {
    m[0][0] *= sx; m[0][2] *= sx; m[1][0] *= sx;
    m[0][1] *= sy; m[1][1] *= sy; m[1][2] *= sy;
}
void GMatrix3::SetRotation(float angle, const GGeoPoint<float>& c) {
    const float co = std::cos(angle), si = std::sin(angle);
    *this = GMatrix3(co, -si, c.x - co * c.x + si * c.y, si, co, c.y - si * c.x - co * c.y, 0, 0, 1);
}
void GMatrix3::Rotate(float angle) {
    const float co = std::cos(angle), si = std::sin(angle);
    for (int j = 0; j < 3; ++j) {
        const float a = m[0][j], b = m[1][j];
        m[0][j] = a * co - b * si;
        m[1][j] = a * si + b * co;
    }
}
void GMatrix3::RotationX(float a) {
    const float c = std::cos(a), s = std::sin(a);
    *this = GMatrix3(1, 0, 0, 0, c, -s, 0, s, c);
}
void GMatrix3::RotationY(float a) {
    const float c = std::cos(a), s = std::sin(a);
    *this = GMatrix3(c, 0, -s, 0, 1, 0, s, 0, c);
}
void GMatrix3::RotationZ(float a) {
    const float c = std::cos(a), s = std::sin(a);
    *this = GMatrix3(c, -s, 0, s, c, 0, 0, 0, 1);
}
// ---- 3-D functions ----

namespace GMath3 {

bool PlanesEqual(const GPlane& a, const GPlane& b) {
    return (a.normal - b.normal) < 0.001f && std::fabs(a.d - b.d) < 0.001f;
}

bool PlanesEquivalent(const GPlane& a, const GPlane& b) {
    if (PlanesEqual(a, b)) return true;
    GPlane na = a, nb = b;
    na.Normalize();
    nb.Normalize();
    return PlanesEqual(na, nb);
}

bool IsInFrontOf(const GVector3& p1, const GVector3& p2, const GVector3& p3, const GVector3& q) {
    const GVector3 u = p2 - p1, v = p3 - p1;
    return Dot(q - p1, Cross(v, u)) > 0;
}

float IntersectZ0(const GVector3& p, const GVector3& q, GVector3& out) {
    const float t = p.z / (p.z - q.z);
    out = GVector3(p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), 0);
    return t;
}

float IntersectZ(float c, const GVector3& p, const GVector3& q, GVector3& out) {
    const float t = (c - p.z) / (q.z - p.z);
    out = p + (q - p) * t;
    out.z = c;
    return t;
}

float IntersectXZSlope(float k, const GVector3& p, const GVector3& q, GVector3& out) {
    const float t = (k * p.x + p.z) / (k * (p.x - q.x) + p.z - q.z);
    out = p + (q - p) * t;
    return t;
}

float IntersectYZSlope(float k, const GVector3& p, const GVector3& q, GVector3& out) {
    const float t = (k * p.y + p.z) / (k * (p.y - q.y) + p.z - q.z);
    out = p + (q - p) * t;
    return t;
}

bool IntersectSegmentPlane(const GVector3& p, const GVector3& q, float a, float b, float c, float d, GVector3& out,
                           float& t) {
    const GVector3 n(a, b, c);
    const float denominator = Dot(n, q - p);
    if (std::fabs(denominator) < 1e-6f) return false;
    t = -(Dot(n, p) + d) / denominator;
    if (t < -1e-6f || t > 1.000001f) return false;
    out = p + (q - p) * t;
    return true;
}

bool IntersectSegmentPlane(const GVector3& p, const GVector3& q, const GPlane& plane, GVector3& out, float& t) {
    return IntersectSegmentPlane(p, q, plane.normal.x, plane.normal.y, plane.normal.z, plane.d, out, t);
}

void IntersectLinePlane(const GVector3& p1, const GVector3& p2, const GVector3& normal, const GVector3& point,
                        GVector3& out) {
    const float denominator = Dot(p2 - p1, normal);
    if (denominator == 0) {
        out = p2;
        return;
    }
    const float s = Dot(p1 - point, normal) / denominator;
    out = p1 - (p2 - p1) * s;
}

float PointLineDistanceSq(const GVector3& p, const GVector3& a, const GVector3& b) {
    const GVector3 dir = b - a, w = a - p;
    const float dd = Dot(dir, dir);
    const GVector3 rest = dd == 0 ? w : w - dir * (Dot(w, dir) / dd);
    return Dot(rest, rest);
}

void PointOnSegment(const GVector3& p, const GVector3& q, GVector3& out, float percent, float distance) {
    float f;
    if (percent != -1) {
        f = percent / 100;
    } else {
        const float length = (q - p).GetLength();
        if (length == 0) return;
        f = distance / length;
    }
    out = p + (q - p) * f;
}

float PointPolygonDistanceSq(const GVector3& p, const GVector3* points, int n, const GPlane& plane, float inside) {
    if (n <= 0) return 0;
    const GVector3& N = plane.normal;
    bool before = true, closing = true;
    for (int i = 0; i + 1 < n; ++i) {
        const GVector3 D = points[i] - p;
        if (i == 0) {
            if (Dot(points[n - 1] - points[0], D) <= 0) {
                closing = false;
                continue;
            }
            if (Dot(points[1] - points[0], D) > 0) return Dot(D, D);
            before = false;
            continue;
        }
        const GVector3 E = points[i - 1] - points[i];
        if (Dot(E, D) <= 0) {
            if (!before && Dot(Cross(N, E), D) > 0) return PointLineDistanceSq(p, points[i], points[i - 1]);
            before = Dot(points[i + 1] - points[i], D) > 0;
        } else {
            if (Dot(points[i + 1] - points[i], D) > 0) return Dot(D, D);
            before = false;
        }
    }
    const GVector3 D = points[n - 1] - p;
    if (!before && n >= 2) {
        const GVector3 E = points[n - 2] - points[n - 1];
        const float f = Dot(D, E);
        before = f <= 0;
        if (f <= 0 && Dot(Cross(N, E), D) > 0) return PointLineDistanceSq(p, points[n - 1], points[n - 2]);
    }
    if (!closing) {
        const GVector3 E = points[0] - points[n - 1];
        const float l = Dot(D, E);
        closing = l <= 0;
        if (l <= 0 && Dot(Cross(N, E), D) < 0) return PointLineDistanceSq(p, points[n - 1], points[0]);
    }
    if (before || closing) {
        if (inside >= 0) return inside;
        const float e = Dot(N, p) + plane.d;
        return e * e;
    }
    return Dot(D, D);
}

}  // namespace GMath3

// ---- 2-D functions ----

namespace {

float Cross2(const GGeoPoint<float>& p1, const GGeoPoint<float>& p2, const GGeoPoint<float>& p3,
             const GGeoPoint<float>& p4) {
    return (p2.x - p1.x) * (p4.y - p3.y) - (p2.y - p1.y) * (p4.x - p3.x);
}

bool InUnit(float v) { return v >= -1e-6f && v <= 1.000001f; }

}  // namespace

bool GIntersectLines(const GGeoPoint<float>& p1, const GGeoPoint<float>& p2, const GGeoPoint<float>& p3,
                     const GGeoPoint<float>& p4, GGeoPoint<float>& out) {
    const float d = Cross2(p1, p2, p3, p4);
    if (std::fabs(d) < 0.001f) return false;
    const float t = ((p1.y - p3.y) * (p4.x - p3.x) - (p4.y - p3.y) * (p1.x - p3.x)) / d;
    out = {p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
    return true;
}

bool GIntersectSegments(const GGeoPoint<float>& p1, const GGeoPoint<float>& p2, const GGeoPoint<float>& p3,
                        const GGeoPoint<float>& p4, GGeoPoint<float>& out, float& t) {
    const float d = Cross2(p1, p2, p3, p4);
    if (std::fabs(d) < 0.001f) return false;
    t = ((p1.y - p3.y) * (p4.x - p3.x) - (p4.y - p3.y) * (p1.x - p3.x)) / d;
    const float u = ((p1.y - p3.y) * (p2.x - p1.x) - (p2.y - p1.y) * (p1.x - p3.x)) / d;
    if (!InUnit(t) || !InUnit(u)) return false;
    out = {p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
    return true;
}

bool GIntersectSegmentLine(const GGeoPoint<float>& p1, const GGeoPoint<float>& p2, const GGeoPoint<float>& p3,
                           const GGeoPoint<float>& p4, GGeoPoint<float>& out, float& t) {
    const float d = Cross2(p1, p2, p3, p4);
    if (std::fabs(d) < 0.001f) return false;
    t = ((p1.y - p3.y) * (p4.x - p3.x) - (p4.y - p3.y) * (p1.x - p3.x)) / d;
    if (!InUnit(t)) return false;
    out = {p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
    return true;
}

GGeoPoint<float> GCatmullRom(float t, const GGeoPoint<float>& p0, const GGeoPoint<float>& p1,
                             const GGeoPoint<float>& p2, const GGeoPoint<float>& p3) {
    const float t2 = t * t, t3 = t2 * t;
    const float w0 = (2 * t2 - t3 - t) / 2, w1 = (3 * t3 - 5 * t2 + 2) / 2, w2 = (-3 * t3 + 4 * t2 + t) / 2,
                w3 = (t3 - t2) / 2;
    return {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y};
}

// ---- Clipping ----

namespace {

struct Window {
    double xmin, xmax, ymin, ymax;
    explicit Window(const GGeoRect<float>& r) : xmin(r.left), xmax(r.right - 1.0), ymin(r.top), ymax(r.bottom - 1.0) {}
    int Outcode(double x, double y) const {
        return (x < xmin ? 1 : 0) | (x > xmax ? 2 : 0) | (y < ymin ? 4 : 0) | (y > ymax ? 8 : 0);
    }
};

}  // namespace

bool GClipSegmentXY(const GGeoRect<float>& rect, float& x1, float& y1, float& x2, float& y2) {
    if (rect.IsEmpty()) return false;
    const Window w(rect);
    int c1 = w.Outcode(x1, y1), c2 = w.Outcode(x2, y2);
    while ((c1 | c2) != 0 && (c1 & c2) == 0) {
        const int code = c1 != 0 ? c1 : c2;
        const double ax = x1, ay = y1, bx = x2, by = y2;
        double x = 0, y = 0;
        if (code & 1) { x = w.xmin; y = ay + (by - ay) * (w.xmin - ax) / (bx - ax); }
        if (code & 2) { x = w.xmax; y = ay + (by - ay) * (w.xmax - ax) / (bx - ax); }
        if (code & 8) { x = ax + (bx - ax) * (w.ymax - ay) / (by - ay); y = w.ymax; }
        if (code & 4) { x = ax + (bx - ax) * (w.ymin - ay) / (by - ay); y = w.ymin; }
        if (code == c1) {
            x1 = static_cast<float>(x); y1 = static_cast<float>(y);
            c1 = w.Outcode(x1, y1);
        } else {
            x2 = static_cast<float>(x); y2 = static_cast<float>(y);
            c2 = w.Outcode(x2, y2);
        }
    }
    return c1 == 0 && c2 == 0;
}

bool GClipSegment(const GGeoRect<float>& rect, GGeoPoint<float>& a, GGeoPoint<float>& b) {
    return GClipSegmentXY(rect, a.x, a.y, b.x, b.y);
}

bool GClipPolygon(const GGeoRect<float>& rect, const std::vector<GGeoPoint<float>>& in,
                  std::vector<GGeoPoint<float>>& out) {
    if (in.size() < 3) return false;
    const Window w(rect);
    auto add = [&out](double x, double y) { out.emplace_back(static_cast<float>(x), static_cast<float>(y)); };
    for (size_t i = 0; i + 1 < in.size(); ++i) {
        const double x1 = in[i].x, y1 = in[i].y, x2 = in[i + 1].x, y2 = in[i + 1].y;
        double dx = x2 - x1, dy = y2 - y1;
        if (dx == 0) dx = x1 > w.xmin ? -1e-10 : 1e-10;
        if (dy == 0) dy = y1 > w.ymin ? -1e-10 : 1e-10;
        const double xIn = dx > 0 ? w.xmin : w.xmax, xOut = dx > 0 ? w.xmax : w.xmin;
        const double yIn = dy > 0 ? w.ymin : w.ymax, yOut = dy > 0 ? w.ymax : w.ymin;
        const double txIn = (xIn - x1) / dx, tyIn = (yIn - y1) / dy;
        const double tIn1 = std::min(txIn, tyIn), tIn2 = std::max(txIn, tyIn);
        if (tIn1 > 1) continue;
        if (tIn1 > 0) add(xIn, yIn);
        if (tIn2 > 1) continue;
        const double txOut = (xOut - x1) / dx, tyOut = (yOut - y1) / dy;
        const double tOut1 = std::min(txOut, tyOut);
        if (!(tIn2 > 0) && !(tOut1 > 0)) continue;
        if (tIn2 <= tOut1) {
            if (tIn2 > 0) {
                if (txIn > tyIn) add(xIn, y1 + txIn * dy);
                else add(x1 + tyIn * dx, yIn);
            }
            if (tOut1 >= 1) add(x2, y2);
            else if (tyOut > txOut) add(xOut, y1 + txOut * dy);
            else add(x1 + tyOut * dx, yOut);
        } else {
            if (txIn > tyIn) add(xIn, yOut);
            else add(xOut, yIn);
        }
    }
    return out.size() > 2;
}
