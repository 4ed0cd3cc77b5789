// The factory's shape makers: each shape enters its parent under the first
// id word in the group of the second, sits where its values put it, and a
// missing parent or value makes nothing.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/shape-graph/shapes/button.h"
#include "toolkit/shape-graph/shapes/custom_line.h"
#include "toolkit/shape-graph/shapes/point_b.h"
#include "toolkit/shape-graph/shapes/point_xy.h"
#include "toolkit/shape-graph/shapes/poly_line.h"
#include "toolkit/shape-graph/shapes/window.h"
#include "toolkit/shape-graph/values/bitmap_value.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A root over a 600 x 400 plane with two linear values (ids 1 and 2), a
// polar pair (radius 40, angle 30 degrees) and an eight-bit bitmap.
struct ShapeTree {
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    GRP<ZUZObject> parent{root.Get()};
    GRP<ValueControl> control{new ValueControl};
    GRP<ZUZVmRational> linear = ZUZVmRational::Create(control.Get(), 0, 1);
    GRP<ZUZVmBitmap> direct = ZUZVmBitmap::Create(control.Get());
    GRP<ZUZValue> x, y, radius, angle, bits;

    ShapeTree() {
        AddControlValue(*control, 1, 0, 60000);
        AddControlValue(*control, 2, 0, 40000);
        AddControlValue(*control, 3, 0, 10000);
        AddControlValue(*control, 4, 0, 36000);
        AddControlValue(*control, 8, 0, 255, 0);
        root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {600, 400}, {1, 1}, {}));
        x = ZUZVaRational::Create("", 120, 1, 0x11, linear, 600, 0, 600, false, -1).Get();
        y = ZUZVaRational::Create("", 75, 2, 0x11, linear, 400, 0, 400, false, -1).Get();
        radius = ZUZVaRational::Create("", 40, 3, 0x11, linear, 100, 0, 100, false, -1).Get();
        angle = ZUZVaRational::Create("", 30, 4, 0x11, linear, 360, 270, -90, true, -1).Get();
        bits = ZUZVaBitmap::Create("", 0, 8, 0x11, direct, 0x4, 0, -1).Get();
    }
    // Whether the parent holds the newest shape under (group, id):
    // activating the newest child in the group it already has re-keys
    // nothing.
    bool HeldAs(const ZUZObject* shape, long group, long id) {
        return root->FindChildById(id).Get() == shape && !root->ActivateChild(group, id);
    }
};

TEST(FactoryShapes, EachShapeSitsOnItsValuesUnderItsIds) {
    ShapeTree t;
    // The first id word is the child id, the second the group.
    const GRP<ZUZShPoint_XY> point = GCreate::CreatePointShape(11, 2, t.parent, t.x, t.y, "point");
    ASSERT_TRUE(point);
    EXPECT_TRUE(t.HeldAs(point.Get(), 2, 11));
    EXPECT_EQ(point->GetName(), "point");
    EXPECT_EQ(point->GetId(), 11);
    EXPECT_EQ(point->GetParent(), t.root.Get());
    EXPECT_NEAR(point->GetCoPosition().x, 120, 1e-6);
    EXPECT_NEAR(point->GetCoPosition().y, 75, 1e-6);

    // Radius and angle in degrees, counter-clockwise from the x axis.
    const GRP<ZUZShPointB> polar = GCreate::CreatePointShapeB(12, 2, t.parent, t.radius, t.angle, "thumb");
    ASSERT_TRUE(polar);
    EXPECT_TRUE(t.HeldAs(polar.Get(), 2, 12));
    EXPECT_NEAR(polar->GetCoPosition().x, 40 * std::cos(30 * kPi / 180), 1e-3);
    EXPECT_NEAR(polar->GetCoPosition().y, 40 * std::sin(30 * kPi / 180), 1e-3);

    const GRP<ZUZShWindow_XY> window = GCreate::CreateWindowShape(13, 3, t.parent, t.x, t.y, "window");
    ASSERT_TRUE(window);
    EXPECT_TRUE(t.HeldAs(window.Get(), 3, 13));
    EXPECT_NEAR(window->GetCoPosition().x, 120, 1e-6);
    EXPECT_NEAR(window->GetCoPosition().y, 75, 1e-6);

    const GRP<ZUZShButton_S> fixed = GCreate::CreateButtonShape(14, 3, t.parent, t.bits, {200, 150}, "speaker");
    ASSERT_TRUE(fixed);
    EXPECT_TRUE(t.HeldAs(fixed.Get(), 3, 14));
    EXPECT_NEAR(fixed->GetCoPosition().x, 200, 1e-6);
    EXPECT_NEAR(fixed->GetCoPosition().y, 150, 1e-6);

    const GRP<ZUZShButtonB> placed = GCreate::CreateButtonShapeB(15, 4, t.parent, t.bits, t.x, t.y, "speaker b");
    ASSERT_TRUE(placed);
    EXPECT_TRUE(t.HeldAs(placed.Get(), 4, 15));
    EXPECT_NEAR(placed->GetCoPosition().x, 120, 1e-6);
    EXPECT_NEAR(placed->GetCoPosition().y, 75, 1e-6);

    const GRP<ZUZShCustomLine_XY> line = GCreate::CreateShape(16, 5, t.parent, "line");
    ASSERT_TRUE(line);
    EXPECT_TRUE(t.HeldAs(line.Get(), 5, 16));

    const GRP<ZUZShPolyLine_XY> polyLine = GCreate::CreatePolyLineShape(17, 6, t.parent, "poly");
    ASSERT_TRUE(polyLine);
    EXPECT_TRUE(t.HeldAs(polyLine.Get(), 6, 17));
    EXPECT_EQ(polyLine->GetName(), "poly");
}

TEST(FactoryShapes, AMissingParentOrValueMakesNothing) {
    ShapeTree t;
    const GRP<ZUZObject> none;
    const GRP<ZUZValue> noValue;
    EXPECT_FALSE(GCreate::CreatePointShape(1, 0, t.parent, t.x, noValue, "p"));
    EXPECT_FALSE(GCreate::CreatePointShape(1, 0, none, t.x, t.y, "p"));
    EXPECT_FALSE(GCreate::CreatePointShapeB(1, 0, t.parent, noValue, t.angle, "p"));
    EXPECT_FALSE(GCreate::CreateShape(1, 0, none, "l"));
    EXPECT_FALSE(GCreate::CreatePolyLineShape(1, 0, none, "l"));
    EXPECT_FALSE(GCreate::CreateWindowShape(1, 0, t.parent, noValue, t.y, "w"));
    EXPECT_FALSE(GCreate::CreateButtonShape(1, 0, t.parent, noValue, {0, 0}, "b"));
    EXPECT_FALSE(GCreate::CreateButtonShapeB(1, 0, t.parent, t.bits, t.x, noValue, "b"));
    EXPECT_FALSE(t.root->FindChildById(1)) << "nothing entered";
}

TEST(FactoryShapes, AShapeWhoseIdIsTakenStaysWithTheCaller) {
    ShapeTree t;
    const GRP<ZUZShPoint_XY> first = GCreate::CreatePointShape(5, 0, t.parent, t.x, t.y, "first");
    const GRP<ZUZShPoint_XY> second = GCreate::CreatePointShape(5, 0, t.parent, t.x, t.y, "second");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_EQ(t.root->FindChildById(5).Get(), first.Get());
}

}  // namespace
