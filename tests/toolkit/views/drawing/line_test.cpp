#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "toolkit/views/drawing/line.h"

namespace {

using Point = GGeoPoint<float>;

void ExpectPoint(const Point& actual, const Point& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(Line, SlopeOfAVerticalIsTheLargestFloat) {
    EXPECT_FLOAT_EQ(GLine(0, 0, 4, 2).GetSlope(), 0.5f);
    EXPECT_FLOAT_EQ(GLine(1, 1, 3, -3).GetYAt(2), -1.0f);
    const GLine vertical(2, 0, 2, 10);
    EXPECT_EQ(vertical.GetSlope(), 3.4028235e38f);
    EXPECT_EQ(vertical.GetSlope(), std::numeric_limits<float>::max());
    EXPECT_GT(std::fabs(vertical.GetYAt(3)), 1e37f);
}

TEST(Line, MeasuresAndMoves) {
    GLine line(1, 2, 4, 6);
    EXPECT_FLOAT_EQ(line.GetLength(), 5);
    ExpectPoint(line.GetMidpoint(), {2.5f, 4});
    ExpectPoint(line.GetPointAt(0.2f), {1.6f, 2.8f});
    ExpectPoint(line.Interpolate(0.2f), {1.6f, 2.8f});
    ExpectPoint(line.GetPointAt(-1), {-2, -2});
    // Twice the triangle's signed area: (3, 4) x (q - p0).
    EXPECT_FLOAT_EQ(line.GetSide({1, 7}), 3 * 5 - 4 * 0);
    EXPECT_FLOAT_EQ(line.GetSide({5, 2}), 3 * 0 - 4 * 4);
    EXPECT_FLOAT_EQ(line.GetSide({7, 10}), 0);

    line.PushPoint(9, 9);
    EXPECT_EQ(line, GLine(4, 6, 9, 9));
    line.Reverse();
    EXPECT_EQ(line, GLine(9, 9, 4, 6));
    EXPECT_EQ(GLine(), GLine(0, 0, 0, 0));
}

TEST(Line, RelativeDistanceIsInLengthsOfTheLine) {
    EXPECT_FLOAT_EQ(GLine(0, 0, 2, 0).GetRelativeDistance(GLine(3, 4, 9, 9)), 2.5f);
    EXPECT_FLOAT_EQ(GLine(1, 1, 1, 1).GetRelativeDistance(GLine(3, 4, 9, 9)), 0);
}

// n = (y0 - y1, x1 - x0) / |p1 - p0|; the perpendicular runs from +d n to -d n.
TEST(Line, PerpendicularsCrossAtTheEnds) {
    const GLine line(0, 0, 10, 0);
    const GLine atStart = line.GetPerpAtStart(2), atEnd = line.GetPerpAtEnd(2);
    ExpectPoint(atStart.p0, {0, 2});
    ExpectPoint(atStart.p1, {0, -2});
    ExpectPoint(atEnd.p0, {10, 2});
    ExpectPoint(atEnd.p1, {10, -2});

    const GLine slanted(1, 1, 4, 5);
    const GLine across = slanted.GetPerpAtEnd(1.5f);
    const float dx = 3, dy = 4, length = 5;
    ExpectPoint(across.p0, {4 - 1.5f * dy / length, 5 + 1.5f * dx / length});
    ExpectPoint(across.GetMidpoint(), slanted.p1);
    EXPECT_NEAR(across.GetLength(), 3, 1e-5f);
}

TEST(Line, IntersectionOfParallelLinesIsTheMeanOfTheEnds) {
    ExpectPoint(GLine(0, 0, 10, 0).GetIntersection(GLine(0, 5, 10, 5)), {5, 2.5f});
    ExpectPoint(GLine(0, 0, 10, 10).GetIntersection(GLine(0, 10, 10, 0)), {5, 5});
    // Infinite lines: the crossing may lie outside both segments.
    ExpectPoint(GLine(0, 0, 1, 0).GetIntersection(GLine(5, 1, 5, 2)), {5, 0});
}

TEST(Line, FootOfThePerpendicular) {
    ExpectPoint(GLine(0, 0, 10, 0).LinePointPerp({3, 4}), {3, 0});
    ExpectPoint(GLine(0, 0, 10, 10).LinePointPerp({0, 10}), {5, 5});
    ExpectPoint(GLine(2, 2, 2, 2).LinePointPerp({7, 7}), {0, 0});  // no direction: no foot
}

TEST(Line, CrossedByInEitherDirection) {
    const GLine line(0, 0, 10, 0);
    EXPECT_TRUE(line.IsCrossedBy(GLine(5, -5, 5, 5)));
    EXPECT_TRUE(line.IsCrossedBy(GLine(5, 5, 5, -5)));
    EXPECT_TRUE(GLine(10, 0, 0, 0).IsCrossedBy(GLine(1, 1, 2, -1)));
    EXPECT_FALSE(line.IsCrossedBy(GLine(5, 1, 5, 5)));     // above the line
    EXPECT_FALSE(line.IsCrossedBy(GLine(12, -5, 12, 5)));  // crosses the line past the end
    EXPECT_FALSE(line.IsCrossedBy(GLine(5, 0, 5, 5)));     // touches only
    EXPECT_FALSE(line.IsCrossedBy(GLine(2, 0, 8, 0)));     // overlaps on the line
}

TEST(Line, QuarterTurnRoundsHalvesAwayFromZero) {
    struct Case {
        GLine before, after;
    };
    const Case cases[] = {
        {{0, 0, 3, 0}, {2, 2, 2, -2}},    // (1.5, 1.5) and (1.5, -1.5)
        {{-3, 0, 0, 0}, {-2, 2, -2, -2}}, // (-1.5, 1.5) and (-1.5, -1.5)
        {{0, 0, 0, 4}, {-2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        GLine line = c.before;
        line.RotateQuarterRounded();
        EXPECT_EQ(line, c.after);
    }
}

}  // namespace
