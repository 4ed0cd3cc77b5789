#pragma once
// The toolkit's plain geometry: rectangles and points over three coordinate
// types (y grows downward), the bounds accumulator, ceiling helpers, 3x3
// matrices, 3-component vectors and planes, intersections, and the clipping
// of segments and polygons to a pixel rectangle. All are plain values.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using GFloat32 = float;
using SInt32 = int32_t;

template <typename T>
struct GGeoPoint {
    T x{};
    T y{};
    constexpr GGeoPoint() = default;
    constexpr GGeoPoint(T px, T py) : x(px), y(py) {}
    constexpr bool operator==(const GGeoPoint&) const = default;
};

template <typename T>
struct GGeoRect {
    T left{}, top{}, right{}, bottom{};

    constexpr GGeoRect() = default;
    constexpr GGeoRect(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}
    constexpr bool operator==(const GGeoRect&) const = default;

    T Width() const { return right - left; }
    T Height() const { return bottom - top; }
    bool IsEmpty() const { return left == right || top == bottom; }

    // Strict overlap or the all-zero rectangle and false. Always inlined: a
    // drawing pass cuts rectangles many times, and a call costs more than
    // the four compares.
    [[gnu::always_inline]] static bool Intersect(GGeoRect& out, const GGeoRect& a, const GGeoRect& b) {
        const GGeoRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                         std::min(a.bottom, b.bottom));
        if (r.left < r.right && r.top < r.bottom) {
            out = r;
            return true;
        }
        out = GGeoRect();
        return false;
    }

    // Keeps a zero-width or zero-height overlap; only a crossed result is zeroed.
    GGeoRect operator&(const GGeoRect& o) const {
        const GGeoRect r(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                         std::min(bottom, o.bottom));
        if (r.left > r.right || r.top > r.bottom) return GGeoRect();
        return r;
    }
    GGeoRect& operator&=(const GGeoRect& o) { return *this = *this & o; }

    static bool Union(GGeoRect& out, const GGeoRect& a, const GGeoRect& b) {
        if (a.IsEmpty() && b.IsEmpty()) {
            out = GGeoRect();
            return false;
        }
        if (a.IsEmpty()) out = b;
        else if (b.IsEmpty()) out = a;
        else out = MinMax(a, b);
        return true;
    }

    GGeoRect operator|(const GGeoRect& o) const {
        if (IsEmpty()) return o;
        if (o.IsEmpty()) return *this;
        return MinMax(*this, o);
    }
    GGeoRect& operator|=(const GGeoRect& o) { return *this = *this | o; }

    void Resize(T dx, T dy) {
        Normalise();
        if (dx != 0) { left -= dx; right += dx; }
        if (dy != 0) { top -= dy; bottom += dy; }
        Normalise();
    }
    GGeoRect ResizedBy(T dx, T dy) const {
        GGeoRect r = *this;
        r.Resize(dx, dy);
        return r;
    }
    GGeoRect ResizedByIf(bool flag, T dx, T dy) const { return flag ? ResizedBy(dx, dy) : *this; }

    bool Contains(T x, T y) const { return x >= left && y >= top && x <= right && y <= bottom; }

    // By area; equal areas order by the right and top edges.
    bool operator<(const GGeoRect& o) const {
        const auto mine = Width() * Height(), theirs = o.Width() * o.Height();
        if (mine != theirs) return mine < theirs;
        return o.right > right || o.top > top;
    }

private:
    static GGeoRect MinMax(const GGeoRect& a, const GGeoRect& b) {
        return GGeoRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                        std::max(a.bottom, b.bottom));
    }
    void Normalise() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
};

// The process-wide zero values that mean "nothing set".
extern const GGeoPoint<long> gZeroPointL;
extern const GGeoPoint<float> gZeroPointF;
extern const GGeoPoint<double> gZeroPointD;
extern const GGeoRect<long> gZeroRectL;
extern const GGeoRect<float> gZeroRectF;
extern const GGeoRect<double> gZeroRectD;

// Accumulated bounds; the empty value (1e9, 1e9, -1e9, -1e9) turns into the
// first box or point united with it.
struct GBoundRectF {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;

