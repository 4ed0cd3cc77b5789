// Ellipses, circles and text boxes: the circle's rim and inside rings in
// pixels, the whole-circle drag with and without point sync, the ellipse
// that is never hit and draws only with all three points, and the text
// box's size in pixels, its fit and its anchor-only press.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/graph-layer/graph_fixture.h"
#include "toolkit/graph-layer/shapes/ellipse_shape.h"
#include "toolkit/graph-layer/shapes/text_box.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

using namespace graphtest;

GAGVsPoint* Free(GAGLayer* layer, long id, double x, double y) {
    return GAGVsPoint::Create(layer, id, GAGVsPoint::Binding(), 0, x, y);
}

TEST(GraphCircle, RimAndInsideRingsInPixels) {
    ViewFixture f;
    // Plane 0..1 over 160 x 120 px: a graph distance d spans d * 200 px
    // along the diagonal scale, so 0.1 units are 20 px.
    GAGLayer* layer = f.view->NewLayer(1, {0, 0, 200, 100}, {0, 0, 160, 120}, {0, 0});
    GAGAsCircle* circle = GAGAsCircle::Create(layer, 10, Free(layer, 1, 0.5, 0.5), Free(layer, 2, 0.6, 0.5));
    f.OpenView();
    struct Case {
        float tolerance;
        double pixelsFromCentre;
        long code;
    };
    for (const Case c : {Case{1, 20, 5}, {1, 5, 3}, {5, 30, 0}, {5, 24, 5}, {1, 21.5, 0}}) {
        const NmPoint at{0.5 + c.pixelsFromCentre / 200.0, 0.5};
        EXPECT_EQ(circle->HitTest(at, c.tolerance, false), c.code) << c.tolerance << " at " << c.pixelsFromCentre;
    }
}

TEST(GraphCircle, ADragMovesCentreAndRimUnderPointSyncAndOnlyTheCentreWithout) {
    for (const bool sync : {true, false}) {
        ViewFixture f;
        f.view->SetPointSyncAllowed(sync);
        GAGLayer* layer = f.WholeLayer(1);
        GAGVsPoint* centre = Free(layer, 1, 0.5, 0.5);
        GAGVsPoint* rim = Free(layer, 2, 0.6, 0.5);
        GAGAsCircle::Create(layer, 10, centre, rim);
        f.OpenView();
        // 200 px wide over 0..1: 20 px is 0.1 units.
        f.PressAt(100, 50);
        f.DragTo(120, 50);
        f.ReleaseAt(120, 50);
        EXPECT_NEAR(centre->GetValueXY().x, 0.6, 1e-9) << sync;
        EXPECT_NEAR(rim->GetValueXY().x, sync ? 0.7 : 0.6, 1e-9) << sync;
        EXPECT_NEAR(rim->GetValueXY().y, 0.5, 1e-9);
    }
}

TEST(GraphCircle, AHotSpotOfAnotherShapeOrPartLeavesItUnmoved) {
    ViewFixture f;
    GAGLayer* layer = f.WholeLayer(1);
    GAGVsPoint* centre = Free(layer, 1, 0.5, 0.5);
    GAGAsCircle* circle = GAGAsCircle::Create(layer, 10, centre, Free(layer, 2, 0.6, 0.5));
    f.OpenView();
    EXPECT_FALSE(circle->MouseDrag({GAGAsCircle::kWholeShape, 11}, {0.7, 0.5}));
    EXPECT_FALSE(circle->MouseDrag({1, 10}, {0.7, 0.5}));
    EXPECT_EQ(centre->GetValueXY(), (NmPoint{0.5, 0.5}));
    EXPECT_EQ(GAGAsCircle::Create(layer, 12, centre, nullptr), nullptr);
}

