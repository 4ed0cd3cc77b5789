// The quantised model moves a control value in whole steps from where it
// stands, truncated towards it: 250 steps of 2500 up from 1234 land on
// 1434 with a step of 100.

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/shape-graph/values/quantized_model.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;

TEST(ShapeGraphQuantizedModel, WholeStepsFromTheCurrentValue) {
    GRP<ValueControl> control(new ValueControl);
    AddControlValue(*control, 1, 0, 2500);
    const GRP<ZUZVmQuantized> model = ZUZVmQuantized::Create(control.Get(), 100);
    const GRP<ZUZVaRational> value =
        ZUZVaRational::Create("", 0, 1, kReadWrite, GRP<ZUZVmRational>(model.Get()), 1, 0, 1, false, -1);
    struct Case {
        long from, pointer, landed;
    };
    // The landing point: pointer - ((pointer - from) remainder 100), the
    // remainder taking the distance's sign.
    for (const Case& c : {Case{1234, 1484, 1434}, Case{1234, 984, 1034}, Case{1234, 1299, 1234},
                          Case{1234, 1334, 1334}, Case{0, 2500, 2500}}) {
        control->SetValue(c.from, false, false, false, 1, 1);
        value->ReadFromControl();
        // The value moved to the pointer writes its control value.
        value->SetValue(c.pointer / 2500.0, false, false, false);
        EXPECT_EQ(control->GetValue(1), c.landed) << c.from << " " << c.pointer;
    }
    EXPECT_EQ(ZUZVmQuantized::Create(control.Get(), 0)->GetStep(), 1);
    EXPECT_EQ(ZUZVmQuantized::Create(control.Get(), -5)->GetStep(), 1);
}

}  // namespace
