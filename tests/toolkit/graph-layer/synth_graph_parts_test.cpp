// The synthesizer graphs' building blocks in a layered view on a recording
// host: the two layer kinds' press, hover and drawing order, the relative
// sideways drag of the envelope points, the marker that follows the curve
// point its parameter names, the envelope, point-index and point-select
// mappers, the drag line that writes only its own value, and the arrow.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/toolkit/graph-layer/graph_fixture.h"
#include "toolkit/graph-layer/shapes/active_shape.h"
#include "toolkit/graph-layer/synth-editor/kessa_arrow.h"
#include "toolkit/graph-layer/synth-editor/kessa_drag_line.h"
#include "toolkit/graph-layer/synth-editor/kessa_layers.h"
#include "toolkit/graph-layer/synth-editor/kessa_mappers.h"
#include "toolkit/graph-layer/synth-editor/kessa_points.h"

namespace {

using namespace graphtest;
using Binding = GAGVsPoint::Binding;

Binding Bound(long idX, long idY, GAGValueMapper* mx = nullptr, GAGValueMapper* my = nullptr) {
    Binding b;
    b.idX = idX;
    b.idY = idY;
    b.mapperX = mx;
    b.mapperY = my;
    return b;
}

bool Logged(const striptest::Strings& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// A spot that notes the order in which it is drawn.
struct CLoggedSpot : CSpot {
    CLoggedSpot(GAGLayer* layer, long id, NmPoint centre, std::vector<long>* order)
        : CSpot(layer, id, centre, 0.2), order_(order) {}
    void Draw(GPort& port) override {
        order_->push_back(GetId());
        CSpot::Draw(port);
    }
    std::vector<long>* order_;
};

template <class Layer>
Layer* AddWholeLayer(GAGLayerView* view, long id) {
    return static_cast<Layer*>(view->AddLayer(new Layer(view, id, {0, 0, 200, 100}, {0, 0, 200, 100}, {0, 0})));
}

TEST(GraphSynthLayers, KeepSelectionLeavesMarksAloneWhenNoShapeTakesThePress) {
    ViewFixture f;
    auto* layer = AddWholeLayer<GAGLayerKessaKeepSelection>(f.view, 1);
    layer->SetSelectionMode(1);
    auto* a = new CSpot(layer, 1, {0.25, 0.5}, 0.1);
    auto* b = new CSpot(layer, 2, {0.75, 0.5}, 0.1);
    layer->AddShape(a);
    layer->AddShape(b);
    f.OpenView();
    ASSERT_EQ(layer->TakeMouse({50, 50}), (GControl::GHotSpot{1, 1}));
    a->SetSelected(true);
    ASSERT_TRUE(a->IsPressedArea() && a->IsSelected());

    EXPECT_EQ(layer->TakeMouse({100, 90}), (GControl::GHotSpot{0, 0}));
    EXPECT_TRUE(a->IsPressedArea());
    EXPECT_TRUE(a->IsSelected());

    EXPECT_EQ(layer->TakeMouse({150, 50}), (GControl::GHotSpot{1, 2}));
    EXPECT_FALSE(a->IsPressed());
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsPressedArea());
}

TEST(GraphSynthLayers, TopLastDrawsTheLaterShapeOverAndHandsItThePress) {
    ViewFixture f;
    auto* layer = AddWholeLayer<GAGLayerKessaTopLast>(f.view, 1);
    std::vector<long> order;
    // Overlapping spots; b added later.
    auto* a = new CLoggedSpot(layer, 1, {0.45, 0.5}, &order);
    auto* b = new CLoggedSpot(layer, 2, {0.55, 0.5}, &order);
    layer->AddShape(a);
    layer->AddShape(b);
    f.OpenView();

    GRP<GImage> image = GImage::CreateBlank(200, 100, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    layer->Draw(*port);
    EXPECT_EQ(order, (std::vector<long>{1, 2}));

    // The press only finds the shape; the marks wait for the action's start.
    const GControl::GHotSpot h = layer->TakeMouse({100, 50});
    EXPECT_EQ(h, (GControl::GHotSpot{1, 2}));
    EXPECT_FALSE(a->IsPressed() || b->IsPressed());
    EXPECT_FALSE(layer->MouseDown({0, 2}, {100, 50}));
    EXPECT_FALSE(layer->MouseDown({1, 99}, {100, 50}));
    EXPECT_FALSE(a->IsPressed() || b->IsPressed());
    a->SetPressedArea(true);
    EXPECT_TRUE(layer->MouseDown(h, {100, 50}));
    EXPECT_TRUE(b->IsPressedArea());
    EXPECT_FALSE(a->IsPressed());
    layer->MouseUp(h, true);
    EXPECT_FALSE(b->IsPressed());

    // The hover part goes to the top shape alone.
    layer->MouseOver({100, 50}, kMouseInside);
    EXPECT_TRUE(b->IsHoveredArea());
    EXPECT_FALSE(a->IsHoveredPart());

    // Hidden: not even drawn.
    order.clear();
    layer->SetVisibleFlag(false);
    layer->Draw(*port);
    EXPECT_TRUE(order.empty());
}

// A view with values 0..4 ranged 0..100 and one layer over it.
struct SynthFixture : ViewFixture {
    GAGLayer* layer;
    explicit SynthFixture(long values = 5) : ViewFixture(values) {
        for (long id = 0; id < values; ++id) view->SetValueRange(0, 0, 100, id);
        layer = WholeLayer(1);
    }
};

TEST(GraphSynthPoints, ARelativeDragSendsTheDistanceAndNothingWhenBackOnThePressPoint) {
    SynthFixture f;
    GRP<GAGVmLinear> linear(new GAGVmLinear);
    auto* p = new GAGVsKessaPointSquareRelativX(f.layer, 1, Bound(0, -1, linear.Get()), 6, 0.5, 0.5);
    f.layer->AddShape(p);
    f.OpenView();
    // The value change moves the point to x 0.3, 60 px.
    f.view->SetValue(30, false, false, true, 0, 0);
    ASSERT_NEAR(p->GetPointPx().x, 60, 1e-3);
    f.PressAt(60, 50);
    EXPECT_FLOAT_EQ(p->GetPressValue(), 0.3f);
    // 20 px is 0.1 units: the linear mapper makes 10 of 0..100 of it.
    f.DragTo(80, 50);
    EXPECT_EQ(f.view->GetValue(0), 10);
    f.view->SetValue(40, false, false, true, 0, 0);
    f.DragTo(60, 50);
    EXPECT_EQ(f.view->GetValue(0), 40);  // distance 0: nothing written
    f.ReleaseAt(60, 50);
}

TEST(GraphSynthPoints, WithoutTheControlTheDistanceIsTheCoordinateAndItIsNotClamped) {
    SynthFixture f;
    f.view->SetValuesViaControl(false);
    auto* p = new GAGVsKessaPointSquareRelativX(f.layer, 1, Bound(-1, -1), 6, 0.5, 0.5);
    f.layer->AddShape(p);
    auto* b = new GAGVsKessaPointB(f.layer, 2, Bound(-1, -1), 6, 0.5, 0.5);
    f.OpenView();
    f.PressAt(100, 50);
    f.DragTo(120, 50);
    EXPECT_NEAR(p->GetValueXY().x, 0.1, 1e-6);
    // Past the bottom edge: the y handed on is not held to the range.
    EXPECT_TRUE(b->SetValueXY({0.2, -0.5}, false));
    EXPECT_NEAR(b->GetValueXY().y, -0.5, 1e-12);
    delete b;
}

TEST(GraphSynthPoints, OptionClickResetsOnlyTheLevel) {
    struct Case {
        long idY;
        bool resets;
    };
    for (const Case c : {Case{1, true}, {-1, false}}) {
        SynthFixture f;
        GRP<GAGVmLinear> linear(new GAGVmLinear);
        auto* p = new GAGVsKessaPointSquareRelativX(f.layer, 1, Bound(0, c.idY, linear.Get(), linear.Get()), 6, 0, 0);
        f.layer->AddShape(p);
        f.OpenView();
        f.spy.log.clear();
        EXPECT_EQ(p->OptionClick({0, 0}, GModifier(striptest::keys::kOption)), c.resets);
        const striptest::Strings expected = c.resets ? striptest::Strings{"-12:7:1", "-17:7:1", "-13:7:1"}
                                                     : striptest::Strings{};
        EXPECT_EQ(f.spy.log, expected) << c.idY;
    }
}

TEST(GraphSynthPoints, PointDNeverWritesItsX) {
    SynthFixture f;
    GRP<GAGVmLinear> linear(new GAGVmLinear);
    auto* p = new GAGVsKessaPointD(f.layer, 1, Bound(0, 1, linear.Get(), linear.Get()), 6, 0.5, 0.5);
    f.layer->AddShape(p);
    f.OpenView();
    f.view->SetValue(50, false, false, true, 0, 0);
    f.view->SetValue(50, false, false, true, 1, 0);
    p->UpdateFromAllParameters();
    f.PressAt(100, 50);
    f.DragTo(140, 50);
    f.ReleaseAt(140, 50);
    EXPECT_EQ(f.view->GetValue(0), 50);
    EXPECT_NEAR(p->GetValueXY().x, 0.5, 1e-6);
}

TEST(GraphSynthPoints, PointADrawsThePlainDiamondUntilPressed) {
    SynthFixture f;
    auto* p = new GAGVsKessaPointA(f.layer, 1, Bound(-1, -1), 4, 0.5, 0.5);
    f.layer->AddShape(p);
    f.OpenView();
    GRP<GImage> image = GImage::CreateBlank(200, 100, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    f.view->paths.clear();
    p->SetHovered(true);
    p->Draw(*port);
    ASSERT_EQ(f.view->paths.size(), 1u);  // the diamond, no arrows
    const auto& d = f.view->paths[0].elements;
    ASSERT_GE(d.size(), 4u);
    EXPECT_EQ(d[0].values, (std::vector<float>{96, 50}));
    EXPECT_EQ(d[1].values, (std::vector<float>{100, 46}));
    EXPECT_EQ(f.view->paths[0].line, p->GetDrawLineColor());  // no hover colours
}

// Five curve points at x 0, 0.2 .. 0.8, each with its x read from value
// id k + 1 through a linear mapper (values 0 .. 80 of 0..100).
struct CurveFixture : SynthFixture {
    GAGActiveShape* curve;
    GRP<GAGVmLinear> linear{new GAGVmLinear};
    GAGVsPoint* points[5];
    CurveFixture() : SynthFixture(7) {
        curve = GAGActiveShape::Create(layer, 50);
        for (long k = 0; k < 5; ++k) {
            points[k] = GAGVsPoint::Create(layer, 10 + k, Bound(k + 1, 6, linear.Get(), linear.Get()), 3, 0.2 * k, 0);
            curve->BindPoint(uint32_t(k), points[k]);
        }
        OpenView();
        for (long k = 0; k < 5; ++k) view->SetValue(20 * k, false, false, true, k + 1, 0);
        view->SetValueRange(0, 0, 4, 0);
    }
};

TEST(GraphSynthMappers, PointIndexSnapsToTheNearerPointATieGoingLower) {
    CurveFixture f;
    GRP<GAGVmKessaPointIndex> index(new GAGVmKessaPointIndex(1.0, 0, 4));
    index->SetCurve(f.curve);
    auto* marker = GAGVsPoint::Create(f.layer, 30, Bound(0, -1, index.Get()), 3, 0, 0);
    const GAGValue& v = marker->GetValueX();
    struct Case {
        double x;
        float norm;
    };
    for (const Case c : {Case{0.3, 0.25f}, {0.31, 0.5f}, {0.05, 0.0f}, {0.95, 1.0f}})
        EXPECT_FLOAT_EQ(index->ValueToNorm(c.x, v), c.norm) << c.x;

    // The parameter names point 3; above the curve's keys, the last point.
    f.view->SetValue(3, false, false, true, 0, 0);
    EXPECT_NEAR(index->NormToValue(v), 0.6, 1e-6);
    f.view->SetValueRange(0, 0, 10, 0);
    f.view->SetValue(7, false, false, true, 0, 0);
    EXPECT_NEAR(index->NormToValue(v), 0.8, 1e-6);
    // Equal bounds: no share to work out.
    f.view->SetValueRange(2, 2, 2, 0);
    EXPECT_EQ(index->ValueToNorm(0.3, v), 0.0f);
}

TEST(GraphSynthMappers, PointSelectReadsOneForTheNamedKeyOnly) {
    CurveFixture f;
    GRP<GAGVmKessaPointSelect> select(new GAGVmKessaPointSelect(1.0, 0, 4));
    select->SetCurve(f.curve);
    f.view->SetValue(2, false, false, true, 0, 0);  // normalised 0.5
    for (long k = 0; k < 5; ++k) {
        GAGValue v(f.points[k], 0, select.Get());
        EXPECT_EQ(select->NormToValue(v), k == 2 ? 1.0 : 0.0) << k;
        EXPECT_FLOAT_EQ(select->ValueToNorm(0, v), float(k) / 4) << k;
    }
    // Over one key: a neutral 0 instead of a division by zero.
    GRP<GAGVmKessaPointSelect> single(new GAGVmKessaPointSelect(1.0, 2, 2));
    single->SetCurve(f.curve);
    EXPECT_EQ(single->ValueToNorm(0, GAGValue(f.points[2], 0, single.Get())), 0.0f);
}

TEST(GraphSynthMappers, EnvelopePositionsAddUpAndADragMovesFromThePressValue) {
    SynthFixture f(4);
    f.view->SetValueRange(0, 0, 10, 1);
    f.view->SetValueRange(0, 0, 10, 2);
    GRP<GAGVmKessaEnvelope<GAGVsKessaPointSquareRelativX>> env(
        new GAGVmKessaEnvelope<GAGVsKessaPointSquareRelativX>(1.0, 0, 2, 0.4));
    auto* curve = GAGActiveShape::Create(f.layer, 50);
    GAGVsKessaPointSquareRelativX* points[3];
    for (long k = 0; k < 3; ++k) {
        points[k] = new GAGVsKessaPointSquareRelativX(f.layer, k + 1, Bound(k, -1, env.Get()), 3, 0, 0);
        f.layer->AddShape(points[k]);
        curve->BindPoint(uint32_t(k), points[k]);
    }
    env->SetCurve(curve);
    f.OpenView();
    f.view->SetValue(5, false, false, true, 0, 0);
    f.view->SetValue(3, false, false, true, 1, 0);
    f.view->SetValue(4, false, false, true, 2, 0);
    EXPECT_EQ(env->NormToValue(points[0]->GetValueX()), 0.0);  // the first point stands at 0
    EXPECT_EQ(env->NormToValue(points[1]->GetValueX()), 3.0);
    EXPECT_EQ(env->NormToValue(points[2]->GetValueX()), 7.0);

    points[1]->SetPressValue(0.5f);
    const GAGValue& v = points[1]->GetValueX();
    struct Case {
        double zoom, distance;
        float norm;
    };
    // Plane 0..1: a drag across the whole width moves by the factor, times the zoom.
    for (const Case c : {Case{1, 0, 0.5f}, {1, 0.1, 0.54f}, {1, -10, 0}, {1, 10, 1}, {2, 0.1, 0.58f}}) {
        f.layer->SetMaxZoom({4, 1});
        f.layer->SetNmZoom({c.zoom, 1});
        EXPECT_FLOAT_EQ(env->ValueToNorm(c.distance, v), c.norm) << c.zoom << " " << c.distance;
    }
}

TEST(GraphSynthMappers, PointCFollowsTheNamedCurvePointAndFlipsItsImage) {
    CurveFixture f;
    GRP<GAGVmKessaPointIndex> index(new GAGVmKessaPointIndex(1.0, 0, 4));
    index->SetCurve(f.curve);
    // Levels: point k reads its y from value id k + 1 as well, here only
    // point 3's y is raised to the top through its own y value.
    auto* marker = new GAGVsKessaPointC(f.layer, 30, Bound(0, 6, index.Get(), f.linear.Get()), 3, 0, 0);
    f.layer->AddShape(marker);
    GRP<GImage> above = GImage::CreateBlank(8, 10, kPixelFormatARGB);
    GRP<GImage> below = GImage::CreateBlank(8, 10, kPixelFormatARGB);
    marker->SetImage(0, above, 0);
    marker->SetImage(GAGVsKessaPointC::kImageAbove, above, 0);
    marker->SetImage(GAGVsKessaPointC::kImageBelow, below, 0);
    auto* high = GAGVsPoint::Create(f.layer, 40, Bound(4, 5, f.linear.Get(), f.linear.Get()), 3, 0.6, 0);
    f.curve->SetPoint(3, high);
    high->SetValueXY({0.6, 1.0}, true);

    f.view->SetValue(3, false, false, true, 0, 0);
    marker->UpdateFromParameter(0);
    EXPECT_EQ(marker->GetIdY(), 5);
    EXPECT_NEAR(marker->GetValueXY().x, 0.6, 1e-6);
    EXPECT_NEAR(marker->GetValueXY().y, 1.0, 1e-6);
    marker->UpdateFromParameter(5);
    EXPECT_EQ(marker->GetImage(0).Get(), below.Get());
    // The level is followed, never written.
    EXPECT_FALSE(marker->GetValueY().IsEnabled());
}

// A Def line at x 0.5 between a lower and an upper point.
struct LineFixture : SynthFixture {
    GRP<GAGVmLinear> linear{new GAGVmLinear};
    GAGVsKessaLineVirtualDrag* line;
    GAGVsPoint *lower, *upper;
    LineFixture() {
        lower = GAGVsPoint::Create(layer, 1, Bound(-1, -1), 0, 0.5, 0);
        upper = GAGVsPoint::Create(layer, 2, Bound(-1, -1), 0, 0.5, 1);
        line = new GAGVsKessaLineVirtualDrag(layer, 13, 0, linear.Get());
        layer->AddShape(line->GetLinePart());
        line->ResetPoints(lower);
        line->AppendPoint(upper);
        line->SetFillMode(0);
        view->SetPressTolerance(3);
    }
};

TEST(GraphSynthDragLine, ASidewaysDragWritesItsValueAndLeavesTheLineInPlace) {
    LineFixture f;
    f.OpenView();
    f.view->SetValue(10, false, false, true, 0, 0);
    EXPECT_EQ(f.line->TakeMouse({0.9, 0.5}), (GControl::GHotSpot{0, 0}));  // beside the line
    EXPECT_EQ(f.line->GetPressX(), 0.0);
    f.spy.log.clear();
    f.PressAt(100, 50);
    EXPECT_EQ(f.line->GetPressX(), 0.5);
    EXPECT_FLOAT_EQ(f.line->GetPressValue(), 0.1f);
    // 40 px is 0.2 units, which the linear mapper makes 20.
    f.DragTo(140, 50);
    EXPECT_EQ(f.view->GetValue(0), 20);
    EXPECT_EQ(f.lower->GetValueXY().x, 0.5);
    EXPECT_EQ(f.upper->GetValueXY().x, 0.5);
    EXPECT_FALSE(f.line->MouseDrag({1, 13}, {0.8, 0.5}));
    f.ReleaseAt(140, 50);
    EXPECT_TRUE(Logged(f.spy.log, "7:0:" + std::to_string(f.view->GetValue(0))));

    // Back on the press point with the coordinate still 0: nothing to send.
    f.view->SetValue(33, false, false, true, 0, 0);
    f.PressAt(100, 50);
    f.DragTo(100, 50);
    f.ReleaseAt(100, 50);
    EXPECT_EQ(f.view->GetValue(0), 33);
}

TEST(GraphSynthDragLine, OnlyItsOwnDragIsBroadcast) {
    LineFixture f;
    f.layer->AddShape(new CSpot(f.layer, 5, {0.1, 0.5}, 0.05));
    f.OpenView();
    f.spy.log.clear();
    f.PressAt(20, 50);
    f.DragTo(30, 50);
    f.ReleaseAt(30, 50);
    for (const std::string& entry : f.spy.log) EXPECT_NE(entry.rfind("7:0:", 0), 0u) << entry;
}

TEST(GraphSynthDragLine, OptionAloneResetsItsValue) {
    struct Case {
        GModifier modifiers;
        long expected;
    };
    const platform::appkit::Modifiers optionCommand{true, true, false, false};
    for (const Case c : {Case{GModifier(striptest::keys::kOption), 25}, {GModifier(optionCommand), 60}}) {
        LineFixture f;
        f.OpenView();
        f.view->SetResetValue(25, 0);
        f.view->SetValue(60, false, false, true, 0, 0);
        EXPECT_EQ(f.line->OptionClick({0.5, 0.5}, c.modifiers), c.expected == 25);
        EXPECT_EQ(f.view->GetValue(0), c.expected);
    }
}

TEST(GraphSynthArrow, HeadsFiveByFixTipsFivePixelsInside) {
    SynthFixture f;
    GAGVsPoint* start = GAGVsPoint::Create(f.layer, 1, Bound(-1, -1), 0, 0.5, 0);
    GAGVsPoint* end = GAGVsPoint::Create(f.layer, 2, Bound(-1, -1), 0, 1.0, 0);
    auto* arrow = new GAGAsKessaArrow(f.layer, 25);
    f.layer->AddShape(arrow);
    arrow->BindPoint(0, start);
    f.OpenView();
    GRP<GImage> image = GImage::CreateBlank(200, 100, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    EXPECT_TRUE(arrow->SetY(0.5));
    EXPECT_TRUE(arrow->SetArrowFlags(3));
    arrow->Draw(*port);
    EXPECT_TRUE(f.view->paths.empty());  // one point bound
    arrow->BindPoint(1, end);
    EXPECT_TRUE(arrow->SetArrowFlags(0));
    arrow->Draw(*port);
    EXPECT_TRUE(f.view->paths.empty());  // no head: nothing at all

    arrow->SetArrowFlags(3);
    arrow->Draw(*port);
    ASSERT_EQ(f.view->paths.size(), 1u);
    const float y = 50;
    using V = std::vector<float>;
    const std::vector<V> expected{{105, y}, {110, y - 3}, {110, y + 3}, {105, y}, {195, y}, {190, y - 3},
                                  {190, y + 3}, {195, y}, {110, y}, {190, y}};
    const auto& elements = f.view->paths[0].elements;
    ASSERT_EQ(elements.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(elements[i].values, expected[i]) << i;
}

}  // namespace
