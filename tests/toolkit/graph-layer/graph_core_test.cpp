// The graph's coordinates, shape flags, layers and the layered view: the
// normer's conversions and their edge cases, the capability and state
// tests, the layer's zoom limits and hit rectangle, and the view's routing
// of presses by drawing pass, its current layer and its value writes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/toolkit/graph-layer/graph_fixture.h"

namespace {

using namespace graphtest;

// A normer over a fixed rectangle, offset and zoom.
struct CNormer : GAGXYNormer {
    PxRect rect{10, 20, 110, 220};
    NmPoint offset{0, 0};
    NmPoint zoom{1, 1};
    PxRect GetPxRect() const override { return rect; }
    NmPoint GetNmOffset() const override { return offset; }
    NmPoint GetNmZoom() const override { return zoom; }
};

TEST(GraphNormer, ConvertsBetweenThePlaneAndThePixelRectangle) {
    CNormer n;
    EXPECT_EQ(n.XYNmToPx(0.5, 0.5), (NmPoint{60, 120}));
    EXPECT_EQ(n.XYPxToNm(10, 220), (NmPoint{0, 0}));
    EXPECT_EQ(n.XYPxToNm(110, 20), (NmPoint{1, 1}));

    n.SetFlipX(true);
    EXPECT_FLOAT_EQ(n.XNmToPx(0), 110);
    EXPECT_DOUBLE_EQ(n.XPxToNm(110), 0);

    n.SetFlipX(false);
    n.zoom = {2, 1};
    n.offset = {0.25, 0};
    EXPECT_FLOAT_EQ(n.XNmToPx(0.25), 10);
    EXPECT_FLOAT_EQ(n.XNmToPx(0.75), 110);
}

TEST(GraphNormer, AnEmptyRangeMapsToTheLeftEdgeAndDistancesToZero) {
    CNormer n;
    n.SetNmMaxXY({0, 1});
    EXPECT_FLOAT_EQ(n.XNmToPx(0.3), 10);
    n.SetFlipX(true);
    EXPECT_FLOAT_EQ(n.XNmToPx(0.3), 110);
    // Only one range empty: the pixel scale of that axis is infinite.
    EXPECT_FALSE(std::isfinite(n.DXYNmToPx(0.1)));
    n.SetNmMaxXY({0, 0});
    EXPECT_EQ(n.DXYNmToPx(0.1), 0.0f);
}

TEST(GraphNormer, DistancesScaleByThePerPixelStep) {
    CNormer n;  // 100 x 200 pixels over the unit square
    const double sx = 1.0 / 100, sy = 1.0 / 200;
    EXPECT_NEAR(n.DXYPxToNm(10), 10 * std::sqrt(sx * sx + sy * sy), 1e-6);
    EXPECT_NEAR(n.DXYNmToPx(0.5), 0.5 * std::sqrt(100.0 * 100 + 200.0 * 200), 1e-3);
    EXPECT_DOUBLE_EQ(n.DYPxToNm(50), 0.25);
}

TEST(GraphNormer, RangeTestsIncludeTheLimitsAndSettersReportChanges) {
    CNormer n;
    EXPECT_TRUE(n.IsInRangeXY({0, 1}));
    EXPECT_FALSE(n.IsInRangeXY({1.0000001, 0.5}));
    EXPECT_FALSE(n.IsInRangeXY({std::nan(""), 0.5}));
    EXPECT_EQ(n.SetInRangeXY({0.3, 0.7}), (NmPoint{0.3, 0.7}));
    EXPECT_EQ(n.SetInRangeXY({-2, 3}), (NmPoint{0, 1}));
    EXPECT_TRUE(std::isnan(n.SetInRangeXY({std::nan(""), 3}).x));
    EXPECT_FALSE(n.SetNmMinXY({0, 0}));
    EXPECT_TRUE(n.SetNmMinXY({0, -1}));
    EXPECT_TRUE(n.SetNmMinXY({std::nan(""), -1}));
}

TEST(GraphAttribute, StateSettersCompareEveryByte) {
    GAGAttribute a;
    EXPECT_FALSE(a.SetColor3(GRGB(255, 200, 20, 20)));
    EXPECT_TRUE(a.SetColor3(GRGB(254, 200, 20, 20)));
    EXPECT_FALSE(a.SetHoverWidth(2.0f));
    EXPECT_TRUE(a.SetHoverWidth(std::nanf("")));
    EXPECT_TRUE(a.SetHoverWidth(std::nanf("")));
    a.SetModeType(22);
    EXPECT_EQ(a.GetLineMode().mode, 22u);
    EXPECT_EQ(a.GetLineMode().opacity, 255);
    a.SetNoFill();
    a.GIFill::SetColor(GRGB(255, 1, 2, 3));
    EXPECT_TRUE(a.IsFillOn());
}

TEST(GraphShape, CapabilityFlagsAndTheirTests) {
    ViewFixture f;
    GAGLayer* layer = f.WholeLayer(1);
    f.OpenView();
    CSpot* spot = static_cast<CSpot*>(layer->AddShape(new CSpot(layer, 3, {0.5, 0.5}, 0.1)));
    EXPECT_EQ(spot->GetFlags(), 0x4Ful);
    EXPECT_TRUE(spot->IsSelectable());
    EXPECT_TRUE(spot->SetEditable(false));
    EXPECT_EQ(spot->GetFlags(), 0x4Bul);
    EXPECT_FALSE(spot->IsEditableA());
    EXPECT_FALSE(spot->IsSelectable());
    // Not editable: the area hover is asked for, reported, and not set.
    EXPECT_TRUE(spot->SetHoveredArea(true));
    EXPECT_EQ(spot->GetState() & GAGShape::kOnArea, 0ul);
    EXPECT_TRUE(spot->SetEditable(true));
    EXPECT_EQ(spot->GetFlags(), 0x4Ful);

    EXPECT_TRUE(spot->SetMoveX(false));
    EXPECT_EQ(spot->GetMoveMask(), 12);
    EXPECT_FALSE(spot->SetMoveY(true));

    GAGShape* bare = new CSpot(nullptr, 4, {0, 0}, 0);
    EXPECT_EQ(bare->GetHoverTolerance(), 10);
    EXPECT_EQ(bare->GetPressTolerance(), 5);
    EXPECT_FALSE(bare->IsVisible());
    delete bare;
}

TEST(GraphShape, NewShapesCopyTheViewsTolerancesAndSelectionFollowsTheLayersMode) {
    ViewFixture f;
    f.view->SetHoverTolerance(8);
    f.view->SetPressTolerance(8);
    GAGLayer* layer = f.WholeLayer(1);
    f.OpenView();
    GAGShape* spot = layer->AddShape(new CSpot(layer, 3, {0.5, 0.5}, 0.1));
    EXPECT_EQ(spot->GetHoverTolerance(), 8);
    EXPECT_EQ(spot->GetPressTolerance(), 8);
    layer->SetSelectionMode(0);
    EXPECT_TRUE(spot->SetSelected(true));  // asked for, not selectable
    EXPECT_FALSE(spot->IsSelected());
}

TEST(GraphLayer, ZoomLimitsHitRectangleAndRemoval) {
    ViewFixture f;
    GAGLayer* layer = f.WholeLayer(1);
    EXPECT_TRUE(layer->SetNmZoom({20, 0.05}));
    EXPECT_EQ(layer->GetNmZoom(), (NmPoint{10, 0.1}));
    EXPECT_FALSE(layer->SetNmZoom({11, 0.01}));

    EXPECT_TRUE(layer->ContainsPoint({0, 0}));
    EXPECT_FALSE(layer->ContainsPoint({200, 50}));
    EXPECT_FALSE(layer->ContainsPoint({50, 100}));

    layer->AddShape(new CSpot(layer, 1, {0.2, 0.2}, 0.1));
    layer->AddShape(nullptr);
    EXPECT_EQ(layer->GetShapeCount(), 1);
    EXPECT_EQ(layer->RemoveShapeAt(1), 1);
    EXPECT_EQ(layer->RemoveShapeAt(0), 0);
}

// The first shape in hit order within the tolerance, at a normalised or a
// pixel point of the 200 x 100 layer.
TEST(GraphLayer, FindsTheFirstShapeHitAtAPoint) {
    ViewFixture f;
    GAGLayer* layer = f.WholeLayer(1);
    layer->AddShape(new CSpot(layer, 1, {0.5, 0.5}, 0.1));
    layer->AddShape(new CSpot(layer, 2, {0.55, 0.5}, 0.1));
    layer->AddShape(new CSpot(layer, 3, {0.9, 0.5}, 0.02));
    f.OpenView();
    EXPECT_EQ(layer->FindShapeAt({0.58, 0.5}, 0), 0) << "both cover it: the front one";
    EXPECT_EQ(layer->FindShapeAt({0.64, 0.5}, 0), 1);
    EXPECT_EQ(layer->FindShapeAt({0.8, 0.5}, 0), -1);
    // 0.05 short of the third spot's rim. A pixel tolerance t goes to the
    // plane (t * |(1/200, 1/100)|) and back to pixels (* |(200, 100)|), and
    // the spot takes that to the plane again: 2.5 t / sqrt(8000) in all.
    const auto reach = [](float t) { return 2.5 * t / std::sqrt(8000.0); };
    ASSERT_GT(reach(2), 0.05);
    ASSERT_LT(reach(1.5f), 0.05);
    EXPECT_EQ(layer->FindShapeAtPx({200 * 0.83f, 50}, 2), 2);
    EXPECT_EQ(layer->FindShapeAtPx({200 * 0.83f, 50}, 1.5f), -1);
    EXPECT_EQ(layer->FindShapeAtPx({100, 50}, 0), 0);
}

TEST(GraphLayer, HoverMarksEveryNearShapeButOnlyTheFirstPart) {
    ViewFixture f;
    f.view->SetPressTolerance(2);
    GAGLayer* layer = f.WholeLayer(1);
    auto* front = static_cast<CSpot*>(layer->AddShape(new CSpot(layer, 1, {0.5, 0.5}, 0.1)));
    auto* back = static_cast<CSpot*>(layer->AddShape(new CSpot(layer, 2, {0.52, 0.5}, 0.1)));
    f.OpenView();
    f.HoverAt(100, 50);
    EXPECT_TRUE(front->IsHovered() && back->IsHovered());
    EXPECT_TRUE(front->IsHoveredArea());
    EXPECT_FALSE(back->IsHoveredPart());
    layer->MouseOver({0, 0}, kMouseLeft);
    EXPECT_FALSE(front->IsHovered() || back->IsHovered());
}

TEST(GraphLayer, SelectionModeDecidesWhetherAPressDeselectsTheOthers) {
    for (uint8_t mode : {0, 1, 2}) {
        ViewFixture f;
        GAGLayer* layer = f.WholeLayer(1);
        layer->SetSelectionMode(mode);
        auto* a = layer->AddShape(new CSpot(layer, 1, {0.2, 0.5}, 0.1));
        auto* b = layer->AddShape(new CSpot(layer, 2, {0.8, 0.5}, 0.1));
        f.OpenView();
        f.PressAt(40, 50);
        f.ReleaseAt(40, 50);
        EXPECT_EQ(a->IsSelected(), mode != 0) << int(mode);
        f.PressAt(160, 50);
        f.ReleaseAt(160, 50);
        EXPECT_EQ(a->IsSelected(), mode == 2) << int(mode);
        EXPECT_EQ(b->IsSelected(), mode != 0) << int(mode);
        EXPECT_FALSE(a->IsPressed() || b->IsPressed());
    }
}

TEST(GraphView, APressGoesToTheHigherPassEvenWhenTheLowerLayerIsCurrent) {
    ViewFixture f;
    GAGLayer* high = f.WholeLayer(1);
    GAGLayer* low = f.WholeLayer(2);  // the last added is current
    high->SetDrawPass(4);
    low->SetDrawPass(0);
    auto* highSpot = static_cast<CSpot*>(high->AddShape(new CSpot(high, 10, {0.5, 0.5}, 0.2)));
    auto* lowSpot = static_cast<CSpot*>(low->AddShape(new CSpot(low, 20, {0.5, 0.5}, 0.2)));
    f.OpenView();
    ASSERT_EQ(f.view->GetCurrentLayer(), low);
    f.PressAt(100, 50);
    EXPECT_EQ(f.view->GetClickHotSpot(), (GControl::GHotSpot{1, 10}));
    EXPECT_EQ(f.view->GetCurrentLayer(), high);
    EXPECT_TRUE(high->IsActive());
    EXPECT_FALSE(low->IsActive());
    f.DragTo(110, 50);
    f.ReleaseAt(110, 50);
    EXPECT_GT(highSpot->drags, 0);
    EXPECT_EQ(lowSpot->drags, 0);
}

TEST(GraphView, APressNoShapeTakesChangesNothing) {
    ViewFixture f;
    GAGLayer* a = f.WholeLayer(1);
    f.WholeLayer(2);
    a->AddShape(new CSpot(a, 10, {0.1, 0.1}, 0.05));
    f.OpenView();
    const long current = f.view->GetCurrentLayerIndex();
    f.PressAt(150, 20);
    EXPECT_LE(f.view->GetClickHotSpot().part, 0);
    EXPECT_EQ(f.view->GetCurrentLayerIndex(), current);
    f.ReleaseAt(150, 20);
}

TEST(GraphView, LayerListOperations) {
    ViewFixture f;
    EXPECT_EQ(f.view->AddLayer(nullptr), nullptr);
    GAGLayer* a = f.WholeLayer(1);
    GAGLayer* b = f.WholeLayer(2);
    a->SetName("a");
    EXPECT_FALSE(f.view->SelectLayerAt(1));  // already current
    EXPECT_FALSE(f.view->SetCurrentLayer(nullptr));
    EXPECT_FALSE(a->IsActive() || b->IsActive());
    EXPECT_EQ(f.view->GetCurrentLayerIndex(), 1);
    EXPECT_FALSE(f.view->SetLayerFlag(99));
    EXPECT_TRUE(f.view->ClearLayerFlag(1));
    EXPECT_FALSE(f.view->ClearLayerFlag(1));
    EXPECT_EQ(f.view->RemoveLayer("a"), 1);
    EXPECT_EQ(f.view->GetCurrentLayer(), b);  // the index follows the layers left
    EXPECT_EQ(f.view->RemoveLayerAt(5), 1);
}

TEST(GraphView, NormalisedValuesAreQuantisedInFloatAndCheckedBeforeNarrowing) {
    ViewFixture f;
    f.view->SetValueRange(0, 0, 127, 0);
    f.view->SetValueRange(0, -1000, 1000, 1);
    f.OpenView();
    EXPECT_TRUE(f.view->SetNormValue(0.5, 0));
    EXPECT_EQ(f.view->GetValue(0), long(std::trunc(0.0f + 0.5f * 127.0f)));
    EXPECT_TRUE(f.view->SetNormValue(0.2, 1));
    EXPECT_EQ(f.view->GetValue(1), long(std::trunc(-1000.0f + 0.2f * 2000.0f)));
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e30}) {
        EXPECT_FALSE(f.view->SetNormValue(bad, 0));
        EXPECT_EQ(f.view->GetValue(0), 63);
    }
    EXPECT_FALSE(f.view->SetNormValue(0.5, 42));  // no such value
}

TEST(GraphView, DrawsNothingBeforeItIsShownThenLayersInPassOrder) {
    ViewFixture f;
    GAGLayer* a = f.WholeLayer(1);
    auto* spot = static_cast<CSpot*>(a->AddShape(new CSpot(a, 1, {0.5, 0.5}, 0.1)));
    EXPECT_FALSE(f.view->GetCompositionImage());
    f.OpenView();
    f.root.RedrawAll();
    ASSERT_TRUE(f.view->GetCompositionImage());
    EXPECT_EQ(f.view->GetCompositionImage()->GetWidth(), 200);
    EXPECT_GE(spot->draws, 1);
}

TEST(GraphView, AResizedViewGetsPicturesOfItsNewSize) {
    ViewFixture f;
    f.WholeLayer(1);
    f.OpenView();
    ASSERT_TRUE(f.view->GetCompositionImage());
    f.view->SetSize({150, 80}, false);
    ASSERT_TRUE(f.view->GetCompositionImage());
    EXPECT_EQ(f.view->GetCompositionImage()->GetWidth(), 150);
    EXPECT_EQ(f.view->GetLayerCacheImage()->GetHeight(), 80);
    f.root.RedrawAll();  // draws without reading past either picture
}

}  // namespace
