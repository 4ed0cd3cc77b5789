// Windows: the layout of client area, frame, title bar and grip, the size
// limits, half-open hit tests in a scrolled graph, a title drag that moves
// the window's values and a grip drag measured from the press.

#include "toolkit/shape-graph/shapes/window.h"

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

// The graph shows value x 0..600 and y 0..400 one unit per pixel, y up,
// scrolled so that the value origin sits at pixel (100, 300).
struct Windowed {
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    GRP<ValueControl> control{new ValueControl};
    GRP<ZUZVmRational> model = ZUZVmRational::Create(control.Get(), 0, 1);
    GRP<ZUZVaRational> x = ZUZVaRational::Create("", 50, 1, 0x11, model, 400, -100, 300, false, -1);
    GRP<ZUZVaRational> y = ZUZVaRational::Create("", 40, 2, 0x11, model, 400, -100, 300, false, -1);
    ZUZShWindow_XY* window =
        new ZUZShWindow_XY("w", root.Get(), 0, 1, GRP<ZUZValue>(x.Get()), GRP<ZUZValue>(y.Get()));

    Windowed() {
        AddControlValue(*control, 1, 0, 40000);
        AddControlValue(*control, 2, 0, 40000);
        root->SetCoordSystem(0, ZUZCoordSystem::CreateFromRects("graph", {0, 0, 600, 400}, {0, 0, 600, 400},
                                                                 {-100, 300, 500, -100}, {false, true}));
        window->SetCoordSystem(0, ZUZCoordSystem::Create("inside", {0, 0}, {1, 1}, {1, -1}, {}));
        window->SetLineWidth(1, 3, 0);  // the title bar's line
        window->SetPartMask(ZUZShWindow_XY::kPartBody | ZUZShWindow_XY::kPartTitle);
        window->SetWidth(200);
        window->SetHeight(100);
    }
    // The value point at pixel offset (dx, dy) from the window's position.
    ZUZCoPointXY At(float dx, float dy) const { return {x->GetValue() + dx, y->GetValue() - dy}; }
};

void ExpectRect(const GGeoRect<float>& r, float l, float t, float rt, float b) {
    EXPECT_FLOAT_EQ(r.left, l);
    EXPECT_FLOAT_EQ(r.top, t);
    EXPECT_FLOAT_EQ(r.right, rt);
    EXPECT_FLOAT_EQ(r.bottom, b);
}

TEST(ShapeGraphWindow, LayoutWithTitleBarAndLine) {
    Windowed w;
    const ZUZShWindow_XY::TGeometry& g = w.window->GetGeometry();
    // W x H = 200 x 100, title 12, line 1.
    ExpectRect(g.clientRect, 0, 0, 200 - 2, 100 - 14);
    ExpectRect(g.outerRect, -1, -13, 199, 87);
    ExpectRect(g.titleRect, -1, -13, 199, 0);
    EXPECT_TRUE(g.gripRect.IsEmpty());
    EXPECT_EQ(w.window->GetActiveCoordSystem()->GetPxSize(), (ZUZPxPoint{198, 86})) << "children get the client area";

    EXPECT_FALSE(w.window->SetWidth(49.9f));
    EXPECT_TRUE(w.window->SetWidth(50));
    EXPECT_FALSE(w.window->SetWidth(50)) << "already 50 wide";
    EXPECT_FLOAT_EQ(g.outerRect.right - g.outerRect.left, 50);

    // One grip bit lays out nothing; both do, without a layout change.
    w.window->SetPartMask(w.window->GetPartMask() | ZUZShWindow_XY::kPartGripFirst);
    EXPECT_TRUE(g.gripRect.IsEmpty());
    w.window->SetPartMask(w.window->GetPartMask() | ZUZShWindow_XY::kPartGrip);
    EXPECT_FALSE(w.window->UpdateGeometry());
    ExpectRect(g.gripRect, 49 - 8, 87 - 8, 49, 87);

    w.window->SetPartMask(w.window->GetPartMask() | ZUZShWindow_XY::kPartTitleText);
    EXPECT_TRUE(w.window->SetTitle("Taps"));
    ExpectRect(g.titleTextRect, 0, -12, 48, -1);
}

