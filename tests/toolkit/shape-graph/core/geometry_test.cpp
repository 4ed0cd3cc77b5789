// The value types of the graph's two spaces: polar forms, the side-order
// rules of value rectangles, and the single-precision segment tests.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/co_line.h"
#include "toolkit/shape-graph/core/co_rect.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/core/points.h"
#include "toolkit/shape-graph/core/triple.h"

namespace {

struct AngleCase {
    double x, y, degrees;
};

TEST(ShapeGraphPoints, PolarAngleInBothPrecisions) {
    const AngleCase cases[] = {
        {0, 0, 0}, {-1, 0, 180}, {0, -2, 270}, {1, -1, 315}, {0, 3, 90}, {1, 1, 45}, {-1, 1, 135}, {-1, -1, 225},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_NEAR(ZUZCoPointXY(c.x, c.y).GetAngle(), c.degrees, 1e-5);
        EXPECT_NEAR(ZUZPxPoint(float(c.x), float(c.y)).GetAngle(), c.degrees, 1e-4);
    }
}

TEST(ShapeGraphPoints, LengthAndPolarSet) {
    EXPECT_EQ(ZUZCoPointXY(3, 4).GetLength(), 5.0);
    EXPECT_FLOAT_EQ(ZUZPxPoint(3, 4).GetLength(), 5.0f);
    // The value length is a float root widened: no more than float precision.
    EXPECT_EQ(ZUZCoPointXY(1, 1).GetLength(), double(std::sqrt(2.0f)));

    ZUZCoPointXY p(1, 0);
    EXPECT_TRUE(p.SetPolar(2, 90));
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 2, 1e-6);
    EXPECT_FALSE(p.SetPolar(2, 90)) << "the same polar point again changes nothing";

    ZUZPxPoint q;
    EXPECT_TRUE(q.SetPolar(1, 180));
    EXPECT_NEAR(q.x, -1, 1e-6);
    EXPECT_NEAR(q.y, 0, 1e-6);
}

TEST(ShapeGraphRect, InsetMovesSidesInwardsOnEitherOrder) {
    ZUZCoRectXY normal(0, 10, 10, 0);
    normal.Inset(1, 1);
    EXPECT_EQ(normal, ZUZCoRectXY(1, 9, 9, 1));

    ZUZCoRectXY reversed(10, 0, 0, 10);
    reversed.Inset(1, 1);
    EXPECT_EQ(reversed, ZUZCoRectXY(9, 1, 1, 9));

    ZUZCoRectXY outset(0, 10, 10, 0);
    outset.Outset(2, 3);
    EXPECT_EQ(outset, ZUZCoRectXY(-2, 13, 12, -3));
}

TEST(ShapeGraphRect, ContainmentOfPointsAndRectangles) {
    const ZUZCoRectXY orders[] = {{0, 10, 10, 0}, {10, 10, 0, 0}, {0, 0, 10, 10}, {10, 0, 0, 10}};
    for (const ZUZCoRectXY& r : orders) {
        EXPECT_TRUE(r.Contains(0, 0));
        EXPECT_TRUE(r.Contains(10, 5));
        EXPECT_FALSE(r.Contains(10.5, 5));
        EXPECT_FALSE(r.Contains(std::nan(""), 5));
    }
    // Sharing the left edge: inside in the normal order, not on a reversed axis.
    EXPECT_TRUE(ZUZCoRectXY(0, 10, 10, 0).ContainsRect({0, 8, 5, 2}));
    EXPECT_FALSE(ZUZCoRectXY(10, 10, 0, 0).ContainsRect({10, 8, 5, 2}));
    EXPECT_TRUE(ZUZCoRectXY(10, 10, 0, 0).ContainsRect({9, 8, 5, 2}));
    EXPECT_FALSE(ZUZCoRectXY(0, 10, 10, 0).ContainsRect({-1, 8, 5, 2}));

    // The sides of r are read in this rectangle's order.
    EXPECT_TRUE(ZUZCoRectXY(0, 10, 10, 0).ContainsPointOf({0, 10, 10, 0}, {5, 5}));
    EXPECT_FALSE(ZUZCoRectXY(0, 10, 10, 0).ContainsPointOf({10, 10, 0, 0}, {5, 5}));
    EXPECT_TRUE(ZUZCoRectXY(10, 10, 0, 0).ContainsPointOf({10, 10, 0, 0}, {5, 5}));
}

