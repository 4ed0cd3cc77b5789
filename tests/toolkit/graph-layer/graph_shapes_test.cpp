// Active shapes, the data curve and the LFO display: point binding and the
// two sides forgetting each other, fill closing, the curve's rebuilds,
// vertex distances and skipped samples, and the LFO's drawing read back as
// path commands with their colours and widths.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/toolkit/graph-layer/graph_fixture.h"
#include "toolkit/graph-layer/shapes/custom_curve.h"
#include "toolkit/graph-layer/shapes/custom_relative_curve.h"
#include "toolkit/graph-layer/synth-editor/lfo_graph_view.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

using namespace graphtest;
using paths_test::Element;

constexpr int32_t kMove = 1, kLine = 2, kClose = 15;

GAGVsPoint* MakePoint(GAGLayer* layer, long id, double x = 0.5, double y = 0.5) {
    return GAGVsPoint::Create(layer, id, GAGVsPoint::Binding(), 6, x, y);
}

TEST(GraphActiveShape, BindingKeepsOccupiedKeysAndAppendsUnderTheFirstFreeKey) {
    ViewFixture f;
    GAGLayer* layer = f.WholeLayer(1);
    GAGActiveShape* shape = GAGActiveShape::Create(layer, 50);
    GAGVsPoint *p = MakePoint(layer, 1), *q = MakePoint(layer, 2), *r = MakePoint(layer, 3);
    f.OpenView();

    shape->BindPoint(3, p);
    shape->BindPoint(3, q);
    EXPECT_EQ(shape->GetPoint(3), p);
    shape->SetPoint(3, q);
    EXPECT_EQ(shape->GetPoint(3), q);
    EXPECT_TRUE(q->HasDependant(shape));
    EXPECT_FALSE(p->HasDependant(shape));  // rebound: p no longer reports to the shape

    shape->ClearPoints();
    shape->SetPoint(0, p);
    shape->SetPoint(1, q);
    shape->SetPoint(5, r);
    GAGVsPoint* s = MakePoint(layer, 4);
    shape->AppendPoint(s);
    EXPECT_EQ(shape->IndexOfPoint(s), 3);
    EXPECT_EQ(shape->GetPreviousPoint(p), nullptr);
    EXPECT_EQ(shape->GetPreviousPoint(s), q);
    GAGVsPoint* unbound = MakePoint(layer, 5);
    EXPECT_EQ(shape->GetPreviousPoint(unbound), r);
    EXPECT_EQ(shape->IndexOfPoint(unbound), -1);

    // Keys 0, 1 and 3 taken: an append must not land on an occupied key.
    shape->ClearPoints();
    shape->SetPoint(0, p);
    shape->SetPoint(1, q);
    shape->SetPoint(2, r);
    shape->SetPoint(3, s);
    shape->ClearPoints();
    shape->SetPoint(0, p);
    shape->SetPoint(2, q);
    shape->AppendPoint(r);
    EXPECT_EQ(shape->GetPointCount(), 3);
    EXPECT_EQ(shape->IndexOfPoint(r), 3);

    shape->ResetPoints(s);
    EXPECT_EQ(shape->GetPointCount(), 1);
    EXPECT_EQ(shape->GetPoint(0), s);
    EXPECT_FALSE(p->HasDependant(shape));
}

TEST(GraphActiveShape, PointsAndShapesForgetEachOtherWhenEitherGoes) {
    ViewFixture f;
    GAGLayer* layer = f.WholeLayer(1);
    GAGActiveShape* shape = GAGActiveShape::Create(layer, 50);
    GAGVsPoint *p = MakePoint(layer, 1), *q = MakePoint(layer, 2);
    shape->SetPoint(1, p);
    shape->SetPoint(2, q);
    f.OpenView();
    EXPECT_TRUE(shape->IsAttached());
    layer->RemoveShape(1);
    EXPECT_EQ(shape->GetPoint(1), nullptr);
    EXPECT_EQ(shape->GetPointCount(), 1);
    layer->RemoveShape(50);
    EXPECT_TRUE(q->GetDependants().empty());
    // The moved point has nobody left to tell.
    EXPECT_TRUE(q->SetValueXY({0.1, 0.1}, true));
}

