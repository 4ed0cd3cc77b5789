// Every shape builder against the elements its definition gives: k is the
// quarter-circle control fraction, angles turn counter-clockwise on the
// y-down screen, so the point at angle a on radius r around c is
// (c.x + r cos a, c.y - r sin a).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "path_elements.h"
#include "toolkit/views/drawing/path.h"

namespace {

using namespace paths_test;
using Point = GPath::Point;

constexpr float k = 0.5522848f;
constexpr float kDegree = 0.017453292f;

Point OnCircle(const Point& c, float r, float degrees) {
    return {c.x + r * std::cos(degrees * kDegree), c.y - r * std::sin(degrees * kDegree)};
}

TEST(PathShapes, RoundRectWithEitherRadiusIsRounded) {
    struct Case {
        float rx, ry;
    };
    const float l = 2, t = 3, r = 42, b = 23;
    for (const Case& c : {Case{0, 4}, Case{5, 0}, Case{6, 4}}) {
        SCOPED_TRACE(testing::Message() << c.rx << ", " << c.ry);
        const float rx = c.rx, ry = c.ry;
        GPath path;
        path.SetRoundRect({l, t, r, b}, rx, ry);
        ExpectElements(path, {
            MoveTo(l, t + ry),
            CurveTo({l, t + ry * k}, {l + rx * k, t}, {l + rx, t}),
            LineTo(r - rx, t),
            CurveTo({r - rx * k, t}, {r, t + ry * k}, {r, t + ry}),
            LineTo(r, b - ry),
            CurveTo({r, b - ry * k}, {r - rx * k, b}, {r - rx, b}),
            LineTo(l + rx, b),
            CurveTo({l + rx * k, b}, {l, b - ry * k}, {l, b - ry}),
            Close(),
        });
    }
}

TEST(PathShapes, PlainRectangleWithoutRadii) {
    const std::vector<Element> plain = {MoveTo(2, 3), LineTo(42, 3), LineTo(42, 23), LineTo(2, 23), Close()};
    GPath path;
    path.AddMoveTo(-9, -9);
    path.SetRoundRect({2, 3, 42, 23}, 0, 0);
    ExpectElements(path, plain, 0);
    ExpectElements(GPath(GGeoRect<float>(2, 3, 42, 23)), plain, 0);
    // A NaN radius is not 0: the rounded form, whose points carry the NaN.
    path.SetRoundRect({2, 3, 42, 23}, NAN, 0);
    EXPECT_EQ(path.GetElementCount(), 9);
}

TEST(PathShapes, EllipseAndCircleAreFourQuarters) {
    const Point c(50, 40);
    for (const auto& [rx, ry] : {std::pair{20.0f, 10.0f}, std::pair{7.0f, 7.0f}}) {
        GPath path;
        if (rx == ry) path.SetCircle(c, rx);
        else path.SetEllipse(c, rx, ry);
        ExpectElements(path, {
            MoveTo(c.x - rx, c.y),
            CurveTo({c.x - rx, c.y - ry * k}, {c.x - rx * k, c.y - ry}, {c.x, c.y - ry}),
            CurveTo({c.x + rx * k, c.y - ry}, {c.x + rx, c.y - ry * k}, {c.x + rx, c.y}),
            CurveTo({c.x + rx, c.y + ry * k}, {c.x + rx * k, c.y + ry}, {c.x, c.y + ry}),
            CurveTo({c.x - rx * k, c.y + ry}, {c.x - rx, c.y + ry * k}, {c.x - rx, c.y}),
            Close(),
        });
    }
    GPath two;
    two.AddCircle(c, 1);
    two.AddCircle(c, 2);
    EXPECT_EQ(two.GetElementCount(), 12);
}

// Centre, the n + 1 points from the start angle in steps of span / n, centre, close.
std::vector<Element> Pie(const Point& c, float r, float start, float stepDegrees, int n) {
    std::vector<Element> elements = {MoveTo(c)};
    for (int i = 0; i <= n; ++i) elements.push_back(LineTo(OnCircle(c, r, start + float(i) * stepDegrees)));
    elements.push_back(LineTo(c));
    elements.push_back(Close());
    return elements;
}

TEST(PathShapes, PieByAngleAndDirection) {
    struct Case {
        const char* name;
        float start, end;
        int segments, direction;
        float stepDegrees;
    };
    const Case cases[] = {
        {"equal angles make a full disc", 30, 30, 4, 1, 90},
        {"equal angles clockwise", 30, 30, 4, 0, -90},
        {"a quarter counter-clockwise", 0, 90, 2, 1, 45},
        {"the rest of the turn clockwise", 0, 90, 3, 0, -90},
        {"angles wrapped into the turn", -45, 405, 3, 1, 30},
    };
    const Point c(20, 30);
    for (const Case& pie : cases) {
        SCOPED_TRACE(pie.name);
        GPath path;
        EXPECT_TRUE(path.SetPie(c, 10, pie.start, pie.end, pie.segments, pie.direction));
        ExpectElements(path, Pie(c, 10, pie.start, pie.stepDegrees, pie.segments));
    }
    // The full disc's first and last points around the circle coincide.
    GPath disc;
    disc.AddPie(c, 10, 30, 30, 4, 1);
    const std::vector<Element> elements = ElementsOf(disc);
    EXPECT_NEAR(elements[1].values[0], elements[5].values[0], 1e-4);
    EXPECT_NEAR(elements[1].values[1], elements[5].values[1], 1e-4);
}

TEST(PathShapes, RingSegmentGoesOutAlongTheOuterAndBackAlongTheInnerRadius) {
    const Point c(0, 0);
    GPath path;
    EXPECT_TRUE(path.SetRingSegment(c, 5, 10, 0, 90, 2, 1));
    ExpectElements(path, {
        MoveTo(OnCircle(c, 10, 0)), LineTo(OnCircle(c, 10, 45)), LineTo(OnCircle(c, 10, 90)),
        LineTo(OnCircle(c, 5, 90)), LineTo(OnCircle(c, 5, 45)), LineTo(OnCircle(c, 5, 0)),
        LineTo(OnCircle(c, 10, 0)), Close(),
    });
    EXPECT_TRUE(path.SetRingSegment(c, 5, 10, 90, 0, 2, 0));
    ExpectElements(path, {
        MoveTo(OnCircle(c, 10, 90)), LineTo(OnCircle(c, 10, 45)), LineTo(OnCircle(c, 10, 0)),
        LineTo(OnCircle(c, 5, 0)), LineTo(OnCircle(c, 5, 45)), LineTo(OnCircle(c, 5, 90)),
        LineTo(OnCircle(c, 10, 90)), Close(),
    });
}

TEST(PathShapes, RingSegmentOfEqualAnglesCollapses) {
    const Point c(3, 4);
    GPath path;
    EXPECT_TRUE(path.SetRingSegment(c, 5, 10, 60, 60, 3, 1));
    const Point outer = OnCircle(c, 10, 60), inner = OnCircle(c, 5, 60);
    ExpectElements(path, {
        MoveTo(outer), LineTo(outer), LineTo(outer), LineTo(outer),
        LineTo(inner), LineTo(inner), LineTo(inner), LineTo(inner),
        LineTo(outer), Close(),
    });
}

TEST(PathShapes, ArcIsAnOpenPolylineWhoseFirstPointRepeats) {
    const Point c(10, 10);
    GPath path;
    EXPECT_TRUE(path.AddArc(c, 8, 0, 90, 5, 1));
    std::vector<Element> expected = {MoveTo(OnCircle(c, 8, 0))};
    for (int i = 0; i < 5; ++i) expected.push_back(LineTo(OnCircle(c, 8, 22.5f * float(i))));
    ExpectElements(path, expected);

    // Equal angles: the whole circle, ending where it began.
    path.Clear();
    EXPECT_TRUE(path.AddArc(c, 8, 45, 45, 5, 0));
    expected = {MoveTo(OnCircle(c, 8, 45))};
    for (int i = 0; i < 5; ++i) expected.push_back(LineTo(OnCircle(c, 8, 45 - 90.0f * float(i))));
    ExpectElements(path, expected);

    // One point: a move-to and a line-to on it.
    path.Clear();
    EXPECT_TRUE(path.AddArc(c, 8, 90, 180, 1, 1));
    ExpectElements(path, {MoveTo(OnCircle(c, 8, 90)), LineTo(OnCircle(c, 8, 90))});
}

TEST(PathShapes, CountsBelowOneAndEmptyRadiiAddNothing) {
    GPath path;
    path.AddMoveTo(1, 1);
    EXPECT_FALSE(path.AddArc({0, 0}, 8, 0, 90, 0, 1));
    EXPECT_FALSE(path.AddArc({0, 0}, 8, 0, 90, -3, 1));
    EXPECT_FALSE(path.AddArc({0, 0}, 0, 0, 90, 5, 1));
    EXPECT_FALSE(path.AddArc({0, 0}, -2, 0, 90, 5, 1));
    EXPECT_FALSE(path.AddPie({0, 0}, 8, 0, 90, 0, 1));
    EXPECT_FALSE(path.AddRingSegment({0, 0}, 4, 8, 0, 90, -1, 1));
    ExpectElements(path, {MoveTo(1, 1)}, 0);
    // A NaN radius is not refused.
    EXPECT_TRUE(path.AddArc({0, 0}, NAN, 0, 90, 2, 1));
    EXPECT_EQ(path.GetElementCount(), 4);
}

TEST(PathShapes, PolygonAndLineAreClosed) {
    GPath path;
    path.SetPolygon({});
    EXPECT_EQ(path.GetWordCount(), 0);
    path.SetPolygon({{0, 0}, {4, 0}, {2, 3}});
    ExpectElements(path, {MoveTo(0, 0), LineTo(4, 0), LineTo(2, 3), Close()}, 0);
    path.AddPolygon({{9, 9}});
    ExpectElements(path, {MoveTo(0, 0), LineTo(4, 0), LineTo(2, 3), Close(), MoveTo(9, 9), Close()}, 0);
    path.SetLine({1, 2}, {3, 4});
    ExpectElements(path, {MoveTo(1, 2), LineTo(3, 4), Close()}, 0);
    path.AddLine({5, 6}, {7, 8});
    EXPECT_EQ(path.GetElementCount(), 6);
}

// A horizontal band from (0, 0) to (10, 0) of width 4: the unit normal is
// (0, 1), so A = (0, 2), B = (0, -2), C = (10, -2), D = (10, 2).
TEST(PathShapes, ThickLineIsABandAroundTheSegment) {
    GPath path;
    path.SetThickLine({0, 0}, {10, 0}, 4, 0, 0);
    ExpectElements(path, {MoveTo(0, 2), LineTo(0, -2), LineTo(10, -2), LineTo(10, 2), Close()});

    // Each corner cut back by rx = 1 along both sides and bridged by a cubic
    // whose controls lie the fraction k from the cut points towards the corner.
    path.SetThickLine({0, 0}, {10, 0}, 4, 1, 0);
    auto corner = [](Point in, Point at, Point out) {
        return CurveTo({in.x + k * (at.x - in.x), in.y + k * (at.y - in.y)},
                       {out.x + k * (at.x - out.x), out.y + k * (at.y - out.y)}, out);
    };
    ExpectElements(path, {
        MoveTo(1, -2),
        LineTo(9, -2), corner({9, -2}, {10, -2}, {10, -1}),
        LineTo(10, 1), corner({10, 1}, {10, 2}, {9, 2}),
        LineTo(1, 2), corner({1, 2}, {0, 2}, {0, 1}),
        LineTo(0, -1), corner({0, -1}, {0, -2}, {1, -2}),
        Close(),
    });
    // ry alone also asks for the rounded band, with radius rx = 0.
    path.SetThickLine({0, 0}, {10, 0}, 4, 0, 3);
    EXPECT_EQ(path.GetElementCount(), 10);
}

TEST(PathShapes, ThickLineCornersLieHalfTheWidthAcrossTheSegment) {
    const Point p(3, 7), q(-5, 1);  // length 10
    GPath path;
    path.SetThickLine(p, q, 6, 0, 0);
    const std::vector<Element> elements = ElementsOf(path);
    ASSERT_EQ(elements.size(), 5u);
    const float nx = (p.y - q.y) / 10, ny = (q.x - p.x) / 10;
    const Point expected[4] = {{p.x + 3 * nx, p.y + 3 * ny}, {p.x - 3 * nx, p.y - 3 * ny},
                               {q.x - 3 * nx, q.y - 3 * ny}, {q.x + 3 * nx, q.y + 3 * ny}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(elements[size_t(i)].values[0], expected[i].x, 1e-5) << i;
        EXPECT_NEAR(elements[size_t(i)].values[1], expected[i].y, 1e-5) << i;
    }
}

TEST(PathShapes, ThickLineOfNoLengthIsEmpty) {
    GPath path;
    path.AddMoveTo(1, 1);
    path.SetThickLine({5, 5}, {5, 5}, 4, 1, 1);
    EXPECT_EQ(path.GetWordCount(), 0);
}

}  // namespace
