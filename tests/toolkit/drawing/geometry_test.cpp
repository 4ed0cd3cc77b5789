#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolkit/drawing/geometry.h"

namespace {

using RectF = GGeoRect<float>;
using PointF = GGeoPoint<float>;

TEST(Geometry, IntersectIsStrictButAndKeepsTouchingEdges) {
    const RectF a(0, 0, 10, 10), b(10, 2, 20, 8);
    RectF out(1, 1, 1, 1);
    EXPECT_FALSE(RectF::Intersect(out, a, b));
    EXPECT_EQ(out, RectF());
    EXPECT_EQ(a & b, RectF(10, 2, 10, 8));
    EXPECT_EQ(a & RectF(11, 0, 12, 1), RectF());
    EXPECT_TRUE(RectF::Intersect(out, a, RectF(5, -5, 15, 5)));
    EXPECT_EQ(out, RectF(5, 0, 10, 5));
    GGeoRect<double> d;
    EXPECT_TRUE(GGeoRect<double>::Intersect(d, {0, 0, 2, 2}, {1, 1, 3, 3}));
    EXPECT_EQ(d, GGeoRect<double>(1, 1, 2, 2));
}

TEST(Geometry, UnionTreatsEmptyOperands) {
    const RectF empty(3, 3, 3, 9), full(1, 2, 5, 6);
    RectF out;
    EXPECT_TRUE(RectF::Union(out, empty, full));
    EXPECT_EQ(out, full);
    EXPECT_TRUE(RectF::Union(out, full, empty));
    EXPECT_EQ(out, full);
    EXPECT_FALSE(RectF::Union(out, empty, RectF(4, 4, 8, 4)));
    EXPECT_EQ(out, RectF());
    EXPECT_EQ(empty | RectF(4, 4, 8, 4), RectF(4, 4, 8, 4));  // the empty right operand comes back
    EXPECT_EQ(full | RectF(0, 5, 2, 9), RectF(0, 2, 5, 9));
    GGeoRect<SInt32> li;
    EXPECT_TRUE(GGeoRect<SInt32>::Union(li, {0, 0, 1, 1}, {5, 5, 6, 7}));
    EXPECT_EQ(li, GGeoRect<SInt32>(0, 0, 6, 7));
}

TEST(Geometry, ResizeNormalisesAndMirrors) {
    RectF r(0, 0, 4, 4);
    r.Resize(-10, 0);
    EXPECT_EQ(r, RectF(-6, 0, 10, 4));
    EXPECT_EQ(RectF(4, 4, 0, 0).ResizedBy(1, 1), RectF(-1, -1, 5, 5));
    EXPECT_EQ(RectF(0, 0, 4, 4).ResizedByIf(false, 1, 1), RectF(0, 0, 4, 4));
    EXPECT_TRUE(RectF(0, 0, 4, 4).Contains(4, 4));
    EXPECT_FALSE(RectF(0, 0, 4, 4).Contains(4.01f, 0));
    EXPECT_TRUE(RectF(0, 0, 2, 2) < RectF(0, 0, 3, 3));
    EXPECT_TRUE(RectF(0, 0, 2, 2) < RectF(1, 0, 3, 2));  // equal areas, other reaches further right
    EXPECT_FALSE(RectF(1, 0, 3, 2) < RectF(0, 0, 2, 2));
}

TEST(Geometry, BoundsAccumulate) {
    const GBoundRectF empty;
    EXPECT_EQ(GBoundRectF(5, 5, 1, 1), empty);
    EXPECT_EQ(empty.left, 1e9f);
    EXPECT_EQ(empty.right, -1e9f);
    GBoundRectF box;
    box |= PointF(3, 4);
    EXPECT_EQ(box, GBoundRectF(3, 4, 3, 4));
    box |= PointF(-1, 10);
    EXPECT_EQ(box, GBoundRectF(-1, 4, 3, 10));
    GBoundRectF grown;
    grown |= GBoundRectF(0, 0, 1, 1);
    EXPECT_EQ(grown, GBoundRectF(0, 0, 1, 1));
    const GBoundRectF a(0, 0, 1, 1), b(2, 2, 3, 3);
    EXPECT_EQ(a & b, empty);
    GBoundRectF crossed = a;
    crossed &= b;
    EXPECT_EQ(crossed.left, 2);
    EXPECT_EQ(crossed.top, 2);
    EXPECT_EQ(crossed.right, 1);
    EXPECT_EQ(crossed.bottom, 1);
    EXPECT_EQ(a | b, GBoundRectF(0, 0, 3, 3));
    EXPECT_TRUE(GBoundRectF(0, 0, 3, 3).Contains(a));
    EXPECT_TRUE(a.IsInside(GBoundRectF(0, 0, 3, 3)));
    EXPECT_FALSE(a.Contains(PointF(NAN, 0)));
    EXPECT_NE(GBoundRectF(NAN, 0, 1, 1), GBoundRectF(NAN, 0, 1, 1));
}

TEST(Geometry, Ceiling) {
    const std::pair<float, float> cases[] = {{-1.5f, -1}, {1.5f, 2}, {2, 2}, {-0.2f, 0}, {0.0001f, 1}};
    for (auto [x, expected] : cases) {
        EXPECT_EQ(GCeil(x), expected) << x;
        EXPECT_EQ(GICeil(x), static_cast<int32_t>(expected)) << x;
    }
}

// Whole numbers below and above, as the library's floor and ceiling give
// them: either side of zero, of a whole number, of the last float with a
// fraction (2^23) and of the bound where the plain form takes over (2^62).
TEST(Geometry, FloorAndCeilingToLongAgreeWithTheLibrary) {
    const float cases[] = {0.0f,       -0.0f,       0.5f,        -0.5f,          1.0f,           -1.0f,
                           2.999999f,  -2.999999f,  1e-45f,      -1e-45f,        8388607.5f,     -8388607.5f,
                           8388609.0f, -8388609.0f, 16777217.0f, 1e10f,          -1e10f,         0x1p62f,
                           -0x1p62f,   1e18f,       -1e18f,      0x1.fffffep61f, -0x1.fffffep61f, 599.75f};
    for (const float v : cases) {
        // Each value and its neighbours on either side.
        for (const float x : {std::nextafter(v, -INFINITY), v, std::nextafter(v, INFINITY)}) {
            EXPECT_EQ(GFloorToLong(x), static_cast<long>(std::floor(x))) << x;
            EXPECT_EQ(GCeilToLong(x), static_cast<long>(std::ceil(x))) << x;
        }
    }
}

TEST(Geometry, MatricesTransformInvertAndRotate) {
    GMatrix3 m(2, 0, 5, 0, 3, -1, 0, 0, 1);
    EXPECT_EQ(m.Transform(PointF(1, 1)), PointF(7, 2));
    EXPECT_FLOAT_EQ(m.GetDeterminant(), 6);
    const GMatrix3 product = m * m.GetInverse();
    EXPECT_TRUE((product - GMatrix3()) < 1e-6f);
    EXPECT_EQ(m.GetTransposed().m[2][0], 5);
    GMatrix3 scaled = m;
    scaled.Scale(2, 10);
    EXPECT_EQ(scaled, GMatrix3(4, 0, 10, 0, 30, -10, 0, 0, 1));
    // A quarter turn about (1, 1) takes (2, 1) to (1, 2) on a y-down screen.
    GMatrix3 r;
    r.SetRotation(static_cast<float>(M_PI / 2), PointF(1, 1));
    const PointF p = r.Transform(PointF(2, 1));
    EXPECT_NEAR(p.x, 1, 1e-6);
    EXPECT_NEAR(p.y, 2, 1e-6);
    GMatrix3 rotated;
    rotated.Rotate(static_cast<float>(M_PI / 2));
    rotated.Translate(3, 4);
    const PointF q = rotated.Transform(PointF(1, 0));
    EXPECT_NEAR(q.x, 3, 1e-6);
    EXPECT_NEAR(q.y, 5, 1e-6);
    GMatrix3 y;
    y.RotationY(static_cast<float>(M_PI / 2));
    EXPECT_NEAR(y.m[0][2], -1, 1e-6);
    EXPECT_NEAR(y.m[2][0], 1, 1e-6);
    EXPECT_EQ(2.0f * GMatrix3(), GMatrix3() + GMatrix3());
    EXPECT_EQ(GMatrix3() / 2.0f, GMatrix3() * 0.5f);
}

TEST(Geometry, LineIntersections) {
    PointF out;
    float t = 0;
    EXPECT_TRUE(GIntersectLines({0, 0}, {2, 2}, {0, 2}, {2, 0}, out));
    EXPECT_EQ(out, PointF(1, 1));
    // Determinant magnitude 0.0009 counts as parallel.
    EXPECT_FALSE(GIntersectLines({0, 0}, {1, 0}, {0, 1}, {1, 1.0009f}, out));
    EXPECT_FALSE(GIntersectSegments({0, 0}, {1, 1}, {0, 4}, {4, 0}, out, t));
    EXPECT_TRUE(GIntersectSegmentLine({0, 0}, {1, 1}, {0, 2}, {0.5f, 1.5f}, out, t));
    EXPECT_FLOAT_EQ(out.x, 1);
    EXPECT_FLOAT_EQ(t, 1);
    const PointF mid = GCatmullRom(0.5f, {0, 0}, {1, 0}, {2, 0}, {3, 0});
    EXPECT_FLOAT_EQ(mid.x, 1.5f);
    EXPECT_EQ(GCatmullRom(0, {9, 9}, {1, 2}, {5, 5}, {9, 9}), PointF(1, 2));
}

TEST(Geometry, SegmentClipping) {
    const RectF r(0, 0, 10, 10);
    struct Case {
        PointF a, b;
        bool visible;
        PointF ca, cb;
    };
    const Case cases[] = {
        {{2, 2}, {5, 5}, true, {2, 2}, {5, 5}},
        {{-5, 1}, {-1, 8}, false, {}, {}},
        {{-5, 5}, {20, 5}, true, {0, 5}, {9, 5}},
        // Towards the bottom-right corner beyond: bottom edge after the right edge.
        {{5, 5}, {15, 25}, true, {5, 5}, {7, 9}},
    };
    for (const Case& c : cases) {
        PointF a = c.a, b = c.b;
        EXPECT_EQ(GClipSegment(r, a, b), c.visible);
        if (c.visible) {
            EXPECT_EQ(a, c.ca);
            EXPECT_EQ(b, c.cb);
        }
    }
    PointF a(0, 0), b(5, 5);
    EXPECT_FALSE(GClipSegment(RectF(3, 3, 3, 9), a, b));
}

TEST(Geometry, PolygonClipping) {
    const RectF r(0, 0, 10, 10);
    std::vector<PointF> out;
    EXPECT_FALSE(GClipPolygon(r, {{1, 1}, {2, 2}}, out));
    EXPECT_TRUE(out.empty());
    const std::vector<PointF> inside{{1, 1}, {5, 1}, {5, 5}, {1, 1}};
    EXPECT_TRUE(GClipPolygon(r, inside, out));
    EXPECT_EQ(out, (std::vector<PointF>{{5, 1}, {5, 5}, {1, 1}}));
    out.clear();
    // A square larger than the window keeps every point within 0..9.
    EXPECT_TRUE(GClipPolygon(r, {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}, {-5, -5}}, out));
    for (const PointF& p : out) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 9);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 9);
    }
}