TEST(GraphActiveShape, NumberedPointsAndTheirMoves) {
    ViewFixture f;
    f.view->SetValuesViaControl(false);
    GAGLayer* layer = f.WholeLayer(1);
    GAGActiveShape* shape = GAGActiveShape::Create(layer, 50);
    GAGVsPoint *p = MakePoint(layer, 1, 0.2, 0.2), *q = MakePoint(layer, 2, 0.4, 0.4), *r = MakePoint(layer, 3, 0.6, 0.6);
    f.OpenView();
    EXPECT_TRUE(shape->SetPoint1(p));
    EXPECT_FALSE(shape->SetPoint1(p));
    EXPECT_TRUE(shape->SetPoints123(p, q, r));
    EXPECT_NEAR(shape->DistanceToPoint1({0.5, 0.6}), 0.5, 1e-6);
    EXPECT_TRUE(shape->MoveWithPoint1({0.3, 0.1}));
    EXPECT_EQ(p->GetValueXY(), (NmPoint{0.3, 0.1}));
    EXPECT_NEAR(q->GetValueXY().x, 0.5, 1e-12);
    EXPECT_NEAR(r->GetValueXY().y, 0.5, 1e-12);
    EXPECT_FALSE(shape->SetPoint1Position({0.3, 0.1}));

    GAGVsPoint* s = MakePoint(layer, 4, 0.9, 0.9);
    shape->InsertPointAfter(q, s);
    EXPECT_EQ(shape->GetPoint(4), s);
    EXPECT_TRUE(s->HasDependant(shape));
    layer->RemoveShape(4);
    EXPECT_EQ(shape->GetPoint(4), nullptr);
}

