#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "toolkit/views/drawing/plane_geometry.h"

namespace {

using Point = GGeoPoint<float>;

void ExpectPoint(const Point& actual, const Point& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(PlaneGeometry, ClassifiesAPointAgainstASegment) {
    struct Case {
        Point p;
        GPointClass expected;
    };
    const Point p0(0, 0), p1(10, 0);
    const Case cases[] = {
        {{5, 0}, kPointBetween}, {{-1, 0}, kPointBehind},     {{11, 0}, kPointBeyond},
        {{0, 0}, kPointOrigin},  {{10, 0}, kPointDestination}, {{5, 1}, kPointLeft},
        {{5, -1}, kPointRight},
    };
    for (const Case& c : cases) EXPECT_EQ(Classify(c.p, p0, p1), c.expected) << c.p.x << ", " << c.p.y;
    // Behind is told by either coordinate on a slanted segment.
    EXPECT_EQ(Classify({-1, -2}, {0, 0}, {1, 2}), kPointBehind);
    EXPECT_EQ(Classify({2, 4}, {0, 0}, {1, 2}), kPointBeyond);
    // A segment of no length: its own point is the origin, any other point on no side lies beyond.
    EXPECT_EQ(Classify({3, 3}, {3, 3}, {3, 3}), kPointOrigin);
}

// Expected angles from atan2, an independent road to the same direction.
TEST(PlaneGeometry, PolarAngleInDegreesAroundTheTurn) {
    EXPECT_EQ(PolarAngle({0, 0}), -1);
    const Point points[] = {{-1, 0}, {1, -1}, {0, 2}, {0, -2}, {1, 1}, {-1, -1}, {-3, 4}, {2, 0}, {4, -0.5f}};
    for (const Point& p : points) {
        const double expected = std::fmod(std::atan2(p.y, p.x) * 180 / std::numbers::pi + 360, 360);
        EXPECT_NEAR(PolarAngle(p), expected, 1e-4) << p.x << ", " << p.y;
    }
    EXPECT_NEAR(PolarAngle({-1, 0}), 180, 1e-5);
    EXPECT_NEAR(PolarAngle({1, -1}), 315, 1e-4);
}

TEST(PlaneGeometry, IntersectAndCrossTellHowLinesMeet) {
    struct Case {
        const char* name;
        GLine e, f;
        GLineMeeting intersect, cross;
        float t;  // the crossing along e, where there is one
    };
    const Case cases[] = {
        {"crossing diagonals", {0, 0, 10, 10}, {0, 10, 10, 0}, kLinesSkew, kLinesSkewCrossing, 0.5f},
        {"apart", {0, 0, 1, 1}, {5, 0, 6, -1}, kLinesSkew, kLinesSkewNotCrossing, 2.5f},
        {"f crossed past e's end", {0, 0, 2, 0}, {5, -1, 5, 1}, kLinesSkew, kLinesSkewNotCrossing, 2.5f},
        {"e crossed past f's end", {5, -1, 5, 1}, {0, 0, 2, 0}, kLinesSkew, kLinesSkewNotCrossing, 0.5f},
        {"touching at an end", {0, 0, 4, 0}, {4, -2, 4, 2}, kLinesSkew, kLinesSkewCrossing, 1.0f},
        {"parallel", {0, 0, 10, 0}, {0, 5, 10, 5}, kLinesParallel, kLinesParallel, 0},
        {"collinear", {0, 0, 10, 0}, {20, 0, 30, 0}, kLinesCollinear, kLinesCollinear, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float t = -99;
        EXPECT_EQ(Intersect(c.e, c.f, t), c.intersect);
        if (c.intersect == kLinesSkew) {
            EXPECT_NEAR(t, c.t, 1e-6f);
        } else {
            EXPECT_EQ(t, -99);  // left as it was
        }
        float crossT = -99;
        EXPECT_EQ(Cross(c.e, c.f, crossT), c.cross);
        if (c.cross == kLinesSkewCrossing) {
            EXPECT_NEAR(crossT, c.t, 1e-6f);
        }
    }
}

TEST(PlaneGeometry, PointOnLineAndCornerControls) {
    ExpectPoint(PointOnLine({1, 2}, {4, 6}, 0), {1, 2});
    ExpectPoint(PointOnLine({1, 2}, {4, 6}, 5), {4, 6});
    ExpectPoint(PointOnLine({1, 2}, {4, 6}, -2.5f), {-0.5f, 0});
    const Point same = PointOnLine({3, 3}, {3, 3}, 1);
    EXPECT_TRUE(std::isnan(same.x) && std::isnan(same.y));

    // The corner (0, 0) between the tangent points (0, 10) and (10, 0).
    const float k = kQuarterCircleControl;
    Point c1, c2;
    Curve({0, 10}, {0, 0}, {10, 0}, k, c1, c2);
    ExpectPoint(c1, {0, 10 - 10 * k});
    ExpectPoint(c2, {10 - 10 * k, 0});
    EXPECT_FLOAT_EQ(kQuarterCircleControl, 0.5522848f);
}

TEST(PlaneGeometry, DistancesAndFeetOnCoefficientLines) {
    // y = 0 as 0x + 1y + 0; 3x + 4y - 5 = 0 lies 1 from the origin.
    EXPECT_FLOAT_EQ(LineToPoint(0, 1, 0, {3, 4}), 4);
    EXPECT_FLOAT_EQ(LineToPoint(0, -2, 0, {3, 4}), -4);
    EXPECT_FLOAT_EQ(LineToPoint(3, 4, -5, {0, 0}), -1);
    EXPECT_EQ(LineToPoint(0, 0, 7, {3, 4}), 0);

    float x = -1, y = -1;
    PointPerp(x, y, 0, 1, 0, {3, 4});
    ExpectPoint({x, y}, {3, 0});
    PointPerp(x, y, 3, 4, -5, {0, 0});
    ExpectPoint({x, y}, {0.6f, 0.8f});
    PointPerp(x, y, 0, 0, 5, {3, 4});
    ExpectPoint({x, y}, {0, 0});
}

TEST(PlaneGeometry, AngleBetweenVectors) {
    EXPECT_NEAR(GDot2({1, 0}, {0, 3}), std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(GDot2({1, 1}, {1, 0}), std::numbers::pi / 4, 1e-6);
    EXPECT_EQ(GDot2({0, 0}, {1, 0}), 0);
    // Parallel and opposite vectors whose rounded cosine overshoots 1 still have an angle.
    EXPECT_NEAR(GDot2({0.1f, 0.3f}, {0.2f, 0.6f}), 0, 1e-3);
    EXPECT_NEAR(GDot2({0.1f, 0.3f}, {-0.2f, -0.6f}), std::numbers::pi, 1e-3);
}

// The fillet of two lines at a right angle: the circle of radius r that
// touches both lines on the side of the other segment's middle has its centre
// r away from each line; the angles are those of the tangent points seen
// from the centre.
TEST(PlaneGeometry, FilletRoundsACornerTowardsBothSegments) {
    struct Case {
        Point p1, p2, p3, p4;
        Point centre, tangent1, tangent2;
    };
    const float r = 2;
    const Case cases[] = {
        {{10, 0}, {0, 0}, {0, 0}, {0, 10}, {r, r}, {r, 0}, {0, r}},
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {10 - r, r}, {10 - r, 0}, {10, r}},
        {{0, 5}, {5, 5}, {5, 5}, {5, -8}, {5 - r, 5 - r}, {5 - r, 5}, {5, 5 - r}},
    };
    for (const Case& c : cases) {
        Point p2 = c.p2, p3 = c.p3;
        float cx = 0, cy = 0, start = 0, sweep = 0;
        ASSERT_TRUE(Fillet(c.p1, p2, p3, c.p4, r, cx, cy, start, sweep));
        ExpectPoint({cx, cy}, c.centre);
        ExpectPoint(p2, c.tangent1);
        ExpectPoint(p3, c.tangent2);
        const Point u(c.tangent1.x - cx, c.tangent1.y - cy), w(c.tangent2.x - cx, c.tangent2.y - cy);
        EXPECT_NEAR(start, std::atan2(u.y, u.x), 1e-6);
        EXPECT_NEAR(sweep, std::atan2(u.x * w.y - u.y * w.x, u.x * w.x + u.y * w.y), 1e-5);
    }
}

TEST(PlaneGeometry, FilletRefusesParallelLinesAndSetsNothing) {
    Point p2(10, 0), p3(0, 5);
    float cx = 7, cy = 7, start = 7, sweep = 7;
    EXPECT_FALSE(Fillet({0, 0}, p2, p3, {10, 5}, 2, cx, cy, start, sweep));
    // The second segment's middle on the first line leaves no side to round towards.
    EXPECT_FALSE(Fillet({0, 0}, p2, p3, {0, -5}, 2, cx, cy, start, sweep));
    EXPECT_EQ(p2, Point(10, 0));
    EXPECT_EQ(p3, Point(0, 5));
    EXPECT_EQ(cx, 7);
    EXPECT_EQ(cy, 7);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(sweep, 7);
}

}  // namespace