TEST(ShapeGraphRect, OverlapCountsTheNearTouchOnly) {
    const ZUZCoRectXY r(0, 10, 10, 0);
    EXPECT_TRUE(r.Intersects({-5, 10, 0, 0}));
    EXPECT_FALSE(r.Intersects({10, 10, 15, 0}));
    EXPECT_TRUE(r.Intersects({5, 5, 15, -5}));
    EXPECT_FALSE(r.Intersects({20, 5, 25, -5}));
}

TEST(ShapeGraphRect, IntersectionAndUnionKeepThisOrder) {
    // Disjoint rectangles give crossed sides, not the empty rectangle.
    const ZUZCoRectXY crossed = ZUZCoRectXY(0, 10, 10, 0) & ZUZCoRectXY(20, 10, 30, 0);
    EXPECT_EQ(crossed, ZUZCoRectXY(20, 10, 10, 0));

    EXPECT_EQ(ZUZCoRectXY(0, 10, 10, 0) & ZUZCoRectXY(5, 15, 15, 5), ZUZCoRectXY(5, 10, 10, 5));
    EXPECT_EQ(ZUZCoRectXY(10, 10, 0, 0) & ZUZCoRectXY(5, 15, 15, 5), ZUZCoRectXY(10, 10, 5, 5));

    const ZUZCoRectXY reversed(10, 0, 0, 10);
    EXPECT_EQ(ZUZ::CoRectEmpty | reversed, reversed);
    EXPECT_EQ(reversed | ZUZ::CoRectEmpty, reversed);
    EXPECT_EQ(ZUZCoRectXY(0, 10, 10, 0) | ZUZCoRectXY(5, 15, 15, 5), ZUZCoRectXY(0, 15, 15, 0));
    EXPECT_EQ(reversed | ZUZCoRectXY(5, 15, 15, 5), ZUZCoRectXY(15, 0, 0, 15));
}

TEST(ShapeGraphRect, IntersectAndUniteReportAnArea) {
    ZUZCoRectXY out(1, 2, 3, 4);
    EXPECT_TRUE(ZUZCoRectXY::Intersect(out, {0, 10, 10, 0}, {5, 15, 15, 5}));
    EXPECT_EQ(out, ZUZCoRectXY(5, 10, 10, 5));
    EXPECT_TRUE(ZUZCoRectXY::Intersect(out, {10, 0, 0, 10}, {5, 15, 15, 5})) << "any side order";
    EXPECT_EQ(out, ZUZCoRectXY(5, 10, 10, 5));
    EXPECT_FALSE(ZUZCoRectXY::Intersect(out, {0, 10, 10, 0}, {20, 10, 30, 0}));
    EXPECT_EQ(out, ZUZ::CoRectEmpty);

    const ZUZCoRectXY a(0, 10, 10, 0), empty;
    ZUZCoRectXY united(1, 2, 3, 4);
    EXPECT_FALSE(ZUZCoRectXY::Unite(&united, nullptr, &a));
    EXPECT_EQ(united, ZUZCoRectXY(1, 2, 3, 4)) << "a null argument writes nothing";
    EXPECT_FALSE(ZUZCoRectXY::Unite(&united, &empty, &empty));
    EXPECT_EQ(united, ZUZ::CoRectEmpty);
    EXPECT_TRUE(ZUZCoRectXY::Unite(&united, &empty, &a));
    EXPECT_EQ(united, a);
}

