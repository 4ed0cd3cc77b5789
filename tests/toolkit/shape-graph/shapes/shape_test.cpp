// The shape base: nesting states, capabilities, and the redraw areas of
// touch, press and release.

#include "toolkit/shape-graph/shapes/shape.h"

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/value_handlers.h"

namespace {

// A shape over a value rectangle whose part area is a fixed square.
class SquareShape : public ZUZShape {
public:
    SquareShape(ZUZObject* parent, long id) : ZUZShape("square", parent, 0, id) {
        SetPartMask(kPartBody);
        StoreValueRect({10, 20, 30, 40});
    }
    GGeoRect<float> GetPxInvalidRect(const ZUZHotSpot&) override { return {0, 0, 1, 1}; }
};

struct ShapeTree {
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    SquareShape* shape = new SquareShape(root.Get(), 1);
    ShapeTree() { root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {100, 100}, {1, 1}, {})); }
};

TEST(ShapeGraphShape, NewShapeStates) {
    ShapeTree t;
    EXPECT_TRUE(t.shape->IsVisible());
    EXPECT_TRUE(t.shape->IsEnabled());
    EXPECT_FALSE(t.shape->IsTouched() || t.shape->IsClicked() || t.shape->IsSelected());
    EXPECT_FALSE(t.shape->IsSelectable());
    EXPECT_FALSE(t.shape->SetSelected(true));
    EXPECT_TRUE(t.shape->SetSelectable(true));
    EXPECT_TRUE(t.shape->SetSelected(true));
    EXPECT_EQ(t.shape->GetDebugText(), "square: ID[1], pos(0, 0), stateUse" + std::to_string(0xf000ffu));

    t.host.shown = false;
    EXPECT_FALSE(t.shape->IsVisible()) << "a shape is visible only while its tree is";
}

TEST(ShapeGraphShape, PressWithoutTouchAndCapabilities) {
    ShapeTree t;
    EXPECT_TRUE(t.shape->SetClicked(true));
    EXPECT_TRUE(t.shape->IsTouched());
    EXPECT_TRUE(t.shape->SetTouched(false));
    EXPECT_FALSE(t.shape->IsClicked());
    EXPECT_EQ(t.shape->GetState() & 0xf000u, 0xf000u);

    SquareShape* other = new SquareShape(t.root.Get(), 2);
    other->SetClickable(false);
    EXPECT_FALSE(other->SetClicked(true));
    EXPECT_EQ(other->GetState(), 0xffu);
}

TEST(ShapeGraphShape, TouchPressAndReleaseAreas) {
    ShapeTree t;
    const ZUZHotSpot hit(GRP<ZUZObject>(t.shape), ZUZShape::kPartBody, -1);
    // The body at value (10, 20)-(30, 40) in an identity system.
    const GGeoRect<float> body(10, 20, 30, 40);
    const GGeoRect<float> part(0, 0, 1, 1);
    EXPECT_EQ(t.shape->OnZUZTouch(hit, {15, 25}, 0), body | part);
    EXPECT_EQ(t.shape->OnZUZTouch(hit, {15, 25}, 1), GGeoRect<float>(0, 0, 1, 1)) << "no change: the part only";
    EXPECT_EQ(t.shape->OnZUZBeginAction(hit, {15, 25}), body);
    EXPECT_TRUE(t.shape->IsClicked());
    EXPECT_EQ(t.shape->OnZUZEndAction(hit, {15, 25}, true), body);
    EXPECT_FALSE(t.shape->IsClicked());
    EXPECT_EQ(t.shape->OnZUZTouch(hit, {15, 25}, 2), body | GGeoRect<float>(0, 0, 1, 1));
    EXPECT_FALSE(t.shape->IsTouched());

    t.shape->SetTouchable(false);
    EXPECT_EQ(t.shape->OnZUZTouch(hit, {15, 25}, 0), GGeoRect<float>(0, 0, 1, 1));
    EXPECT_FALSE(t.shape->IsTouched());
}

TEST(ShapeGraphShape, HidingDeselectsAndTellsTheValues) {
    ShapeTree t;
    const GRP<ZUZVaRational> value = ZUZVaRational::Create("", 1, -1, ZUZValue::kReadFromControl, {}, 1, 0, 1, false, -1);
    t.shape->SetValueHandler(0, ZUZVhRational::Create(GRP<ZUZValue>(value.Get())));
    t.shape->SetSelectable(true);
    t.shape->SetSelected(true);
    value->SetValue(5, false, false, false);
    ASSERT_EQ(value->GetDesiredValue(), 5) << "held at 1, asked for 5";
    EXPECT_TRUE(t.shape->SetVisible(false));
    EXPECT_EQ(value->GetDesiredValue(), 1) << "the deselection reached the value";
    EXPECT_FALSE(t.shape->IsSelected());
    EXPECT_FALSE(t.shape->IsVisible());
    EXPECT_TRUE(t.shape->SetVisible(true));
    EXPECT_FALSE(t.shape->IsSelected()) << "showing does not reselect";
}

}  // namespace