TEST(ShapeGraphWindow, HitTestsAreHalfOpenWhereTheWindowIsDrawn) {
    Windowed w;
    w.window->SetPartMask(ZUZShWindow_XY::kPartBody | ZUZShWindow_XY::kPartTitle | ZUZShWindow_XY::kPartGrip);
    w.window->UpdateGeometry();
    struct Case {
        float dx, dy;
        long part;
    };
    const Case cases[] = {
        {0, 0, ZUZShWindow_XY::kPartBody},     {197.5f, 85.5f, ZUZShWindow_XY::kPartGrip},
        {10, -5, ZUZShWindow_XY::kPartTitle},  {-1, -13, ZUZShWindow_XY::kPartTitle},
        {198.5f, 20, 0},                       {20, 87.5f, 0},
        {-2, 20, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.window->OnZUZTestAction(w.At(c.dx, c.dy)).part, c.part) << c.dx << ", " << c.dy;
    }
    EXPECT_TRUE(w.window->HitTest(w.At(198.5f, 86.5f))) << "on the frame line";
    EXPECT_FALSE(w.window->HitTest(w.At(199, 50))) << "the right edge is outside";
    EXPECT_TRUE(w.window->IsChildSelectionPart(ZUZShWindow_XY::kPartBody));
    EXPECT_FALSE(w.window->IsChildSelectionPart(ZUZShWindow_XY::kPartTitle));
}

TEST(ShapeGraphWindow, TitleDragMovesTheValuesAndGripDragResizesFromThePress) {
    Windowed w;
    const ZUZHotSpot title(GRP<ZUZObject>(w.window), ZUZShWindow_XY::kPartTitle, 0);
    const ZUZCoPointXY grab = w.At(30, -6);
    w.window->OnZUZBeginAction(title, grab);
    w.window->OnZUZAction(title, {grab.x + 25, grab.y - 10}, true, true);
    w.window->OnZUZEndAction(title, {grab.x + 25, grab.y - 10}, true);
    EXPECT_NEAR(w.x->GetValue(), 75, 0.02);
    EXPECT_NEAR(w.y->GetValue(), 30, 0.02);
    EXPECT_FALSE(w.window->HasDragImage()) << "released at the end";

    w.window->SetPartMask(w.window->GetPartMask() | ZUZShWindow_XY::kPartGrip);
    w.window->UpdateGeometry();
    const ZUZHotSpot grip(GRP<ZUZObject>(w.window), ZUZShWindow_XY::kPartGrip, 0);
    const ZUZCoPointXY press = w.At(195, 84);
    w.window->SetLastHitPoint(press);
    w.window->OnZUZBeginAction(grip, press);
    w.window->OnZUZAction(grip, {press.x + 37.3, press.y - 11.7}, true, true);
    const ZUZShWindow_XY::TGeometry& g = w.window->GetGeometry();
    EXPECT_NEAR(g.outerRect.right - g.outerRect.left, 237.3, 1e-3);
    EXPECT_NEAR(g.outerRect.bottom - g.outerRect.top, 111.7, 1e-3);
    w.window->OnZUZAction(grip, {press.x - 170, press.y}, true, true);
    EXPECT_NEAR(g.outerRect.right - g.outerRect.left, 237.3, 1e-3) << "narrower than 50 is refused";
    w.window->OnZUZAction(grip, press, true, true);
    w.window->OnZUZEndAction(grip, press, true);
    EXPECT_FLOAT_EQ(g.outerRect.right - g.outerRect.left, 200) << "back at the press, back to the size";
    EXPECT_FLOAT_EQ(g.outerRect.bottom - g.outerRect.top, 100);
}

}  // namespace
