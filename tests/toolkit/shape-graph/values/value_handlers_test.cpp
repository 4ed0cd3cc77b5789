// Handlers over one value, and values registered on objects through them.

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/values/bitmap_value.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/value_handlers.h"

namespace {

constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;

TEST(ShapeGraphValueHandlers, PositionDragKeepsTheGripOffset) {
    GRP<ValueControl> control(new ValueControl);
    const GRP<ZUZVaRational> value =
        ZUZVaRational::Create("", 3, 1, kReadWrite, ZUZVmRational::Create(control.Get(), 0, 1), 10, 0, 10, false, -1);
    const GRP<ZUZValueHandler> handler = ZUZVhPosition::Create(GRP<ZUZValue>(value.Get()));
    EXPECT_EQ(handler->BeginActionPosition(3.4), ZUZ::PxRectEmpty);
    handler->ActionPosition(5.4);
    EXPECT_NEAR(handler->GetPosition(), 5.0, 1e-12);
    handler->ActionPosition(12.4);
    EXPECT_EQ(handler->GetPosition(), 10.0);
    handler->EndActionPosition(5.4);
    EXPECT_NEAR(handler->GetPosition(), 5.0, 1e-12);
    EXPECT_EQ(control->GetValue(1), 5000);
}

TEST(ShapeGraphValueHandlers, OneValueAtIndexZeroOnly) {
    const GRP<ZUZVaRational> value = ZUZVaRational::Create("", 1, 4, kReadWrite, {}, 1, 0, 1, false, -1);
    const GRP<ZUZValueHandler> handler = ZUZVhRational::Create(GRP<ZUZValue>(value.Get()));
    GRP<ZUZValue> out = GRP<ZUZValue>(value.Get());
    EXPECT_FALSE(handler->GetValueRP(out, 1));
    EXPECT_FALSE(out);
    EXPECT_TRUE(handler->GetValueRP(out, 0));
    EXPECT_EQ(out.Get(), value.Get());
    EXPECT_TRUE(handler->HasValueId(4));
    EXPECT_FALSE(ZUZVhRational::Create({}));
}

TEST(ShapeGraphValueHandlers, BitmapHandlerReadsOnlyItsOwnId) {
    GRP<ValueControl> control(new ValueControl);
    const GRP<ZUZVaBitmap> bits =
        ZUZVaBitmap::Create("", 0, 2, kReadWrite, ZUZVmBitmap::Create(control.Get()), 1, 0, -1);
    const GRP<ZUZValueHandler> handler = ZUZVhBitmap::Create(GRP<ZUZValue>(bits.Get()));
    control->SetValue(1, false, false, false, 2, 1);
    handler->UpdateValue(false, 3);
    EXPECT_FALSE(handler->IsOn()) << "another id reads nothing";
    handler->UpdateValue(false, 2);
    EXPECT_TRUE(handler->IsOn());
    handler->SetOn(false, false, false);
    EXPECT_EQ(control->GetValue(2), 0);
}

TEST(ShapeGraphValueHandlers, RegisteringOnAnObjectInAControlAttachesAtOnce) {
    GRP<ValueControl> control(new ValueControl);
    AddControlValue(*control, 1, 0, 100);
    control->SetValueParamId(9, 1);
    control->SetValue(70, false, false, false, 1, 1);
    const GRP<ZUZVaRational> value =
        ZUZVaRational::Create("", 0, 1, kReadWrite, ZUZVmRational::Create(control.Get(), 0, 1), 1, 0, 1, false, -1);
    {
        RecordingHost host;
        const GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0, &host));
        EXPECT_TRUE(root->SetValueHandler(0, ZUZVhRational::Create(GRP<ZUZValue>(value.Get()))));
        // The control's position is a float: 0.7 in single precision.
        EXPECT_EQ(value->GetValue(), double(70.0f / 100.0f)) << "the bound parameter was read";
        EXPECT_TRUE(root->HasValueHandlerFor(1));
        EXPECT_EQ(value->GetRefCount(), 2);
    }
    // The tree is gone and the value no longer knows its object.
    EXPECT_FALSE(value->HasVisibleObject());
    EXPECT_EQ(value->GetObjectsRect(), ZUZ::PxRectEmpty);
    EXPECT_EQ(value->GetRefCount(), 1);

    const GRP<CountedObject> loose(new CountedObject("loose", nullptr, -1, 0));
    control->SetValue(20, false, false, false, 1, 1);
    loose->SetValueHandler(0, ZUZVhRational::Create(GRP<ZUZValue>(value.Get())));
    EXPECT_EQ(value->GetValue(), double(70.0f / 100.0f)) << "outside a control nothing is attached yet";
}

}  // namespace