TEST(GraphEllipse, NeverHitAndDrawnOnlyWithItsThirdPoint) {
    ViewFixture f;
    GAGLayer* layer = f.WholeLayer(1);
    GAGVsPoint* centre = Free(layer, 1, 0.5, 0.5);
    GAGVsPoint* p2 = Free(layer, 2, 0.6, 0.5);
    GAGVsPoint* p3 = Free(layer, 3, 0.5, 0.7);
    // Bound with two points only: no y radius, so nothing to draw.
    auto* twoPoints = new GAGAsEllipse(layer, 20, centre, p2);
    layer->AddShape(twoPoints);
    GAGAsEllipse* ellipse = GAGAsEllipse::Create(layer, 21, centre, p2, p3);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(GAGAsEllipse::Create(layer, 22, centre, p2, nullptr), nullptr);
    f.OpenView();
    f.view->paths.clear();
    GRP<GImage> image = GImage::CreateBlank(200, 100, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    twoPoints->Draw(*port);
    EXPECT_TRUE(f.view->paths.empty());
    ellipse->Draw(*port);
    for (const float tolerance : {0.0f, 5.0f, 1000.0f}) {
        EXPECT_EQ(ellipse->HitTest({0.6, 0.5}, tolerance, true), 0);
        EXPECT_TRUE(ellipse->GetPointsAt({0.5, 0.5}, tolerance).empty());
    }
    // Radii: 0.1 and 0.2 units at the diagonal scale of a 200 x 100 plane.
    const float scale = std::sqrt(200.0f * 200.0f + 100.0f * 100.0f);
    ASSERT_EQ(f.view->paths.size(), 1u);
    const auto& elements = f.view->paths[0].elements;
    ASSERT_FALSE(elements.empty());
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& e : elements)
        for (size_t i = 0; i + 1 < e.values.size(); i += 2) {
            minX = std::min(minX, e.values[i]);
            maxX = std::max(maxX, e.values[i]);
            minY = std::min(minY, e.values[i + 1]);
            maxY = std::max(maxY, e.values[i + 1]);
        }
    EXPECT_NEAR(maxX - minX, 2 * 0.1f * scale, 0.5f);
    EXPECT_NEAR(maxY - minY, 2 * 0.2f * scale, 0.5f);
}

TEST(GraphTextBox, SizeInPixelsFitsTheLayerAndOnlyTheAnchorTakesAPress) {
    ViewFixture f;
    f.view->SetPressTolerance(4);
    GAGLayer* layer = f.WholeLayer(1);
    GAGVsPoint* anchor = Free(layer, 1, 0.25, 0.75);
    GAGAsText* text = GAGAsText::Create(layer, 30, anchor, "Gain");
    EXPECT_EQ(GAGAsText::Create(layer, 31, nullptr, "x"), nullptr);
    f.OpenView();
    EXPECT_EQ(text->GetTextFont(), gDefaultText.GetTextFont());
    EXPECT_EQ(text->GetWidthPx(), 0.0f);
    EXPECT_FALSE(text->SetText("Gain"));
    EXPECT_TRUE(text->SetFrameStyle(7));
    EXPECT_EQ(text->GetFrameStyle(), 7);

    EXPECT_TRUE(text->SetWidthPx(60));
    EXPECT_NEAR(text->GetWidthPx(), 60, 1e-3);
    EXPECT_TRUE(text->SetHeightPx(20));
    EXPECT_NEAR(text->GetHeightPx(), 20, 1e-3);
    // From x 50 px, 160 px would run past the right edge at 200.
    EXPECT_FALSE(text->SetWidthPx(160));
    EXPECT_NEAR(text->GetWidthPx(), 60, 1e-3);
    // From y 25 px, 80 px would run past the bottom at 100.
    EXPECT_FALSE(text->SetHeightPx(80));

    // 3 px from the anchor within 4 px; inside the box but 40 px away misses.
    EXPECT_EQ(text->HitTest(layer->XYPxToNm(53.0f, 25.0f), 4, false), 3);
    EXPECT_EQ(text->HitTest(layer->XYPxToNm(90.0f, 35.0f), 4, false), 0);
    EXPECT_EQ(text->GetPointsAt(anchor->GetValueXY(), 0.01).size(), 1u);
}

}  // namespace
