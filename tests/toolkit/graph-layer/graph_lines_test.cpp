// Lines, rectangles, Bezier curves and grids: segment distances, outline
// and area hits, whole-segment drags, the curve's control ratios and its
// drag at a curve parameter, and the grid's levels and drawn lines.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "tests/toolkit/drawing/recording_port.h"
#include "tests/toolkit/graph-layer/graph_fixture.h"
#include "toolkit/graph-layer/shapes/bezier_shape.h"
#include "toolkit/graph-layer/shapes/grid_shape.h"
#include "toolkit/graph-layer/shapes/line_shape.h"
#include "toolkit/graph-layer/shapes/shape_path.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

using namespace graphtest;

GAGVsPoint* At(GAGLayer* layer, long id, double x, double y, float radius = 4) {
    return GAGVsPoint::Create(layer, id, GAGVsPoint::Binding(), radius, x, y);
}

// A port that keeps the straight lines drawn into it.
struct LinePort : RecordingPort {
    struct Line {
        float x0, y0, x1, y1;
        GRGB colour;
    };
    std::vector<Line> lines;
    void DrawLine(float x0, float y0, float x1, float y1, bool) override {
        lines.push_back({x0, y0, x1, y1, GetLineColor()});
    }
    void DrawLine(const GGeoPoint<float>& a, const GGeoPoint<float>& b, bool) override {
        lines.push_back({a.x, a.y, b.x, b.y, GetLineColor()});
    }
};

struct LineFixture : ViewFixture {
    GAGLayer* layer;
    LineFixture() {
        view->SetValuesViaControl(false);
        layer = WholeLayer(1);
    }
};

TEST(GraphLine, SegmentDistancesMeasureToTheNearestPointOfTheSegment) {
    LineFixture f;
    GAGAsLine* line = GAGAsLine::Create(f.layer, 9, false);
    struct Case {
        NmPoint p, q, m;
        double expected;
    };
    for (const Case c : {Case{{0, 0}, {1, 1}, {1, 0}, std::sqrt(0.5)},
                         {{0, 0}, {1, 1}, {2, 2}, std::sqrt(2.0)},
                         {{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.8}, 0.3}})
        EXPECT_NEAR(line->GetSegmentDistance(c.p, c.q, c.m), c.expected, 1e-6);
}

TEST(GraphLine, AreaHitsLieBetweenTheLineAndTheBaselineOfTheFillMode) {
    LineFixture f;
    GAGAsLine* line = GAGAsLine::Create(f.layer, 9, true);
    line->AppendPoint(At(f.layer, 1, 0, 0.5));
    line->AppendPoint(At(f.layer, 2, 1, 0.5));
    f.OpenView();
    EXPECT_EQ(line->HitTest({0.5, 0.25}, 1, true), 3);
    EXPECT_EQ(line->HitTest({0.5, 0.75}, 1, true), 0);
    EXPECT_EQ(line->HitTest({0.5, 0.51}, 2, true), 5);  // 1 pixel off the segment
    line->SetFillMode(0);
    EXPECT_EQ(line->HitTest({0.5, 0.25}, 1, true), 0);
}

TEST(GraphLine, ADragMovesBothEndsOfTheSegmentWithinTheMoveMask) {
    LineFixture f;
    f.view->SetPressTolerance(3);
    GAGAsLine* line = GAGAsLine::Create(f.layer, 9, false);
    GAGVsPoint *a = At(f.layer, 1, 0.2, 0.5, 0), *b = At(f.layer, 2, 0.6, 0.5, 0);
    line->AppendPoint(a);
    line->AppendPoint(b);
    line->SetMoveMask(3);
    f.OpenView();
    f.PressAt(80, 50);  // on the segment, at x 0.4
    EXPECT_EQ(f.view->GetClickHotSpot(), (GControl::GHotSpot{1, 9}));
    f.DragTo(100, 30);  // 20 px right and 20 px up: x only
    f.ReleaseAt(100, 30);
    EXPECT_NEAR(a->GetValueXY().x, 0.3, 1e-6);
    EXPECT_NEAR(b->GetValueXY().x, 0.7, 1e-6);
    EXPECT_EQ(a->GetValueXY().y, 0.5);
    EXPECT_EQ(b->GetValueXY().y, 0.5);
    EXPECT_FALSE(line->MouseDrag({1, 8}, {0.9, 0.5}));
    EXPECT_FALSE(line->MouseDrag({0, 9}, {0.9, 0.5}));
}

