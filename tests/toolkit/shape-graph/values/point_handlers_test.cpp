// Point handlers: x and y, or radius and angle, dragged with a grip offset.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/shape-graph/values/point_handlers.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;

struct Points {
    GRP<ValueControl> control{new ValueControl};
    GRP<ZUZVmRational> linear = ZUZVmRational::Create(control.Get(), 0, 1);
    GRP<ZUZValue> Value(long id, double start, double min, double max, bool wrap = false) {
        return GRP<ZUZValue>(
            ZUZVaRational::Create("", start, id, kReadWrite, linear, max - min, min, max, wrap, -1).Get());
    }
};

TEST(ShapeGraphPointHandlers, XYDragKeepsTheGrip) {
    Points p;
    const GRP<ZUZValueHandler> handler = ZUZVhPosition2D_XY::Create(p.Value(1, 2, 0, 10), p.Value(2, 3, 0, 10));
    handler->BeginActionPoint({2.5, 3.5});
    handler->ActionPoint({4.5, 3.5});
    EXPECT_EQ(handler->GetPoint(), ZUZCoPointXY(4, 3));
    handler->EndActionPoint({20, -5});
    EXPECT_EQ(handler->GetPoint(), ZUZCoPointXY(10, 0)) << "each value clamps to its range";
}

TEST(ShapeGraphPointHandlers, RadiusAndAngle) {
    Points p;
    // An angle over [-90, 270] that wraps, as a panner's source has.
    const GRP<ZUZValueHandler> handler =
        ZUZVhPosition2D_RA::Create(p.Value(1, 1, 0, 10), p.Value(2, 90, 270, -90, true));
    const ZUZCoPointXY start = handler->GetPoint();
    EXPECT_NEAR(start.x, 0, 1e-6);
    EXPECT_NEAR(start.y, 1, 1e-6);
    handler->BeginActionPoint(start);
    handler->EndActionPoint({-1, 0});
    EXPECT_NEAR(handler->GetValue(0)->GetValue(), 1, 1e-6);
    EXPECT_NEAR(handler->GetValue(1)->GetValue(), 180, 1e-4);

    handler->SetPoint({1, -std::sqrt(3.0)}, false, false, false);
    EXPECT_NEAR(handler->GetValue(1)->GetValue(), -60, 1e-3) << "300 degrees wraps to -60";
}

TEST(ShapeGraphPointHandlers, OneValueMissing) {
    Points p;
    const GRP<ZUZValueHandler> angleOnly = ZUZVhPosition2D_RA::Create({}, p.Value(2, 45, 0, 360));
    EXPECT_EQ(angleOnly->GetPoint(), ZUZCoPointXY(0, 0));
    angleOnly->SetPoint({0, 1}, false, false, false);
    EXPECT_EQ(angleOnly->GetValue(1)->GetValue(), 90);

    const GRP<ZUZValueHandler> xOnly = ZUZVhPosition2D_XY::Create(p.Value(3, 1, 0, 10), {});
    GRP<ZUZValue> out = xOnly->GetValue(0);
    EXPECT_TRUE(xOnly->GetValueRP(out, 1));
    EXPECT_FALSE(out) << "an empty slot";
    out = xOnly->GetValue(0);
    EXPECT_FALSE(xOnly->GetValueRP(out, 2));
    EXPECT_FALSE(out);
    EXPECT_FALSE(ZUZVhPosition2D_XY::Create({}, {}));
}

TEST(ShapeGraphPointHandlers, UpdateReReadsEveryValueWithTheId) {
    Points p;
    AddControlValue(*p.control, 5, 0, 100);
    const GRP<ZUZValueHandler> handler = ZUZVhPosition2D_XY::Create(p.Value(5, 0, 0, 1), p.Value(5, 0, 0, 2));
    p.control->SetValue(50, false, false, false, 5, 1);
    handler->UpdateValue(false, 5);
    EXPECT_EQ(handler->GetPoint(), ZUZCoPointXY(0.5, 1));
    EXPECT_TRUE(handler->HasValueId(5));
    EXPECT_FALSE(handler->HasValueId(6));
}

}  // namespace
