// Q handles: the third value follows the vertical drag, turned by the half
// of the height range the handle starts in (cut bands always straight), an
// option-click resets only the third value, and without one nothing moves.

#include "toolkit/shape-graph/shapes/position_a.h"

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

struct Handle {
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    GRP<ValueControl> control{new ValueControl};
    GRP<ZUZVmRational> model = ZUZVmRational::Create(control.Get(), 0, 1);
    GRP<ZUZVaRational> x, y, z;
    ZUZShPositionA* handle = nullptr;

    Handle(const std::string& name, double height, bool withQ = true) {
        for (long id : {1L, 2L, 3L}) AddControlValue(*control, id, 0, 10000, 5000);
        root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {600, 400}, {1, 1}, {}));
        x = ZUZVaRational::Create("", 40, 1, 0x11, model, 100, 0, 100, false, -1);
        y = ZUZVaRational::Create("", height, 2, 0x11, model, 100, 0, 100, false, -1);
        z = ZUZVaRational::Create("", 50, 3, 0x11, model, 100, 0, 100, false, -1);
        handle = new ZUZShPositionA(name, root.Get(), 0, 1, GRP<ZUZValue>(x.Get()), GRP<ZUZValue>(y.Get()),
                                    withQ ? GRP<ZUZValue>(z.Get()) : GRP<ZUZValue>());
    }
    GGeoRect<float> Drag(double dx, double dy) {
        const ZUZHotSpot body(GRP<ZUZObject>(handle), ZUZShPoint_XY::kPartPoint, 1);
        const ZUZCoPointXY from{x->GetValue(), y->GetValue()}, to{from.x + dx, from.y + dy};
        handle->OnZUZBeginAction(body, from);
        const GGeoRect<float> moved = handle->OnZUZAction(body, to, true, true);
        handle->OnZUZEndAction(body, to, true);
        return moved;
    }
};

TEST(ShapeGraphPositionA, TheThirdValueFollowsAwayFromTheMiddle) {
    struct Case {
        const char* name;
        double height, dy, q;
    };
    const Case cases[] = {
        {"Trennik Graph: Point3", 20, 10, 60},  // lower half, up: up
        {"Trennik Graph: Point3", 80, 10, 40},  // upper half, up: down
        {"Trennik Graph: Point3", 50, -10, 60}, // the middle counts as upper
        {"Trennik Graph: Point1", 80, 10, 60},  // cut bands straight
        {"Trennik Graph: Point8", 20, -10, 40},
    };
    for (const Case& c : cases) {
        Handle h(c.name, c.height);
        h.Drag(5, c.dy);
        EXPECT_NEAR(h.z->GetValue(), c.q, 1e-6) << c.name << " at " << c.height;
        EXPECT_NEAR(h.x->GetValue(), 45, 1e-6);
        EXPECT_NEAR(h.y->GetValue(), c.height + c.dy, 1e-6);
        EXPECT_FALSE(h.handle->IsClicked());
    }
}

TEST(ShapeGraphPositionA, CrossingTheMiddleKeepsTheDirection) {
    Handle h("Point4", 45);
    const ZUZHotSpot body(GRP<ZUZObject>(h.handle), ZUZShPoint_XY::kPartPoint, 1);
    h.handle->OnZUZBeginAction(body, {40, 45});
    h.handle->OnZUZAction(body, {40, 55}, true, true);
    h.handle->OnZUZAction(body, {40, 60}, true, true);
    EXPECT_NEAR(h.z->GetValue(), 65, 1e-6) << "no jump as the handle passes 50";
    h.handle->OnZUZEndAction(body, {40, 60}, true);
}

TEST(ShapeGraphPositionA, OptionClickResetsQAndNoQMovesNothing) {
    Handle h("Point2", 30);
    h.Drag(20, 10);
    h.handle->OnZUZModifierClick({}, {}, Keys(true));
    EXPECT_NEAR(h.z->GetValue(), 50, 1e-6) << "Q back to its default";
    EXPECT_NEAR(h.x->GetValue(), 60, 1e-6) << "the frequency stays";
    EXPECT_NEAR(h.y->GetValue(), 40, 1e-6) << "and the height";

    Handle bare("Point2", 30, false);
    EXPECT_TRUE(bare.Drag(10, 10).IsEmpty());
    EXPECT_NEAR(bare.x->GetValue(), 40, 1e-6);
}

}  // namespace