TEST(GraphRect, OutlineIsTheFourEdgesAndTheAreaExcludesTheUpperBounds) {
    LineFixture f;
    GAGVsPoint *c1 = At(f.layer, 1, 0.2, 0.2), *c2 = At(f.layer, 2, 0.6, 0.8);
    EXPECT_EQ(GAGAsRect::Create(f.layer, 9, c1, nullptr), nullptr);
    EXPECT_EQ(f.layer->GetShapeCount(), 2);
    GAGAsRect* rect = GAGAsRect::Create(f.layer, 9, c1, c2);
    f.OpenView();
    struct Case {
        NmPoint p;
        long expected;
    };
    // (0.4, 0.5) lies on the diagonal from corner to corner, inside the box.
    for (const Case c : {Case{{0.4, 0.5}, 3}, {{0.6, 0.5}, 5}, {{0.62, 0.5}, 0}, {{0.2, 0.2}, 5}, {{0.55, 0.7}, 3}})
        EXPECT_EQ(rect->HitTest(c.p, 1, true), c.expected) << c.p.x << ", " << c.p.y;

    GAGVsPoint *d1 = At(f.layer, 3, 0.6, 0.8), *d2 = At(f.layer, 4, 0.2, 0.2);
    GAGAsRect* swapped = GAGAsRect::Create(f.layer, 10, d1, d2);
    EXPECT_EQ(swapped->HitTest({0.4, 0.5}, 1, true), 0);
}

struct BezierFixture : LineFixture {
    GAGVsPoint *start, *end, *c1, *c2;
    GAGAsBezier* curve;
    BezierFixture(NmPoint s, NmPoint e, NmPoint k1, NmPoint k2) {
        start = At(layer, 1, s.x, s.y);
        end = At(layer, 2, e.x, e.y);
        c1 = At(layer, 3, k1.x, k1.y);
        c2 = At(layer, 4, k2.x, k2.y);
        curve = GAGAsBezier::Create(layer, 9, start, end, c1, c2);
    }
};

TEST(GraphBezier, MovingAnEndKeepsTheControlsAtTheirRatios) {
    BezierFixture f({0, 0}, {0.5, 0.5}, {0.25, 0.25}, {0.25, 0.25});
    f.layer->SetNmMaxXY({2, 2});
    f.OpenView();
    f.curve->UpdateControl1Ratios();
    EXPECT_EQ(f.curve->GetControl1Ratios(), (NmPoint{0.5, 0.5}));
    EXPECT_TRUE(f.end->SetValueXY({2, 2}, false));
    EXPECT_EQ(f.c1->GetValueXY(), (NmPoint{1, 1}));

    f.end->SetValueXY({0, 1}, false);  // the same x as the start
    f.curve->UpdateControl1Ratios();
    EXPECT_EQ(f.curve->GetControl1Ratios().x, 0.5);
}

TEST(GraphBezier, GrabbedAtAQuarterTheControlsMoveSixAndTwoPixels) {
    BezierFixture f({0, 0.5}, {1, 0.5}, {0.25, 0.9}, {0.75, 0.9});
    f.view->SetPressTolerance(2);
    f.OpenView();
    const Point c1Before = f.c1->GetPointPx(), c2Before = f.c2->GetPointPx();
    // The curve's own walk decides the grabbed parameter; put it at 0.25.
    GGeoPoint<float> b[4] = {f.start->GetPointPx(), c1Before, c2Before, f.end->GetPointPx()};
    float t = 0;
    for (float x = 0; x < 200; x += 0.5f)
        for (float y = 0; y < 100; y += 0.5f)
            if (GAGAsBezier::HitTestCurve({x, y}, 2, b, t) && t == 0.25f) {
                f.curve->TakeMouse(f.layer->XYPxToNm(x, y));
                f.curve->MouseDrag({1, 9}, f.layer->XYPxToNm(x + 8, y));
                EXPECT_NEAR(f.c1->GetPointPx().x - c1Before.x, 6, 1e-3);
                EXPECT_NEAR(f.c2->GetPointPx().x - c2Before.x, 2, 1e-3);
                return;
            }
    FAIL() << "no point of the curve was walked at t = 0.25";
}

