// The linear rational model and the two bitmap models against a control.

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/shape-graph/values/bitmap_value.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;

struct Models {
    GRP<ValueControl> control{new ValueControl};
    GRP<ZUZVmRational> linear = ZUZVmRational::Create(control.Get(), 0, 1);
    // A shown-only value so that creating it leaves the control alone.
    GRP<ZUZVaRational> Shown(double start, double min, double max) {
        return ZUZVaRational::Create("", start, 1, ZUZValue::kReadFromControl, linear, max - min, min, max, false,
                                     -1);
    }
};

TEST(ShapeGraphValueModels, LinearPositionsBothWays) {
    Models m;
    AddControlValue(*m.control, 1, 0, 100);
    struct Case {
        double min, max, value;
        float norm;
    };
    const Case cases[] = {
        {1, 100, 50.5, 0.5f}, {270, -90, 270, 0.0f}, {270, -90, -90, 1.0f},
        {270, -90, 90, 0.5f}, {0, 100, 150, 1.0f},   {0, 100, -5, 0.0f},
    };
    for (const Case& c : cases) {
        const GRP<ZUZVaRational> value = m.Shown(c.value, c.min, c.max);
        EXPECT_FLOAT_EQ(m.linear->GetNormValue(value.Get()), c.norm) << c.min << " .. " << c.max << ": " << c.value;
    }
    m.control->SetValue(25, false, false, false, 1, 1);
    EXPECT_DOUBLE_EQ(m.linear->GetValue(m.Shown(0, 1, 100).Get()), 1 + 0.25 * 99);
}

TEST(ShapeGraphValueModels, ZeroScaleLeavesTheControlWhereItIs) {
    Models m;
    AddControlValue(*m.control, 1, 0, 100);
    m.control->SetValue(30, false, false, false, 1, 1);
    m.linear->SetScale(0);
    EXPECT_FLOAT_EQ(m.linear->GetNormValue(m.Shown(80, 0, 100).Get()), 0.3f);
    EXPECT_FLOAT_EQ(m.linear->GetNormValue(m.Shown(5, 5, 5).Get()), 0.3f);
}

TEST(ShapeGraphValueModels, OffsetAndScaleCoverAPartOfTheRange) {
    Models m;
    m.linear->SetOffset(0.5);
    m.linear->SetScale(0.5);
    // Over [0, 1] the control covers 0.5 .. 1.
    EXPECT_FLOAT_EQ(m.linear->GetNormValue(m.Shown(0.75, 0, 1).Get()), 0.5f);
    EXPECT_FLOAT_EQ(m.linear->GetNormValue(m.Shown(0.25, 0, 1).Get()), 0.0f);
}

TEST(ShapeGraphValueModels, BitmapModelsDirectAndIndexed) {
    GRP<ValueControl> control(new ValueControl);
    AddControlValue(*control, 1, 0, 1000);
    const GRP<ZUZVmBitmap> direct = ZUZVmBitmap::Create(control.Get());
    const GRP<ZUZVaBitmap> bits = ZUZVaBitmap::Create("", 0b1010, 1, ZUZValue::kReadFromControl, direct, 1, 0, -1);
    EXPECT_EQ(direct->GetControlValue(bits.Get()), 10);
    control->SetValue(6, false, false, false, 1, 1);
    EXPECT_EQ(direct->GetBits(bits.Get()), 6u);

    const GRP<ZUZVmBitmap> index = ZUZVmBitmapIndex::Create(control.Get());
    struct Case {
        long controlValue;
        unsigned long bits;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{4, 8}, Case{40, 0}}) {
        control->SetValue(c.controlValue, false, false, false, 1, 1);
        EXPECT_EQ(index->GetBits(bits.Get()), c.bits) << c.controlValue;
    }
}

}  // namespace
