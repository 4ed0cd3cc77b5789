// Rational and bitmap values: clamping and wrapping, the desired value,
// the flag bits, writes into and reads from their control values, refused
// writes taken back, resets and option-clicks.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/values/bitmap_value.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;

struct Values {
    GRP<ValueControl> control{new ValueControl};
    GRP<ZUZVmRational> linear = ZUZVmRational::Create(control.Get(), 0, 1);
    GRP<ZUZVmBitmap> direct = ZUZVmBitmap::Create(control.Get());

    GRP<ZUZVaRational> Rational(long id, double start, double min, double max, bool wrap = false,
                                unsigned long flags = kReadWrite) {
        return ZUZVaRational::Create("", start, id, flags, linear, max - min, min, max, wrap, -1);
    }
};

TEST(ShapeGraphValues, WrapAroundAndClamping) {
    Values v;
    struct Case {
        double requested, stored;
    };
    // The angle range 270 .. -90 runs backwards; low and high are -90 and 270.
    const Case wrapped[] = {{-100, 260}, {275, -85}, {270, 270}, {-90, -90}, {630, 270}, {-450, -90}, {10, 10}};
    for (const Case& c : wrapped) {
        const GRP<ZUZVaRational> angle = v.Rational(1, 0, 270, -90, true);
        angle->SetValue(c.requested, false, false, false);
        EXPECT_EQ(angle->GetValue(), c.stored) << c.requested;
        EXPECT_EQ(angle->GetDesiredValue(), c.stored) << "wrapped values are desired as wrapped";
    }
    // Far outside the range it still wraps into it, in one step.
    const GRP<ZUZVaRational> far = v.Rational(1, 0, 270, -90, true);
    far->SetValue(1e300, false, false, false);
    EXPECT_GE(far->GetValue(), -90);
    EXPECT_LE(far->GetValue(), 270);
    far->SetValue(std::numeric_limits<double>::infinity(), false, false, false);
    EXPECT_EQ(far->GetValue(), 270) << "a value that is not finite is clamped";

    const GRP<ZUZVaRational> unit = v.Rational(2, 0, 0, 1);
    unit->SetValue(1.7, false, false, false);
    EXPECT_EQ(unit->GetValue(), 1.0);
    EXPECT_EQ(unit->GetDesiredValue(), 1.7);
    unit->SetSelected(false);
    EXPECT_EQ(unit->GetDesiredValue(), 1.0);
}

TEST(ShapeGraphValues, WriteIsTheFlooredPositionAndACLocaleText) {
    Values v;
    const GRP<ZUZVaRational> half = v.Rational(3, 0, 0, 1);
    EXPECT_EQ(v.control->GetMaxValue(3), 10000) << "a control value was made for the value";
    half->SetValue(0.5, false, false, false);
    EXPECT_EQ(v.control->GetValue(3), 5000);
    EXPECT_EQ(v.control->GetValueText(3), "0.500000");
    EXPECT_EQ(half->GetText(), "0.500000");

    // floor(lo + (hi - lo) * norm + 0.5) in single precision.
    AddControlValue(*v.control, 4, -50, 50);
    const GRP<ZUZVaRational> offset = v.Rational(4, 0, 0, 1);
    for (const double value : {0.0, 0.126, 0.5, 0.994, 1.0}) {
        offset->SetValue(value, false, true, false);
        const float norm = static_cast<float>(value);
        EXPECT_EQ(v.control->GetValue(4), static_cast<long>(std::floor(-50.0f + 100.0f * norm + 0.5f))) << value;
    }
}

TEST(ShapeGraphValues, FlagsDecideWhatIsReadAndWritten) {
    Values v;
    const GRP<ZUZVaRational> shown = v.Rational(5, 0.25, 0, 1, false, ZUZValue::kReadFromControl);
    EXPECT_EQ(v.control->GetValue(5), 0) << "a shown-only value writes nothing, even when created";
    EXPECT_EQ(shown->SetValue(0.75, false, false, false), ZUZ::PxRectEmpty);
    EXPECT_EQ(shown->GetValue(), 0.25) << "the refused write is taken back";

    v.control->SetValue(10000, false, false, false, 5, 1);
    shown->ReadFromControl();
    EXPECT_EQ(shown->GetValue(), 1.0);

    const GRP<ZUZVaRational> locked = v.Rational(6, 0.5, 0, 1, false, 0);
    EXPECT_EQ(locked->SetValue(0.9, false, false, false), ZUZ::PxRectEmpty);
    EXPECT_EQ(locked->GetValue(), 0.5);
    EXPECT_EQ(locked->GetDesiredValue(), 0.5) << "flags 0 ignore the set altogether";
}