TEST(GraphFillable, ModesCloseToTheZeroLineTheEdgesOrTheFirstPoint) {
    ViewFixture f;
    GAGLayer* layer = f.view->NewLayer(1, {0, 0, 200, 100}, {10, 20, 110, 70}, {0, -0.5});
    auto* curve = GAGAsCustom::Create(layer, 1);
    f.OpenView();
    EXPECT_FALSE(curve->SetFillMode(5));
    EXPECT_FALSE(curve->SetFillMode(-1));
    EXPECT_EQ(curve->GetFillMode(), 1);
    const Point first{20, 30}, last{90, 40};
    const float zero = 20 + 50 * 0.5f;  // graph value 0 halfway down the rectangle
    struct Case {
        long mode;
        std::vector<Element> steps;
    };
    const std::vector<Case> cases{
        {0, {}},
        {1, {{kLine, {90, zero}}, {kLine, {20, zero}}, {kClose, {}}}},
        {2, {{kLine, {90, 70}}, {kLine, {20, 70}}, {kLine, {20, 30}}, {kClose, {}}}},
        {3, {{kLine, {90, 20}}, {kLine, {20, 20}}, {kClose, {}}}},
        {4, {{kLine, {20, 30}}, {kClose, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        curve->SetFillMode(c.mode);
        GPath path;
        curve->CloseFillArea(path, first, last);
        paths_test::ExpectElements(path, c.steps);
    }
}

TEST(GraphCustomCurve, RebuildsOnlyOnChangeAndKeepsItsBounds) {
    ViewFixture f;
    GAGLayer* layer = f.WholeLayer(1);
    auto* curve = GAGAsCustom::Create(layer, 1);
    const float xs[] = {0.1f, 0.5f, 0.9f}, ys[] = {-0.3f, -0.7f, -0.2f};
    f.OpenView();
    EXPECT_TRUE(curve->SetPoints(xs, ys, 3));
    EXPECT_FALSE(curve->SetPoints(xs, ys, 3));
    EXPECT_EQ(curve->GetBounds(), (GGeoRect<double>{0.1f, -0.7f, 0.9f, -0.2f}));
    EXPECT_TRUE(curve->SetPoints(xs, ys, 1));
    EXPECT_EQ(curve->GetBounds(), (GGeoRect<double>{0.1f, -0.3f, 0.1f, -0.3f}));
    EXPECT_FALSE(curve->SetPoints(nullptr, ys, 3));
    EXPECT_FALSE(curve->SetValues(0.0f, ys, 3));
    EXPECT_FALSE(curve->SetValues(0.5f, ys, 0));
    EXPECT_EQ(curve->GetCurvePoints().size(), 1u);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float samples[] = {0.1f, nan, 0.3f, std::numeric_limits<float>::infinity()};
    EXPECT_TRUE(curve->SetValues(0.25f, samples, 4));
    EXPECT_EQ(curve->GetCurvePoints(), (std::vector<NmPoint>{{0, 0.1f}, {0.5, 0.3f}}));
}

TEST(GraphCustomCurve, DistancesCountWholePixelsToTheNearestVertex) {
    ViewFixture f;
    GAGLayer* layer = f.WholeLayer(1);
    auto* curve = GAGAsCustom::Create(layer, 1);
    f.OpenView();
    EXPECT_EQ(curve->GetDistance({0.5, 0.5}), double(std::numeric_limits<float>::max()));
    EXPECT_EQ(curve->HitTest({0.5, 0.5}, 1000, true), 0);
    const float xs[] = {0.5f}, ys[] = {0.5f};  // the vertex at pixel (100, 50)
    curve->SetPoints(xs, ys, 1);
    EXPECT_EQ(curve->GetDistance(layer->XYPxToNm(102.9f, 50)), 2.0);
    EXPECT_EQ(curve->HitTest(layer->XYPxToNm(102.9f, 50), 2, true), 5);
    EXPECT_EQ(curve->HitTest(layer->XYPxToNm(103.5f, 50), 2, true), 0);
}

TEST(GraphCustomRelativeCurve, SegmentsKeepTheirShapeRelativeToTheirEnds) {
    ViewFixture f;
    f.view->SetValuesViaControl(false);
    GAGLayer* layer = f.WholeLayer(1);
    GAGVsPoint *a = MakePoint(layer, 1, 0.0, 0.2), *b = MakePoint(layer, 2, 0.4, 0.6), *c = MakePoint(layer, 3, 1.0, 0.2);
    auto* curve = GAGAsCustomRelativ::Create(layer, 9);
    curve->SetPoint(4, c);
    curve->AddSegment(a, b);
    curve->AddSegment(b, c);
    EXPECT_EQ(curve->IndexOfPoint(c), 4);  // already bound: left where it was
    f.OpenView();

    f.view->paths.clear();
    GRP<GImage> image = GImage::CreateBlank(200, 100, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    curve->Draw(*port);
    EXPECT_TRUE(f.view->paths.empty());  // no segment has a shape yet

    EXPECT_TRUE(curve->SetSegmentShape(0, nullptr, nullptr, 1));
    const auto* straight = curve->GetSegment(0);
    ASSERT_EQ(straight->points.size(), 2u);
    EXPECT_EQ(straight->points[1].absX, 0.4);
    EXPECT_EQ(straight->points[1].absY, 0.6);

    const float xs[] = {0, 0, 0}, ys[] = {0, 0.1f, 0};
    EXPECT_TRUE(curve->SetSegmentShape(1, xs, ys, 3));
    const auto* bent = curve->GetSegment(1);
    EXPECT_NEAR(bent->points[1].absX, 0.7, 1e-12);
    EXPECT_NEAR(bent->points[1].absY, 0.4 + double(0.1f), 1e-12);

    b->SetValueXY({0.5, 0.8}, false);
    curve->UpdateAllSegments();
    EXPECT_EQ(curve->GetSegment(0)->points[1].absX, 0.5);
    EXPECT_NEAR(curve->GetSegment(1)->points[0].absY, 0.8, 1e-12);
    EXPECT_NEAR(curve->GetSegment(1)->points[1].absY, 0.5 + double(0.1f), 1e-12);

    curve->Draw(*port);
    ASSERT_EQ(f.view->paths.size(), 1u);
    EXPECT_EQ(f.view->paths[0].elements.size(), 1u + 4u + 2u + 1u);  // 5 inner points, closed to the zero line

    layer->RemoveShape(2);  // b goes: both segments lose that end
    EXPECT_EQ(curve->GetSegment(0)->end, nullptr);
    EXPECT_EQ(curve->GetSegment(1)->start, nullptr);
}

TEST(GraphCustomRelativeCurve, TheDragAnchorIndexAnswersOnlyAChange) {
    ViewFixture f;
    auto* curve = GAGAsCustomRelativ::Create(f.WholeLayer(1), 9);
    EXPECT_EQ(curve->GetDragPointIndex(), -1);
    EXPECT_FALSE(curve->SetDragPointIndex(-1));
    EXPECT_TRUE(curve->SetDragPointIndex(4));
    EXPECT_FALSE(curve->SetDragPointIndex(4));
    EXPECT_EQ(curve->GetDragPointIndex(), 4);
}

// The LFO display as its editor places it: 116 x 84 in a root on a
// recording host.
struct LfoFixture : striptest::RootFixture {
    CPathRecorder<GAGKessaLfoGraphView>* view;
    LfoFixture() {
        GView::TInfo info;
        info.Set(50, 13, 12, 116, 84, true, true, false, false, false, false);
        view = new CPathRecorder<GAGKessaLfoGraphView>(&root, info);
    }
    bool Dirty() const { return (view->GetFlags() & kViewFlagDirty) != 0; }
};

TEST(GraphLfoView, BuildsOneUneditableFilledCurve) {
    LfoFixture f;
    f.Open(f.view);
    GAGLayer* layer = f.view->GetLayer(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetName(), "LayerLfo_Graph");
    EXPECT_EQ(layer->GetPxRect(), (GGeoRect<float>{0, 0, 116, 84}));
    GAGShape* curve = layer->GetShape(1);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetName(), "Lfo_Graph_AsCustom");
    EXPECT_FALSE(curve->IsEditable());
    EXPECT_EQ(f.view->GetHoverTolerance(), 8);
}

TEST(GraphLfoView, DrawsTheWaveformAsOnePathFilledToTheMiddleLine) {
    LfoFixture f;
    f.Open(f.view);
    const std::vector<float> samples(200, 0.45f);
    f.view->SetWaveform(samples.data(), samples.size());
    f.root.RedrawAll();
    ASSERT_EQ(f.view->paths.size(), 1u);
    const DrawnPath& drawn = f.view->paths.front();
    // Range 1 over 84 pixels from -0.5 at the bottom: 0.45 lies 0.05 * 84 below the top.
    const float top = (1.0f - (0.45f + 0.5f)) * 84, middle = 0.5f * 84;
    ASSERT_EQ(drawn.elements.size(), 1u + 200 + 2 + 1);
    EXPECT_EQ(drawn.elements[0].code, kMove);
    EXPECT_NEAR(drawn.elements[0].values[1], top, 1e-4);
    for (size_t i = 1; i <= 200; ++i) {
        ASSERT_EQ(drawn.elements[i].code, kLine);
        EXPECT_NEAR(drawn.elements[i].values[1], top, 1e-4);
    }
    EXPECT_NEAR(drawn.elements[1 + 100].values[0], 100 * 0.005f * 116, 1e-3);  // sample 100
    EXPECT_EQ(drawn.elements[201].values[1], middle);
    EXPECT_EQ(drawn.elements[202].values[1], middle);
    EXPECT_EQ(drawn.elements[203].code, kClose);
    // In an active window the curve keeps the layer's line and clear fill.
    ASSERT_EQ(f.view->GetActiveState(), 2);
    EXPECT_EQ(drawn.line, GRGB(255, 122, 157, 173));
    EXPECT_EQ(drawn.fill, GRGB(0, 122, 157, 173));
    EXPECT_EQ(drawn.width, 1.0f);
}

TEST(GraphLfoView, OnlyAChangedWaveformRedraws) {
    LfoFixture f;
    std::vector<float> samples(200, 0.45f);
    f.view->SetWaveform(samples.data(), samples.size());  // before the build: nothing
    f.Open(f.view);
    f.root.RedrawAll();
    f.view->paths.clear();
    f.view->SetWaveform(samples.data(), samples.size());
    EXPECT_TRUE(f.Dirty());
    f.root.RedrawAll();
    EXPECT_FALSE(f.Dirty());
    f.view->SetWaveform(samples.data(), samples.size());
    f.view->SetWaveform(nullptr, 200);
    f.view->SetWaveform(samples.data(), 0);
    EXPECT_FALSE(f.Dirty());
    samples[17] = -0.2f;
    f.view->SetWaveform(samples.data(), samples.size());
    EXPECT_TRUE(f.Dirty());
}

}  // namespace
