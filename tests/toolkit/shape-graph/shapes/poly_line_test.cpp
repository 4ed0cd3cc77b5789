// The poly-line shape: vertices on value pairs, segment points spread
// evenly and bent by their offsets, the nearest segment within the catch
// radius, the closed area, segment and area drags, the areas a vertex
// change redraws, bounds, and segments drawn highlighted around the one
// under the mouse.

#include "toolkit/shape-graph/shapes/poly_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

using Line = ZUZShPolyLine_XY;
constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
constexpr GRGB kBase(255, 30, 60, 200), kHighlight(255, 220, 40, 40), kFill(255, 40, 180, 80);

// A 200 x 100 graph, one unit per pixel; vertices on values 1..2n over
// 0..200 and make a poly-line through the given points.
struct PolyGraph {
    GRP<ValueControl> control{new ValueControl};
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    GRP<ZUZVmRational> model = ZUZVmRational::Create(control.Get(), 0, 1);
    std::vector<GRP<ZUZValue>> values;
    GRP<Line> line;

    explicit PolyGraph(const std::vector<ZUZCoPointXY>& vertices) {
        root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {200, 100}, {1, 1}, {}));
        root->SetActiveCoordSystem(0);
        root->SetPxRect({0, 0, 200, 100});
        line = Line::Create("poly", root.Get(), 0, 1);
        for (const ZUZCoPointXY& v : vertices) {
            const GRP<ZUZValue> x = Value(v.x), y = Value(v.y);
            if (values.size() == 2) line->SetFirstLine(x, y);
            else line->AddLine(x, y);
        }
        line->UpdateAllLines();
        line->UpdateValueRect();
    }
    GRP<ZUZValue> Value(double start) {
        const long id = long(values.size()) + 1;
        AddControlValue(*control, id, 0, 10000);
        values.emplace_back(ZUZVaRational::Create("", start, id, kReadWrite, model, 200, 0, 200, false, -1).Get());
        return values.back();
    }
    ZUZCoPointXY Point(long line_, size_t j) const { return line->GetLine(line_)->points[j].absolute; }
};

void ExpectPoint(const ZUZCoPointXY& got, const ZUZCoPointXY& want) {
    EXPECT_NEAR(got.x, want.x, 1e-6);
    EXPECT_NEAR(got.y, want.y, 1e-6);
}

TEST(ShapeGraphPolyLine, SegmentPointsSpreadEvenlyPlusTheirOffsets) {
    PolyGraph g({{0, 0}, {10, 0}, {10, 20}});
    ASSERT_EQ(g.line->CountLines(), 3);
    const double x[] = {1, 2, 3, 4, 5}, y[] = {-1, -2, -3, -4, -5};
    EXPECT_TRUE(g.line->SetLinePoints(0, 5, x, y));
    EXPECT_EQ(g.line->GetLine(0)->points.size(), 1u) << "the first vertex keeps one point";
    EXPECT_TRUE(g.line->SetLinePoints(2, 4, x, y));
    ASSERT_EQ(g.line->GetLine(2)->points.size(), 4u);
    for (size_t j = 0; j < 4; ++j) {
        // From vertex 1 (10, 0) to vertex 2 (10, 20) in quarters.
        const double along = 20.0 * double(j + 1) / 4;
        ExpectPoint(g.Point(2, j), {10 + x[j], along + y[j]});
    }
    const float fx[] = {0.5f, 0}, fy[] = {0, 0};
    EXPECT_TRUE(g.line->SetLinePoints(1, 2, fx, fy));
    ExpectPoint(g.Point(1, 0), {5.5, 0});
    ExpectPoint(g.Point(1, 1), {10, 0});

    EXPECT_FALSE(g.line->SetLinePoints(3, 1, x, y)) << "no such line";
    EXPECT_FALSE(g.line->SetLinePoints(1, 0, x, y)) << "no points";
    EXPECT_FALSE(g.line->SetLinePoints(-1, 1, x, y));
    EXPECT_EQ(g.line->GetLine(3), nullptr);
    EXPECT_EQ(g.line->GetLine(-1), nullptr);
}