TEST(Geometry, SpaceFunctions) {
    GVector3 out(7, 7, 7);
    GMath3::PointOnSegment({0, 0, 0}, {2, 4, 6}, out, 50, 0);
    EXPECT_EQ(out, GVector3(1, 2, 3));
    GVector3 kept(7, 7, 7);
    GMath3::PointOnSegment({1, 1, 1}, {1, 1, 1}, kept, -1, 3);
    EXPECT_EQ(kept, GVector3(7, 7, 7));
    EXPECT_FLOAT_EQ(GMath3::IntersectZ0({0, 0, 2}, {4, 2, -2}, out), 0.5f);
    EXPECT_EQ(out, GVector3(2, 1, 0));
    float t = 0;
    GPlane plane{{0, 0, 2}, -2};  // z = 1
    EXPECT_TRUE(GMath3::IntersectSegmentPlane({0, 0, 0}, {0, 0, 4}, plane, out, t));
    EXPECT_FLOAT_EQ(t, 0.25f);
    EXPECT_FALSE(GMath3::IntersectSegmentPlane({0, 0, 2}, {0, 0, 4}, plane, out, t));
    EXPECT_FLOAT_EQ(GMath3::PointLineDistanceSq({0, 3, 0}, {0, 0, 0}, {5, 0, 0}), 9);
    GPlane doubled{{0, 0, 4}, -4};
    EXPECT_FALSE(GMath3::PlanesEqual(plane, doubled));
    EXPECT_TRUE(GMath3::PlanesEquivalent(plane, doubled));
    EXPECT_TRUE(GMath3::IsInFrontOf({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}));
    // A unit square in z = 0, wound so that the normal +z sees it clockwise: a point above its middle is at the plane distance,
    // a point beyond a corner at the corner distance.
    const GVector3 square[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const GPlane floor{{0, 0, 1}, 0};
    EXPECT_FLOAT_EQ(GMath3::PointPolygonDistanceSq({0.5f, 0.5f, 2}, square, 4, floor, -1), 4);
    EXPECT_FLOAT_EQ(GMath3::PointPolygonDistanceSq({0.5f, 0.5f, 2}, square, 4, floor, 0), 0);
    EXPECT_FLOAT_EQ(GMath3::PointPolygonDistanceSq({-1, -1, 0}, square, 4, floor, -1), 2);
}

}  // namespace