TEST(ShapeGraphValues, AChangeTooSmallForTheControlIsNotKept) {
    Values v;
    AddControlValue(*v.control, 8, 0, 10);
    const GRP<ZUZVaRational> coarse = v.Rational(8, 0, 0, 1);
    coarse->SetValue(0.5, false, false, false);
    ASSERT_EQ(v.control->GetValue(8), 5);
    coarse->SetValue(0.52, false, false, false);
    EXPECT_EQ(coarse->GetValue(), 0.5);
    EXPECT_EQ(coarse->GetDesiredValue(), 0.52) << "the request is still remembered";
}

TEST(ShapeGraphValues, AParameterBoundControlValueIsTheMaster) {
    Values v;
    AddControlValue(*v.control, 9, 0, 100);
    v.control->SetValueParamId(42, 9);
    v.control->SetValue(40, false, false, false, 9, 1);
    const GRP<ZUZVaRational> bound = v.Rational(9, 0, 0, 1);
    EXPECT_EQ(v.control->GetMaxValue(9), 100) << "an existing control value keeps its range";
    bound->Attach();
    EXPECT_EQ(bound->GetValue(), double(40.0f / 100.0f)) << "through the control's float position";
    EXPECT_EQ(bound->GetDesiredValue(), bound->GetValue());

    const GRP<ZUZVaRational> master = v.Rational(10, 0.3, 0, 1);
    v.control->SetValue(0, false, false, false, 10, 1);
    master->Attach();
    EXPECT_EQ(v.control->GetValue(10), 3000) << "an unbound value writes itself";
}

TEST(ShapeGraphValues, OptionAloneResetsTheControlValue) {
    Values v;
    AddControlValue(*v.control, 11, 0, 100, 50);
    const GRP<ZUZVaRational> value = v.Rational(11, 0.9, 0, 1);
    value->Attach();
    ASSERT_EQ(v.control->GetValue(11), 90);
    value->HandleOptionClick(Keys(true, true));
    EXPECT_EQ(v.control->GetValue(11), 90) << "option with shift does not reset";
    value->HandleOptionClick(Keys(true));
    EXPECT_EQ(v.control->GetValue(11), 50);
    EXPECT_EQ(value->GetValue(), double(50.0f / 100.0f));
}

TEST(ShapeGraphValues, BitmapSwitchesAndMasks) {
    Values v;
    const GRP<ZUZVaBitmap> bits = ZUZVaBitmap::Create("", 0b0001, 12, kReadWrite, v.direct, 0b0100, 0b0011, -1);
    EXPECT_EQ(v.control->GetMaxValue(12), 2147483647);
    EXPECT_EQ(v.control->GetValue(12), 0b0001);
    bits->SetOn(true, false, false, false);
    EXPECT_EQ(bits->GetBits(), 0b0100u);
    EXPECT_TRUE(bits->IsOn());
    EXPECT_EQ(v.control->GetValue(12), 0b0100);
    bits->SetOn(false, false, false, false);
    EXPECT_EQ(bits->GetBits(), 0b0000u);

    // The shared bit 0b0010 leaves the set mask: here that changes nothing.
    EXPECT_FALSE(bits->SetMasks(0b0110, 0b0011));
    EXPECT_EQ(bits->GetSetMask(), 0b0100u);
    EXPECT_TRUE(bits->SetMasks(0b1110, 0b0001));
    EXPECT_EQ(bits->GetSetMask(), 0b1110u);
    EXPECT_EQ(bits->GetClearMask(), 0b0001u);
}

TEST(ShapeGraphValues, DebugStringsInTheClassicLocale) {
    Values v;
    const GRP<ZUZVaRational> value = v.Rational(3, 0.5, 0, 1);
    EXPECT_EQ(value->GetDebugString(), ", Key(3)value(0.5)(0 ... 1)");
    const GRP<ZUZVaBitmap> bits = ZUZVaBitmap::Create("", 6, 4, kReadWrite, v.direct, 1, 0, -1);
    EXPECT_EQ(bits->GetDebugString(), ", Key(4)value(6)");
}

TEST(ShapeGraphValues, WithoutAModelNothingIsReadOrWritten) {
    const GRP<ZUZVaRational> loose = ZUZVaRational::Create("", 0.5, 3, kReadWrite, {}, 1, 0, 1, false, -1);
    EXPECT_FALSE(loose->WriteToControl(true, true));
    EXPECT_EQ(loose->ReadFromControl(), ZUZ::PxRectEmpty);
    EXPECT_EQ(loose->SetValue(0.7, true, false, false), ZUZ::PxRectEmpty);
    EXPECT_EQ(loose->GetValue(), 0.5);
    EXPECT_EQ(loose->GetText(), "0.5");
}

}  // namespace