TEST(ShapeGraphRect, SizeIsPositiveOnEveryOrder) {
    EXPECT_EQ(ZUZCoRectXY(10, 0, 0, 10).GetSize(), ZUZCoPointXY(10, 10));
    EXPECT_EQ(ZUZCoRectXY(20, 30, 20000, -30).GetSize(), ZUZCoPointXY(19980, 60));
}

TEST(ShapeGraphLine, IntersectionsOnAndOffTheSegments) {
    const ZUZCoLineXY diagonal({0, 0}, {10, 10});
    EXPECT_EQ(diagonal.GetIntersection({{0, 10}, {10, 0}}, true, true), ZUZCoPointXY(5, 5));
    // The infinite lines cross at (20, 20), beyond both segments.
    const ZUZCoLineXY far({20, 0}, {20, 10});
    EXPECT_EQ(diagonal.GetIntersection(far, false, false), ZUZCoPointXY(20, 20));
    EXPECT_EQ(diagonal.GetIntersection(far, true, false), ZUZ::CoPointInvalid);
    EXPECT_EQ(diagonal.GetIntersection(far, false, true), ZUZ::CoPointInvalid);
    EXPECT_FALSE(diagonal.Intersects(far));
    // Touching at an end point counts.
    EXPECT_TRUE(diagonal.Intersects({{10, 10}, {20, 0}}));
    // Collinear and overlapping: the mean of the four ends, which lies on both.
    EXPECT_EQ(diagonal.GetIntersection({{5, 5}, {15, 15}}, true, true), ZUZCoPointXY(7.5, 7.5));
}

TEST(ShapeGraphLine, PerpendicularFootAndLength) {
    const ZUZCoLineXY line({0, 0}, {10, 0});
    EXPECT_EQ(line.GetPerpendicularFoot({3, 7}), ZUZCoPointXY(3, 0));
    EXPECT_EQ(ZUZCoLineXY({0, 0}, {3, 4}).GetLength(), 5.0);
}

TEST(ShapeGraphRect, LineCrossingAnEdge) {
    const ZUZCoRectXY r(0, 10, 10, 0);
    EXPECT_TRUE(r.IntersectsLine({{-5, 5}, {5, 5}}));
    EXPECT_TRUE(r.IntersectsLine({{5, 15}, {5, -5}}));
    EXPECT_FALSE(r.IntersectsLine({{2, 2}, {8, 8}})) << "wholly inside crosses no edge";
    EXPECT_FALSE(r.IntersectsLine({{20, 20}, {30, 30}}));
}

TEST(ShapeGraphConstants, ValuesOfTheSharedConstants) {
    EXPECT_EQ(ZUZ::PxPointInvalid.x, std::numeric_limits<float>::max());
    EXPECT_EQ(ZUZ::CoPointInvalid.y, std::numeric_limits<double>::max());
    EXPECT_TRUE(ZUZ::PxRectEmpty.IsEmpty());
    EXPECT_EQ(ZUZ::CoRectEmpty, ZUZCoRectXY(0, 0, 0, 0));
}

TEST(ShapeGraphAttributes, StoreOnlyOnChange) {
    int word = 0x0F;
    EXPECT_FALSE(ZUZ::SetMaskedAttribute(word, 0x0F, 0x0F));
    EXPECT_TRUE(ZUZ::SetMaskedAttribute(word, 0x0C, 0x30));
    EXPECT_EQ(word, 0x3C);
    double d = 1.5;
    EXPECT_FALSE(ZUZ::SetAttribute(d, 1.5));
    EXPECT_TRUE(ZUZ::SetAttribute(d, 2.5));
    EXPECT_EQ(d, 2.5);
}

TEST(ShapeGraphTriple, OrdersBySignedComponentsInTurn) {
    using Key = ZUZTriple<long>;
    EXPECT_LT((Key{-1, 5, 5}), (Key{0, 0, 0}));
    EXPECT_LT((Key{0, 0, 9}), (Key{0, 1, 0}));
    EXPECT_LT((Key{0, 1, -3}), (Key{0, 1, 2}));
    EXPECT_EQ((Key{1, 2, 3}), (Key{1, 2, 3}));
}

}  // namespace