TEST(ShapeGraphPolyLine, UpdateLinesClampsItsRange) {
    PolyGraph g({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    // Vertex 0 moves without the tree telling the line: the points stay
    // until the lines are placed again.
    g.values[0]->SetValue(4, false, true, false);
    EXPECT_TRUE(g.line->UpdateLines(5, 2));
    // line 0 is left out
    ExpectPoint(g.Point(0, 0), {0, 0});
    EXPECT_TRUE(g.line->UpdateLines(0, 0));
    // 0, 0 places every line
    ExpectPoint(g.Point(0, 0), {4, 0});
}

TEST(ShapeGraphPolyLine, NearestSegmentWithinTheCatchRadius) {
    // Segments 1 and 2 along y 10, segment 3 down x 80. The catch radius of
    // 2 px is the diagonal: sqrt(8) units.
    PolyGraph g({{0, 10}, {40, 10}, {80, 10}, {80, 40}});
    struct Case {
        ZUZCoPointXY p;
        long line;
    };
    const Case cases[] = {
        {{20, 11}, 1},     {{60, 9}, 2},      {{40, 11}, 1},     // equally near 1 and 2: the earlier
        {{78.5, 11}, 2},   {{79, 20}, 3},     {{20, 12.8}, 1},   // within sqrt(8)
        {{20, 12.9}, -1},  {{100, 10}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(g.line->FindLineNear(c.p, 2), c.line) << c.p.x << "," << c.p.y;
    // Without the line part nothing is near.
    g.line->SetPartMask(0);
    EXPECT_EQ(g.line->FindLineNear({20, 10}, 2), -1);
}

TEST(ShapeGraphPolyLine, ClosedAreaIsHitAwayFromItsSegments) {
    // A triangle whose ends meet at (10, 10).
    PolyGraph g({{10, 10}, {90, 10}, {50, 70}, {10, 10}});
    const ZUZCoPointXY inside{50, 30};
    EXPECT_FALSE(g.line->IsClosed()) << "the area part is off";
    EXPECT_EQ(g.line->OnZUZTestAction(inside).part, 0);

    g.line->SetPartMask(Line::kPartLine | Line::kPartArea);
    EXPECT_TRUE(g.line->IsClosed());
    const ZUZHotSpot area = g.line->OnZUZTestAction(inside);
    EXPECT_EQ(area.part, Line::kPartArea);
    EXPECT_EQ(area.valueId, 1) << "vertex 0's x value";
    EXPECT_EQ(g.line->GetHighlightedLine(), -1);
    EXPECT_EQ(g.line->OnZUZTestAction({150, 30}).part, 0) << "outside";
    const ZUZHotSpot edge = g.line->OnZUZTestAction({70, 40});
    EXPECT_EQ(edge.part, Line::kPartLine);
    EXPECT_EQ(g.line->GetHighlightedLine(), 2);
    EXPECT_EQ(edge.valueId, 5) << "the segment's end vertex";
    EXPECT_TRUE(g.line->IntersectsRect({40, 35, 60, 25})) << "a rectangle inside the area";
    EXPECT_FALSE(g.line->IntersectsRect({150, 35, 160, 25}));
}

TEST(ShapeGraphPolyLine, SegmentDragMovesItsTwoVerticesAreaDragAll) {
    PolyGraph g({{10, 50}, {50, 50}, {90, 50}});
    const ZUZHotSpot hit = g.line->OnZUZTestAction({30, 51});
    ASSERT_EQ(hit.part, Line::kPartLine);
    ASSERT_EQ(g.line->GetHighlightedLine(), 1);
    g.line->OnZUZBeginAction(hit, {30, 51});
    EXPECT_FALSE(g.line->OnZUZAction(hit, {35, 61}, true, true).IsEmpty());
    g.line->OnZUZEndAction(hit, {35, 61}, true);
    ExpectPoint(g.line->GetLine(0)->handler->GetPoint(), {15, 60});
    ExpectPoint(g.line->GetLine(1)->handler->GetPoint(), {55, 60});
    // the other vertex stays
    ExpectPoint(g.line->GetLine(2)->handler->GetPoint(), {90, 50});
    // the points follow their vertices
    ExpectPoint(g.Point(1, 0), {55, 60});

    // The area part drags every vertex.
    const ZUZHotSpot area(g.line->GetRP(), Line::kPartArea, 1);
    g.line->OnZUZBeginAction(area, {0, 0});
    g.line->OnZUZAction(area, {-5, 5}, true, true);
    g.line->OnZUZEndAction(area, {-5, 5}, true);
    ExpectPoint(g.line->GetLine(2)->handler->GetPoint(), {85, 55});
    EXPECT_FALSE(g.line->IsClicked());
    // Moving the shape moves every vertex by the step from vertex 0.
    g.line->SetCoPosition({20, 70});
    ExpectPoint(g.line->GetLine(1)->handler->GetPoint(), {20 + 40, 70});
}

TEST(ShapeGraphPolyLine, VertexChangeRedrawsTheSegmentsAroundIt) {
    PolyGraph g({{0, 10}, {20, 10}, {40, 10}, {60, 10}, {180, 90}});
    // Vertex 2 is on values 5 and 6.
    const GGeoRect<float> area = g.line->GetPxInvalidRect(5L);
    for (float x : {0.f, 20.f, 40.f, 60.f}) {
        EXPECT_LE(area.left, x);
        EXPECT_GE(area.right, x);
    }
    EXPECT_LT(area.right, 180) << "the last segment is not redrawn";
    EXPECT_TRUE(g.line->GetPxInvalidRect(99L).IsEmpty());
}

TEST(ShapeGraphPolyLine, BoundsAndRebuilding) {
    PolyGraph g({{0, -5}, {4, -2}});
    // The points' bounds grown by the length of a one-pixel diagonal (a
    // line narrower than a pixel still covers one).
    const double u = float(std::sqrt(2.0));
    const ZUZCoRectXY b = g.line->GetCoRect();
    EXPECT_NEAR(b.x1, 0 - u, 1e-6);
    EXPECT_NEAR(b.x2, 4 + u, 1e-6);
    EXPECT_NEAR(b.y1, -2 + u, 1e-6);
    EXPECT_NEAR(b.y2, -5 - u, 1e-6);

    EXPECT_TRUE(g.line->RemoveAllLines());
    EXPECT_FALSE(g.line->RemoveAllLines());
    g.line->UpdateValueRect();
    EXPECT_EQ(g.line->GetCoRect(), ZUZ::CoRectEmpty);
    EXPECT_EQ(g.line->CountValueHandlers(), 2u) << "the old vertices stay registered";
    EXPECT_TRUE(g.line->AddLine(g.Value(1), g.Value(2)));
    EXPECT_TRUE(g.line->GetValueHandler(2)) << "the new vertex takes the next id";
    EXPECT_EQ(g.line->FindLineByValue(g.values[5]), g.line->GetLine(0));
    EXPECT_EQ(g.line->FindLineByValue(g.values[0]), nullptr);
}

TEST(ShapeGraphPolyLine, HighlightedSegmentAndItsNeighboursDrawInTheHighlight) {
    // Five vertices along y 50: segments 1..4 of 40 px each.
    PolyGraph g({{10, 50}, {50, 50}, {90, 50}, {130, 50}, {170, 50}});
    // Three pixels wide, so the middle row is covered whole.
    g.line->SetLineWidth(3, 1, 0);
    g.line->SetLineColor(kBase, 1, 0);
    g.line->SetLineColor(kHighlight, 1, ZUZAppeareance::kKeyTouched);
    g.line->SetFillColor(kFill, 0, 0);
    const auto draw = [&g] {
        GRP<GImage> image = GImage::CreateBlank(200, 100, kPixelFormatARGB);
        image->Fill(GRGB(255, 255, 255, 255), kChannelsAll);
        GRP<GPort> port = GPort::CreateForImage(image);
        EXPECT_TRUE(g.line->DrawBack(*port, {0, 0, 200, 100}));
        return image;
    };
    const auto colourAt = [](const GRP<GImage>& image, long x) {
        GRGB c;
        image->GetPixel(x, 50, c);
        return c;
    };
    GRP<GImage> plain = draw();
    EXPECT_EQ(colourAt(plain, 30), kBase) << "no segment highlighted: the whole path";

    ASSERT_EQ(g.line->OnZUZTestAction({110, 50}).part, Line::kPartLine);
    ASSERT_EQ(g.line->GetHighlightedLine(), 3);
    g.line->SetTouched(true);
    GRP<GImage> lit = draw();
    EXPECT_EQ(colourAt(lit, 30), kBase) << "segment 1, two before";
    for (long x : {70, 110, 150}) EXPECT_EQ(colourAt(lit, x), kHighlight) << x;
}

}  // namespace