    GBoundRectF() = default;
    GBoundRectF(float l, float t, float r, float b);

    GBoundRectF& operator|=(const GBoundRectF& o);
    // Inline and without branches (a minimum and a maximum a side, NaN
    // leaving the side as it was): a path's bounds take every one of its
    // points, which go up and down unpredictably.
    GBoundRectF& operator|=(const GGeoPoint<float>& p) {
        left = p.x < left ? p.x : left;
        right = p.x > right ? p.x : right;
        top = p.y < top ? p.y : top;
        bottom = p.y > bottom ? p.y : bottom;
        return *this;
    }
    GBoundRectF& operator&=(const GBoundRectF& o);
    bool operator==(const GBoundRectF& o) const;
    bool operator!=(const GBoundRectF& o) const { return !(*this == o); }
    bool IsInside(const GBoundRectF& other) const;
    bool Contains(const GBoundRectF& other) const;
    bool Contains(const GGeoPoint<float>& p) const;
};
GBoundRectF operator|(const GBoundRectF& a, const GBoundRectF& b);
GBoundRectF operator&(const GBoundRectF& a, const GBoundRectF& b);

float GCeil(float x);
int32_t GICeil(float x);

// The values of static_cast<long>(std::floor(v)) and
// static_cast<long>(std::ceil(v)), taken by truncation where that is exact
// (magnitudes below 2^62); NaN and larger values take the plain form.
inline long GFloorToLong(float v) {
    if (!(std::fabs(v) < 0x1p62f)) return static_cast<long>(std::floor(v));
    const long whole = static_cast<long>(v);
    return static_cast<float>(whole) > v ? whole - 1 : whole;
}
inline long GCeilToLong(float v) {
    if (!(std::fabs(v) < 0x1p62f)) return static_cast<long>(std::ceil(v));
    const long whole = static_cast<long>(v);
    return static_cast<float>(whole) < v ? whole + 1 : whole;
}

