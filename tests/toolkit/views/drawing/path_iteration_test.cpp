// Walking paths into segments: the order and number of segments, curves and
// arcs flattened onto the exact curves, the transform, unknown elements and
// the clip mode.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "toolkit/views/drawing/path.h"
#include "toolkit/views/drawing/path_iterator.h"

namespace {

using Point = GGeoPoint<float>;

struct Seg {
    Point p, q;
};

// Keeps every segment it is handed.
class Recorder : public GPathIterator {
public:
    void EmitSegment(const Point& p, const Point& q) override { segments.push_back({p, q}); }
    void Begin() override {
        segments.clear();
        GPathIterator::Begin();
    }
    int32_t End() override {
        ++ends;
        return GPathIterator::End();
    }
    std::vector<Seg> segments;
    int ends = 0;
};

// The segments run end to end from `from`, each starting where the last one ended.
void ExpectChained(const std::vector<Seg>& segments, Point from) {
    for (size_t i = 0; i < segments.size(); ++i) {
        EXPECT_EQ(segments[i].p, from) << "segment " << i;
        from = segments[i].q;
    }
}

Point Bezier(const std::vector<Point>& c, float t) {
    const float u = 1 - t;
    if (c.size() == 3)
        return {u * u * c[0].x + 2 * u * t * c[1].x + t * t * c[2].x, u * u * c[0].y + 2 * u * t * c[1].y + t * t * c[2].y};
    return {u * u * u * c[0].x + 3 * u * u * t * c[1].x + 3 * u * t * t * c[2].x + t * t * t * c[3].x,
            u * u * u * c[0].y + 3 * u * u * t * c[1].y + 3 * u * t * t * c[2].y + t * t * t * c[3].y};
}

TEST(PathIteration, ATriangleGivesThreeSegmentsEndingAtItsStart) {
    GPath path;
    path.AddMoveTo(0, 0);
    path.AddLineTo(10, 0);
    path.AddLineTo(10, 10);
    path.ClosePath();
    Recorder r;
    EXPECT_EQ(path.DrawElementsTo(&r, true), 3);
    ASSERT_EQ(r.segments.size(), 3u);
    ExpectChained(r.segments, {0, 0});
    EXPECT_EQ(r.segments[2].p, Point(10, 10));
    EXPECT_EQ(r.segments[2].q, Point(0, 0));
    EXPECT_TRUE(r.IsStartPending());
}

TEST(PathIteration, ACloseReturnsToTheFirstMoveToOfAnOpenSubpath) {
    GPath path;
    path.AddMoveTo(1, 1);
    path.AddLineTo(5, 1);
    path.AddMoveTo(20, 20);
    path.AddLineTo(25, 20);
    path.ClosePath();
    Recorder r;
    EXPECT_EQ(path.DrawElementsTo(&r, true), 3);
    ASSERT_EQ(r.segments.size(), 3u);
    EXPECT_EQ(r.segments[1].p, Point(20, 20));
    EXPECT_EQ(r.segments[2].p, Point(25, 20));
    EXPECT_EQ(r.segments[2].q, Point(1, 1));
}

// Every flattened point lies on the exact curve at evenly spaced parameters,
// and the last segment ends exactly at the end point.
TEST(PathIteration, CurvesAreCutIntoTheirStepCountOnTheExactCurve) {
    struct Case {
        const char* name;
        std::vector<Point> controls;
        int32_t segments;
    };
    const Case cases[] = {
        {"quadratic", {{0, 0}, {50, 80}, {100, 0}}, 32},
        {"flat quadratic", {{3, 3}, {3, 3}, {3, 3}}, 32},
        // x: a = -200, b = 300, |3a + b| = 300; y: b = -300; floor(sqrt(300) + 0.5) = 17.
        {"cubic arch", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 17},
        {"cubic on one point", {{7, 7}, {7, 7}, {7, 7}, {7, 7}}, 1},
        // A straight cubic with even controls: b = 0 and a = 0, so no steps.
        {"cubic straight line", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 1},
        // Its step count is worked out below from the definition.
        {"small cubic", {{0, 0}, {1, 4}, {3, 4}, {4, 0}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GPath path;
        path.AddMoveTo(c.controls[0]);
        if (c.controls.size() == 3) path.AddQuadTo(c.controls[1], c.controls[2]);
        else path.AddCurveTo(c.controls[1], c.controls[2], c.controls[3]);
        int32_t expected = c.segments;
        if (expected < 0) {
            // The definition written out: m = max over x, y of max(|3a + b|, |b|).
            float m = 0;
            for (int axis = 0; axis < 2; ++axis) {
                auto v = [&](int i) { return axis == 0 ? c.controls[i].x : c.controls[i].y; };
                const float cc = 3 * (v(1) - v(0)), b = 3 * (v(2) - v(1)) - cc, a = v(3) - v(0) - cc - b;
                m = std::max({m, std::fabs(3 * a + b), std::fabs(b)});
            }
            expected = std::max(1, static_cast<int32_t>(std::floor(std::sqrt(m) + 0.5f)));
        }
        Recorder r;
        EXPECT_EQ(path.DrawElementsTo(&r, true), expected);
        ASSERT_EQ(static_cast<int32_t>(r.segments.size()), expected);
        ExpectChained(r.segments, c.controls[0]);
        EXPECT_EQ(r.segments.back().q, c.controls.back());
        EXPECT_EQ(r.GetCurrent(), c.controls.back());
        for (int32_t i = 1; i < expected; ++i) {
            const Point want = Bezier(c.controls, static_cast<float>(i) / static_cast<float>(expected));
            EXPECT_NEAR(r.segments[i - 1].q.x, want.x, 1e-3f) << "point " << i;
            EXPECT_NEAR(r.segments[i - 1].q.y, want.y, 1e-3f) << "point " << i;
        }
    }
}

// A half circle of radius 10 from (0, 0) to (20, 0): centre (10, 0), angles
// from pi to 2 pi in steps of 0.01, so every point lies above the chord.
TEST(PathIteration, AnArcStepsAHundredthOfARadianRoundItsCentre) {
    GPath path;
    path.AddMoveTo(0, 0);
    path.AddArcTo({10, 10}, {20, 0}, 0, 0, 0);
    Recorder r;
    const int32_t inner = static_cast<int32_t>(std::ceil(std::numbers::pi / 0.01)) - 1;  // 314 points strictly inside
    // The arc-to is followed by a close back to (0, 0).
    EXPECT_EQ(path.DrawElementsTo(&r, true), inner + 1 + 1);
    ASSERT_EQ(static_cast<int32_t>(r.segments.size()), inner + 2);
    ExpectChained(r.segments, {0, 0});
    for (int32_t i = 0; i < inner; ++i) {
        const Point p = r.segments[i].q;
        EXPECT_NEAR(std::hypot(p.x - 10, p.y), 10, 1e-3f) << i;
        EXPECT_LT(p.y, 0) << i;
    }
    EXPECT_EQ(r.segments[inner].q, Point(20, 0));
    EXPECT_EQ(r.segments[inner + 1].q, Point(0, 0));
}

TEST(PathIteration, AnArcWhoseRadiiCannotSpanItsChordIsOneStraightSegment) {
    for (Point radii : {Point(10, 10), Point(0, 0), Point(-5, 0)}) {
        GPath path;
        path.AddMoveTo(0, 0);
        path.AddArcTo(radii, {100, 0}, 0, 0, 0);
        Recorder r;
        path.DrawElementsTo(&r, true);
        ASSERT_GE(r.segments.size(), 2u);
        EXPECT_EQ(r.segments.size(), 2u) << radii.x;
        EXPECT_EQ(r.segments[0].q, Point(100, 0));
    }
}

// A cubic with enormous or broken coordinates is cut into a bounded number
// of segments instead of stalling the drawing.
TEST(PathIteration, HugeAndBrokenCubicsTakeBoundedSteps) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Point c1, c2, end;
        int32_t steps;
    } cases[] = {
        {{0, 1e30f}, {1e30f, 1e30f}, {1e30f, 0}, GPathIterator::kMaxCubicSteps},
        {{nan, 0}, {10, 10}, {20, 0}, 1},
        {{0, std::numeric_limits<float>::infinity()}, {10, 10}, {20, 0}, 1},
    };
    for (const auto& c : cases) {
        GPath path;
        path.AddMoveTo(0, 0);
        path.AddCurveTo(c.c1, c.c2, c.end);
        Recorder r;
        EXPECT_EQ(path.DrawElementsTo(&r, true), c.steps);
    }
}

TEST(PathIteration, PointsGoThroughTheTransformOnlyWhenAsked) {
    GPath path;
    path.AddMoveTo(1, 2);
    path.AddLineTo(3, 4);
    GMatrix3 shift;
    shift.Translate(10, 20);
    path.Transform(shift, true);
    Recorder device, own;
    path.DrawElementsTo(&device, true);
    path.DrawElementsTo(&own, false);
    ASSERT_EQ(device.segments.size(), 1u);
    EXPECT_EQ(device.segments[0].p, Point(11, 22));
    EXPECT_EQ(device.segments[0].q, Point(13, 24));
    EXPECT_EQ(own.segments[0].p, Point(1, 2));
}

TEST(PathIteration, AnUnknownElementCodeStopsTheWalkWithoutEnd) {
    GPath path;
    path.AddMoveTo(0, 0);
    path.AddLineTo(10, 0);
    path.AddLineTo(10, 10);
    // Code 7 is no element; the walker reads it as the end of the drawing.
    path.ReplaceWithClosePath(2);
    uint32_t* words = const_cast<uint32_t*>(path.GetWords());
    words[6] = 7;
    Recorder r;
    EXPECT_EQ(path.DrawElementsTo(&r, true), 0);
    EXPECT_EQ(r.ends, 0);
    EXPECT_EQ(r.segments.size(), 1u);
    EXPECT_EQ(path.DrawElementsTo(nullptr, true), 0);
}

TEST(PathIteration, EmptyElementsAreSkippedAndAnEmptyPathGivesNothing) {
    GPath empty;
    Recorder r;
    EXPECT_EQ(empty.DrawElementsTo(&r, true), 0);
    EXPECT_EQ(r.ends, 1);

    GPath path;
    path.AddMoveTo(0, 0);
    path.ClosePath();
    path.AddLineTo(4, 0);
    uint32_t* words = const_cast<uint32_t*>(path.GetWords());
    words[3] = GPath::kEmptyElement;  // the close
    EXPECT_EQ(path.DrawElementsTo(&r, true), 1);
}

TEST(PathIteration, StepCountsBelowOneAreTakenAsOne) {
    Recorder r;
    r.SetSteps(0);
    EXPECT_EQ(r.GetSteps(), 1);
    r.SetSteps(4);
    GPath path;
    path.AddMoveTo(0, 0);
    path.AddQuadTo({5, 10}, {10, 0});
    EXPECT_EQ(path.DrawElementsTo(&r, true), 4);
}

// Clip mode: a segment through the window gives its entry and exit points,
// one that ends inside gives its entry and its end; the window is
// [left, right - 1] x [top, bottom - 1].
TEST(PathIteration, ClipModeGivesTheVerticesOfTheClippedPolygon) {
    const struct {
        const char* name;
        Point p, q;
        std::vector<Point> out;
    } cases[] = {
        {"across", {-10, 5}, {30, 5}, {{0, 5}, {10, 5}}},
        {"ends inside", {-10, 5}, {5, 5}, {{0, 5}, {5, 5}}},
        {"inside", {2, 3}, {7, 8}, {{7, 8}}},
        {"in through the corner", {-5, -5}, {5, 5}, {{0, 0}, {0, 0}, {5, 5}}},
        {"passes the corner outside", {-5, 20}, {20, 30}, {{0, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        r.SetClipRect({0, 0, 11, 11});
        r.ClipSegment(c.p, c.q);
        ASSERT_EQ(r.GetClipOutput().size(), c.out.size());
        for (size_t i = 0; i < c.out.size(); ++i) {
            EXPECT_NEAR(r.GetClipOutput()[i].x, c.out[i].x, 1e-4f) << i;
            EXPECT_NEAR(r.GetClipOutput()[i].y, c.out[i].y, 1e-4f) << i;
        }
        EXPECT_TRUE(r.segments.empty());
    }
}

}  // namespace