#include "toolkit/drawing/geometry_stream.h"
#include "toolkit/foundation/exceptions.h"

namespace {

TEST(Geometry, ValuesRoundTripThroughStreams) {
    uint8_t buffer[128] = {};
    GMemoryStream writer(static_cast<void*>(buffer), sizeof buffer, kBigEndian);
    const GGeoRect<float> rect(1.5f, -2, 3, 4);
    const GGeoRect<long> rectL(-7, 8, 9, 10);
    GMatrix3 matrix(1, 2, 3, 4, 5, 6, 7, 8, 9);
    writer << rect << rectL << GGeoPoint<float>(5, 6) << GVector3(1, 2, 3) << matrix;
    EXPECT_EQ(buffer[0], 0x3F);  // 1.5f is 0x3FC00000, big-endian first
    EXPECT_EQ(buffer[1], 0xC0);
    GMemoryStream reader(static_cast<void*>(buffer), sizeof buffer, kBigEndian);
    GGeoRect<float> r;
    GGeoRect<long> rl;
    GGeoPoint<float> p;
    GVector3 v;
    GMatrix3 m;
    reader >> r >> rl >> p >> v >> m;
    EXPECT_EQ(r, rect);
    EXPECT_EQ(rl, rectL);
    EXPECT_EQ(p, GGeoPoint<float>(5, 6));
    EXPECT_EQ(v, GVector3(1, 2, 3));
    EXPECT_EQ(m, matrix);
    const uint8_t shortData[6] = {};
    GMemoryStream damaged(static_cast<const void*>(shortData), sizeof shortData, kBigEndian);
    GGeoRect<float> untouched(9, 9, 9, 9);
    EXPECT_THROW(damaged >> untouched, GSystemException);
    EXPECT_EQ(untouched, GGeoRect<float>(9, 9, 9, 9));
}

}  // namespace