struct GVector3 {
    float x = 0, y = 0, z = 0;
    constexpr GVector3() = default;
    constexpr GVector3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}
    float GetLength() const;
    GVector3& operator/=(float d) {
        x /= d; y /= d; z /= d;
        return *this;
    }
    bool operator==(const GVector3&) const = default;
};
inline GVector3 operator+(const GVector3& a, const GVector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline GVector3 operator-(const GVector3& a, const GVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline GVector3 operator*(const GVector3& a, float f) { return {a.x * f, a.y * f, a.z * f}; }
inline float Dot(const GVector3& a, const GVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline GVector3 Cross(const GVector3& a, const GVector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
GVector3 operator/(const GVector3& v, float d);
// All three magnitudes strictly below the bound.
bool operator<(const GVector3& v, float bound);

struct GPlane {
    GVector3 normal;
    float d = 0;
    void Normalize();
};

class GMatrix3 {
public:
    float m[3][3];

    GMatrix3();
    GMatrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);

    GMatrix3& operator+=(const GMatrix3& o);
    GMatrix3& operator-=(const GMatrix3& o);
    GMatrix3& operator*=(float f);
    GMatrix3& operator*=(const GMatrix3& o);
    bool operator==(const GMatrix3& o) const;
    bool operator!=(const GMatrix3& o) const { return !(*this == o); }

    void Transpose();
    GMatrix3 GetTransposed() const;
    float GetDeterminant() const;
    // The caller must not invert a singular matrix.
    GMatrix3 GetInverse() const;
    bool IsSmallerThan(float bound) const;
    void Scale(float sx, float sy);
    void SetRotation(float angle, const GGeoPoint<float>& centre);
    void Rotate(float angle);
    void Translate(float tx, float ty) { m[0][2] += tx; m[1][2] += ty; }
    void Translate(const GGeoPoint<float>& p) { Translate(p.x, p.y); }
    void RotationX(float a);
    void RotationY(float a);
    void RotationZ(float a);
    // Inline: paths put every point through it as they are drawn.
    GGeoPoint<float> Transform(const GGeoPoint<float>& p) const {
        return {p.x * m[0][0] + p.y * m[0][1] + m[0][2], p.x * m[1][0] + p.y * m[1][1] + m[1][2]};
    }
};
GMatrix3 operator+(GMatrix3 a, const GMatrix3& b);
GMatrix3 operator-(GMatrix3 a, const GMatrix3& b);
GMatrix3 operator*(GMatrix3 a, float f);
GMatrix3 operator*(float f, GMatrix3 a);
GMatrix3 operator/(GMatrix3 a, float f);
GMatrix3 operator*(GMatrix3 a, const GMatrix3& b);
inline bool operator<(const GMatrix3& a, float bound) { return a.IsSmallerThan(bound); }
inline bool operator>(float bound, const GMatrix3& a) { return a.IsSmallerThan(bound); }

// The two upper rows of a GMatrix3.
struct GMatrix23 {
    float m[2][3] = {{1, 0, 0}, {0, 1, 0}};
    GGeoPoint<float> Transform(const GGeoPoint<float>& p) const {
        return {p.x * m[0][0] + p.y * m[0][1] + m[0][2], p.x * m[1][0] + p.y * m[1][1] + m[1][2]};
    }
    GMatrix23& operator*=(float f) {
        for (auto& row : m)
            for (float& v : row) v *= f;
        return *this;
    }
};

namespace GMath3 {
bool PlanesEqual(const GPlane& a, const GPlane& b);
bool PlanesEquivalent(const GPlane& a, const GPlane& b);
bool IsInFrontOf(const GVector3& p1, const GVector3& p2, const GVector3& p3, const GVector3& q);
float IntersectZ0(const GVector3& p, const GVector3& q, GVector3& out);
float IntersectZ(float c, const GVector3& p, const GVector3& q, GVector3& out);
float IntersectXZSlope(float k, const GVector3& p, const GVector3& q, GVector3& out);
float IntersectYZSlope(float k, const GVector3& p, const GVector3& q, GVector3& out);
bool IntersectSegmentPlane(const GVector3& p, const GVector3& q, const GPlane& plane, GVector3& out, float& t);
bool IntersectSegmentPlane(const GVector3& p, const GVector3& q, float a, float b, float c, float d, GVector3& out,
                           float& t);
void IntersectLinePlane(const GVector3& p1, const GVector3& p2, const GVector3& normal, const GVector3& point,
                        GVector3& out);
float PointLineDistanceSq(const GVector3& p, const GVector3& a, const GVector3& b);
void PointOnSegment(const GVector3& p, const GVector3& q, GVector3& out, float percent, float distance);
float PointPolygonDistanceSq(const GVector3& p, const GVector3* points, int n, const GPlane& plane, float inside);
}  // namespace GMath3

bool GIntersectLines(const GGeoPoint<float>& p1, const GGeoPoint<float>& p2, const GGeoPoint<float>& p3,
                     const GGeoPoint<float>& p4, GGeoPoint<float>& out);
bool GIntersectSegments(const GGeoPoint<float>& p1, const GGeoPoint<float>& p2, const GGeoPoint<float>& p3,
                        const GGeoPoint<float>& p4, GGeoPoint<float>& out, float& t);
bool GIntersectSegmentLine(const GGeoPoint<float>& p1, const GGeoPoint<float>& p2, const GGeoPoint<float>& p3,
                           const GGeoPoint<float>& p4, GGeoPoint<float>& out, float& t);
GGeoPoint<float> GCatmullRom(float t, const GGeoPoint<float>& p0, const GGeoPoint<float>& p1,
                             const GGeoPoint<float>& p2, const GGeoPoint<float>& p3);

// Pixel clipping: the right and bottom edges are exclusive.
bool GClipSegment(const GGeoRect<float>& rect, GGeoPoint<float>& a, GGeoPoint<float>& b);
bool GClipSegmentXY(const GGeoRect<float>& rect, float& x1, float& y1, float& x2, float& y2);
bool GClipPolygon(const GGeoRect<float>& rect, const std::vector<GGeoPoint<float>>& in,
                  std::vector<GGeoPoint<float>>& out);