TEST(GraphBezier, AStraightCurveWithEvenControlsStaysHittable) {
    BezierFixture f({0, 0.5}, {0.75, 0.5}, {0.25, 0.5}, {0.5, 0.5});
    f.OpenView();
    EXPECT_EQ(f.curve->HitTest({0.4, 0.5}, 1, true), 5);
    EXPECT_EQ(f.curve->HitTest({0.4, 0.7}, 1, true), 0);
}

TEST(GraphBezier, PointsAreMovedReadAndReboundByTheirRoles) {
    BezierFixture f({0, 0.5}, {1, 0.5}, {0.25, 0.75}, {0.75, 0.75});
    f.OpenView();
    EXPECT_EQ(f.curve->GetStartPosition(), (NmPoint{0, 0.5}));
    EXPECT_EQ(f.curve->GetEndPosition(), (NmPoint{1, 0.5}));
    EXPECT_EQ(f.curve->GetControl1Position(), (NmPoint{0.25, 0.75}));
    EXPECT_EQ(f.curve->GetControl2Position(), (NmPoint{0.75, 0.75}));

    EXPECT_FALSE(f.curve->MovePoints({0, 0.5}, {1, 0.5}, {0.25, 0.75}, {0.75, 0.75}));
    // The ends move first and carry the controls; the controls then land
    // where they were asked to.
    EXPECT_TRUE(f.curve->MovePoints({0, 0.25}, {0.5, 0.25}, {0.125, 0.5}, {0.25, 1}));
    EXPECT_EQ(f.start->GetValueXY(), (NmPoint{0, 0.25}));
    EXPECT_EQ(f.end->GetValueXY(), (NmPoint{0.5, 0.25}));
    EXPECT_EQ(f.c1->GetValueXY(), (NmPoint{0.125, 0.5}));
    EXPECT_EQ(f.c2->GetValueXY(), (NmPoint{0.25, 1}));

    // A missing point binds nothing; a new one replaces the old, which
    // stops hearing the curve.
    GAGVsPoint* other = At(f.layer, 5, 0.5, 0.5);
    EXPECT_FALSE(f.curve->SetControl2(nullptr));
    EXPECT_EQ(f.curve->GetPoint(GAGAsBezier::kControl2), f.c2);
    EXPECT_TRUE(f.curve->SetControl2(other));
    EXPECT_EQ(f.curve->GetPoint(GAGAsBezier::kControl2), other);
    EXPECT_FALSE(f.c2->HasDependant(f.curve));
    EXPECT_FALSE(f.curve->SetPoints(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(f.curve->SetPoints(f.end, f.start, nullptr, f.c2));
    EXPECT_EQ(f.curve->GetPoint(GAGAsBezier::kStart), f.end);
    EXPECT_EQ(f.curve->GetPoint(GAGAsBezier::kEnd), f.start);
    EXPECT_EQ(f.curve->GetPoint(GAGAsBezier::kControl1), f.c1);
    EXPECT_EQ(f.curve->GetPoint(GAGAsBezier::kControl2), f.c2);
    EXPECT_FALSE(other->HasDependant(f.curve));
}

TEST(GraphGrid, LevelsCountHowRoundAPositionIs) {
    struct Case {
        double position;
        long expected;
    };
    for (const Case c : {Case{0.0, 0}, {0.3, 1}, {1.0, 2}, {0.04, 0}, {10.0, 3}, {0.05, 1}})
        EXPECT_EQ(GAGAsGrid::GetLevel(c.position, 0.1, 10), c.expected) << c.position;
}

TEST(GraphGrid, LinesCloserThanTwoPixelsGiveWayToTheRounderOnes) {
    LineFixture f;
    GAGAsGrid* grid = GAGAsGrid::Create(f.layer, 9);
    grid->ShowHorizontalLines(false);
    grid->SetDivisionsX(10);
    f.OpenView();
    struct Case {
        double step, drawnStep;
    };
    // 200 px over 0..1: a step of 0.001 is 0.2 px, 0.01 is 2 px.
    for (const Case c : {Case{0.001, 0.01}, {0.0001, 0.01}, {0.05, 0.05}}) {
        grid->SetStepX(c.step);
        LinePort port;
        grid->Draw(port);
        ASSERT_GT(port.lines.size(), 3u);
        // Past the two axes: every drawn line one drawn step from the last.
        for (size_t i = 3; i < port.lines.size(); ++i)
            EXPECT_NEAR(port.lines[i].x0 - port.lines[i - 1].x0, c.drawnStep * 200, 0.01) << c.step;
        EXPECT_LE(port.lines.size(), 2u + size_t(std::lround(1 / c.drawnStep)) + 1u) << c.step;
    }
}

TEST(GraphGrid, DrawsTheAxesAndTheLinesThatFitTheVisibleRange) {
    LineFixture f;
    GAGAsGrid* grid = GAGAsGrid::Create(f.layer, 9);
    grid->ShowHorizontalLines(false);
    EXPECT_TRUE(grid->SetDivisionsX(1));
    EXPECT_EQ(grid->GetDivisions().x, 2);
    EXPECT_FALSE(grid->SetDivisionsX(0));
    grid->SetDivisionsX(10);
    grid->SetLineColor(GRGB(255, 1, 0, 0), 0, 3);
    grid->SetLineColor(GRGB(255, 2, 0, 0), 1, 3);
    grid->SetLineColor(GRGB(255, 9, 0, 0), 9, 3);
    EXPECT_FALSE(grid->SetLineColor(GRGB(255, 9, 0, 0), 9, 3));
    EXPECT_FALSE(grid->SetLineColor(GRGB(255, 9, 0, 0), 10, 3));
    EXPECT_FALSE(grid->SetLineColor(GRGB(255, 9, 0, 0), 0, 80));
    f.OpenView();
    LinePort port;
    grid->Draw(port);
    // Two axes, then 0, 0.1 .. 0.9 summed in float; the eleventh sum,
    // 1.0000001, lies past the visible 1.0.
    float x = 0;
    for (int i = 0; i < 10; ++i) x += 0.1f;
    ASSERT_GT(x, 1.0f);
    ASSERT_EQ(port.lines.size(), 2u + 10u);
    EXPECT_EQ(port.lines[0].colour.r, 9);
    EXPECT_EQ(port.lines[2].colour.r, 1);
    EXPECT_EQ(port.lines[2].x0, 0);
    for (size_t i = 3; i < port.lines.size(); ++i) EXPECT_EQ(port.lines[i].colour.r, 2);

    grid->SetEnabled(false);  // every line from slot 1, the default colour
    port.lines.clear();
    grid->Draw(port);
    EXPECT_EQ(port.lines[5].colour, GRGB(100, 100, 100, 100));
    grid->SetStepX(0);
    port.lines.clear();
    grid->Draw(port);
    EXPECT_EQ(port.lines.size(), 2u);
}

TEST(GraphPath, ChainsLinesAndCurvesThatShareTheirEnds) {
    LineFixture f;
    GAGVsPoint *a = At(f.layer, 1, 0, 0.5), *b = At(f.layer, 2, 0.3, 0.8), *c = At(f.layer, 3, 0.6, 0.2);
    GAGVsPoint *c1 = At(f.layer, 4, 0.1, 0.9), *c2 = At(f.layer, 5, 0.2, 0.9), *d = At(f.layer, 6, 1, 0.5);
    GAGAsPath* path = GAGAsPath::Create(f.layer, 9);
    EXPECT_EQ(path->AddPoint(b), 0);  // no start: nothing to extend
    path->SetStart(a);
    path->AddPoint(b);
    EXPECT_EQ(path->AddPoint(c), 1);
    EXPECT_EQ(path->GetChild(0)->GetPoint(2), c);
    EXPECT_EQ(path->GetChainEnd(), c);

    path->SetStart(a);
    path->AddCurve(b, c1, c2);
    EXPECT_EQ(path->AddPoint(d), 2);
    EXPECT_EQ(path->GetChild(1)->GetPoint(0), b);
    EXPECT_EQ(path->GetChainEnd(), d);

    f.OpenView();
    path->SetFillMode(4);
    path->SetEnabled(false);  // no handle lines
    GRP<GImage> image = GImage::CreateBlank(200, 100, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    f.view->paths.clear();
    path->Draw(*port);
    ASSERT_EQ(f.view->paths.size(), 1u);
    const auto& e = f.view->paths[0].elements;
    // Move to a, the curve to b, the line to d, back to a, closed.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].code, 1);
    EXPECT_EQ(e[1].code, 4);
    EXPECT_EQ(e[1].values[4], b->GetPointPx().x);
    EXPECT_EQ(e[2].code, 2);
    EXPECT_EQ(e[2].values[0], d->GetPointPx().x);
    EXPECT_EQ(e[3].values[0], a->GetPointPx().x);
    EXPECT_EQ(e[4].code, 15);

    // Dragging the line part moves its two ends.
    const GGeoPoint<float> mid{(b->GetPointPx().x + d->GetPointPx().x) / 2, (b->GetPointPx().y + d->GetPointPx().y) / 2};
    f.view->SetPressTolerance(2);
    EXPECT_EQ(path->TakeMouse(f.layer->XYPxToNm(mid)), (GControl::GHotSpot{1, 9}));
    EXPECT_TRUE(path->MouseDrag({1, 9}, f.layer->XYPxToNm(mid.x, mid.y + 10)));
    EXPECT_NEAR(d->GetPointPx().y, 50 + 10, 1e-3);
}

TEST(GraphPath, FindsTheChildAndThePointsUnderAGraphPoint) {
    LineFixture f;
    GAGVsPoint *a = At(f.layer, 1, 0, 0.5), *b = At(f.layer, 2, 0.3, 0.8), *c1 = At(f.layer, 3, 0.1, 0.9);
    GAGVsPoint *c2 = At(f.layer, 4, 0.2, 0.9), *d = At(f.layer, 5, 1, 0.8);
    GAGAsPath* path = GAGAsPath::Create(f.layer, 9);
    EXPECT_TRUE(path->GetPointsAt({0.5, 0.8}, 0.1).empty());  // not attached yet
    path->SetStart(a);
    path->AddCurve(b, c1, c2);
    path->AddPoint(d);
    f.OpenView();

    // The line b-d runs level at y 0.8, so a point on it hits exactly; below
    // it lies the line's area, filled down to the zero line; above, nothing.
    EXPECT_EQ(path->GetChildAt({0.65, 0.8}), path->GetChild(1));
    EXPECT_EQ(path->GetChildAt({0.65, 0.3}), path->GetChild(1));
    EXPECT_EQ(path->GetChildAt({0.65, 0.95}), nullptr);

    // Only the line offers points: the two ends of the segment near by.
    EXPECT_EQ(path->GetPointsAt({0.65, 0.78}, 0.05), (std::set<GAGValueShape*>{b, d}));
    EXPECT_TRUE(path->GetPointsAt({0.65, 0.5}, 0.05).empty());
    EXPECT_TRUE(path->GetPointsAt({0.05, 0.6}, 0.05).empty());  // beside the curve
}

TEST(GraphPath, WithoutAStartNothingIsDrawn) {
    LineFixture f;
    GAGAsPath* path = GAGAsPath::Create(f.layer, 9);
    f.OpenView();
    EXPECT_FALSE(path->IsAttached());
    GRP<GImage> image = GImage::CreateBlank(200, 100, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    path->Draw(*port);
    EXPECT_TRUE(f.view->paths.empty());
}

}  // namespace
