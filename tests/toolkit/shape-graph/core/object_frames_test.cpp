// Frame conversions: up from an object's own frame to its parent's and to
// the control, down again, and what is missing without coordinate systems.

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "toolkit/shape-graph/core/constants.h"

namespace {

GRP<ZUZCoordSystem> System(ZUZCoPointXY origin = {0, 0}, ZUZCoPointXY scale = {1, 1}) {
    return ZUZCoordSystem::Create("cs", origin, {200, 100}, scale, {});
}

// A root at control pixel (0, 0) with an identity system, a child at
// position (5, 5) with its frame offset by (10, 20).
struct Frames {
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    CountedObject* child = new CountedObject("child", root.Get(), 0, 1);
    Frames() {
        root->SetCoordSystem(0, System());
        child->SetCoPosition({5, 5});
        child->SetPxRect({10, 20, 60, 70});
        child->SetCoordSystem(0, System());
    }
};

TEST(ShapeGraphFrames, PixelPointsAndRectanglesMoveByThePixelOrigin) {
    Frames f;
    EXPECT_EQ(f.child->ChildToLocal(ZUZPxPoint(1, 1)), ZUZPxPoint(16, 26));
    EXPECT_EQ(f.child->LocalToChild(GGeoRect<float>(16, 26, 16, 26)), GGeoRect<float>(1, 1, 1, 1));
    EXPECT_EQ(f.child->ChildToLocal(GGeoRect<float>(4, 3, 0, 0)), GGeoRect<float>(19, 28, 15, 25))
        << "a backwards rectangle stays backwards";
}

TEST(ShapeGraphFrames, ValuePointsRoundTripThroughAffineSystems) {
    Frames f;
    f.child->SetCoordSystem(0, ZUZCoordSystem::Create("own", {100, 50}, {50, 50}, {2, -4}, {}));
    f.root->SetCoordSystem(0, System({-3, 7}, {0.5, 3}));
    const ZUZCoPointXY start(12.25, -3.5);
    const ZUZCoPointXY back = f.child->ChildToLocal(f.child->LocalToChild(start));
    EXPECT_NEAR(back.x, start.x, 1e-4);
    EXPECT_NEAR(back.y, start.y, 1e-4);

    const ZUZCoRectXY rect(1, 9, 4, 2);
    const ZUZCoRectXY rectBack = f.child->ChildToLocal(f.child->LocalToChild(rect));
    EXPECT_NEAR(rectBack.x1, rect.x1, 1e-4);
    EXPECT_NEAR(rectBack.y2, rect.y2, 1e-4);
}

TEST(ShapeGraphFrames, WithoutAnOwnSystemOnlyThePixelStepsWork) {
    Frames f;
    f.child->ClearCoordSystems();
    EXPECT_EQ(f.child->ChildToLocal(ZUZPxPoint(1, 1)), ZUZPxPoint(16, 26));
    EXPECT_EQ(f.child->LocalToChild(GGeoRect<float>(16, 26, 17, 27)), GGeoRect<float>(1, 1, 2, 2));
    EXPECT_EQ(f.child->ChildToLocal(GGeoRect<float>(1, 1, 2, 2)), ZUZ::PxRectEmpty);
    EXPECT_EQ(f.child->ChildToLocal(ZUZCoPointXY(1, 1)), ZUZ::CoPointZero);
    EXPECT_EQ(f.child->LocalToChild(ZUZCoPointXY(1, 1)), ZUZ::CoPointZero);

    // No parent system at all: nothing converts.
    const GRP<CountedObject> loose(new CountedObject("loose", nullptr, -1, 0));
    EXPECT_EQ(loose->ChildToLocal(ZUZPxPoint(1, 1)), ZUZ::PxPointZero);
}

TEST(ShapeGraphFrames, ToTheControlThroughEveryLevel) {
    Frames f;
    f.root->SetPxRect({3, 4, 203, 104});
    auto* grandchild = new CountedObject("grandchild", f.child, 0, 2);
    grandchild->SetCoPosition({1, 2});
    grandchild->SetPxRect({100, 100, 110, 110});
    // grandchild's local frame is child's own: + child origin (15, 25), then
    // root's pixel origin (3, 4), counted once.
    EXPECT_EQ(grandchild->LocalToControl(ZUZPxPoint(0, 0)), ZUZPxPoint(18, 29));
    EXPECT_EQ(grandchild->LocalToControl(GGeoRect<float>(0, 0, 1, 1)), GGeoRect<float>(18, 29, 19, 30));
    EXPECT_EQ(grandchild->ControlToLocal(GGeoRect<float>(18, 29, 19, 30)), GGeoRect<float>(0, 0, 1, 1));

    EXPECT_TRUE(f.child->InvalidatePxRect({0, 0, 2, 2}, 1));
    ASSERT_EQ(f.host.invalidated.size(), 1u);
    EXPECT_EQ(f.host.invalidated[0], GGeoRect<float>(3, 4, 5, 6));
}

TEST(ShapeGraphFrames, ARootAtTheControlOriginConvertsUnchanged) {
    Frames f;
    f.root->SetPxRect({0, 0, 200, 100});
    EXPECT_EQ(f.root->LocalToControl(ZUZPxPoint(7, 8)), ZUZPxPoint(7, 8));
    EXPECT_EQ(f.root->ControlToLocal(GGeoRect<float>(1, 2, 3, 4)), GGeoRect<float>(1, 2, 3, 4));
}

}  // namespace
