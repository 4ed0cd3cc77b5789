// Parameter values: creation, clamping, the step grid, the conversions and
// the range setters.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "toolkit/views/controls/value.h"

namespace {

GRP<GValue> Make(long minimum, long maximum, long steps) {
    return GValue::Create("Gain", "dB", 0, minimum, maximum, steps);
}

// The grid position nearest to v, ties upward, counted from the minimum:
// found by searching the grid, in whole numbers (distances times n - 1).
long NearestOnGrid(long v, long minimum, long maximum, long steps) {
    const long long range = maximum - minimum, intervals = steps - 1;
    long best = minimum;
    long long bestDistance = -1;
    for (long long k = 0; k < steps; ++k) {
        const long long distance = std::llabs((v - minimum) * intervals - k * range);
        if (bestDistance < 0 || distance <= bestDistance) {  // a tie goes to the upper one
            bestDistance = distance;
            best = minimum + std::lround(double(k * range) / double(intervals));
        }
    }
    return best;
}

TEST(Value, StartsAtTheMinimumWithItsCentreAndFlags) {
    GRP<GValue> value = Make(0, 101, 0);
    EXPECT_EQ(value->GetValue(), 0);
    EXPECT_EQ(value->GetNormValue(), 0.0f);
    EXPECT_EQ(value->GetCenterValue(), 51);  // 50.5 rounds half up
    EXPECT_EQ(value->GetNormCenter(), 0.5f);
    EXPECT_EQ(value->GetFlags(), 0x110000u);
    EXPECT_EQ(value->GetName(), "Gain");
    EXPECT_EQ(value->GetUnit(), "dB");
    EXPECT_EQ(value->GetRefCount(), 1);

    GRP<GValue> unnamed = GValue::Create(nullptr, nullptr, 0, -10, -2, 0);
    EXPECT_EQ(unnamed->GetName(), "");
    EXPECT_EQ(unnamed->GetCenterValue(), -6);
    EXPECT_EQ(unnamed->GetValue(), -10);
}

TEST(Value, SetValueClampsQuantisesAndTellsWhetherItChanged) {
    struct Case {
        long minimum, maximum, steps, from, set, stored;
        bool changed;
    };
    const Case cases[] = {
        {0, 100, 5, 0, 60, 50, true},      // f = 25: 60 lies nearer 50
        {0, 100, 5, 0, 63, 75, true},      // and 63 nearer 75
        {0, 100, 5, 0, 62, 50, true},      // 62.5 would be the tie: 62 still lies nearer 50
        {0, 100, 5, 50, 55, 50, false},    // lands where it was: nothing changed
        {0, 100, 0, 0, 150, 100, true},    // no grid: the nearer bound
        {0, 100, 1, 40, -5, 0, true},
        {0, 100, 0, 40, 40, 40, false},
        {10, 20, 3, 10, 13, 15, true},     // the grid of 10..20 is 10, 15, 20
        {10, 20, 3, 10, 12, 10, false},
        {-50, 50, 3, -50, 30, 50, true},   // -50, 0, 50
    };
    for (const Case& c : cases) {
        GRP<GValue> value = Make(c.minimum, c.maximum, c.steps);
        value->SetValueFromLong(c.from);
        ASSERT_EQ(value->GetValue(), c.from);
        EXPECT_EQ(value->SetValue(c.set), c.changed) << c.minimum << ".." << c.maximum << " set " << c.set;
        EXPECT_EQ(value->GetValue(), c.stored) << c.minimum << ".." << c.maximum << " set " << c.set;
        EXPECT_FLOAT_EQ(value->GetNormValue(), float(c.stored - c.minimum) / float(c.maximum - c.minimum));
    }
}

TEST(Value, TheGridCountsFromTheMinimumAndNeverLeavesTheRange) {
    const long ranges[][3] = {{0, 100, 5}, {7, 93, 4}, {-30, 17, 6}, {1, 2, 2}, {3, 1000, 11}};
    for (const auto& range : ranges) {
        for (long v = range[0]; v <= range[1]; ++v) {
            GRP<GValue> value = Make(range[0], range[1], range[2]);
            value->SetValue(v);
            EXPECT_EQ(value->GetValue(), NearestOnGrid(v, range[0], range[1], range[2]))
                << range[0] << ".." << range[1] << " in " << range[2] << " steps, " << v;
            EXPECT_GE(value->GetValue(), range[0]);
            EXPECT_LE(value->GetValue(), range[1]);
        }
    }
}

TEST(Value, AnEmptyRangeHasPositionZero) {
    GRP<GValue> value = Make(5, 5, 3);
    value->SetValue(9);
    EXPECT_EQ(value->GetValue(), 5);
    EXPECT_EQ(value->GetNormValue(), 0.0f);
    value->SetValueFloat(7.5f);
    EXPECT_EQ(value->GetValue(), 5);
    EXPECT_EQ(value->GetNormValue(), 0.0f);
    EXPECT_FALSE(std::isnan(value->GetNormValue()));
}

TEST(Value, FloatsTruncateButKeepTheirOwnPosition) {
    GRP<GValue> value = Make(0, 10, 0);
    EXPECT_TRUE(value->SetValueFloat(2.7f));
    EXPECT_EQ(value->GetValue(), 2);
    EXPECT_FLOAT_EQ(value->GetNormValue(), 0.27f);
    value->SetValueFloat(-2.7f);  // below the range: the bound, the position of the float
    EXPECT_EQ(value->GetValue(), 0);
    EXPECT_FLOAT_EQ(value->GetNormValue(), -0.27f);
    value->SetValueFloat(NAN);
    EXPECT_EQ(value->GetValue(), 0);
    EXPECT_EQ(value->GetNormValue(), 0.0f);
}

TEST(Value, ConversionsClampToTheRange) {
    GRP<GValue> value = Make(0, 10, 0);
    std::string text;
    EXPECT_TRUE(value->ToText(text, 12));
    EXPECT_EQ(text, "10");
    value->ToText(text, -3);
    EXPECT_EQ(text, "0");
    float asFloat = 0;
    value->ToFloat(asFloat, 7);
    EXPECT_EQ(asFloat, 7.0f);
    long out = 0;
    value->ToLong(out, 99);
    EXPECT_EQ(out, 10);
    value->FromLong(out, -4);
    EXPECT_EQ(out, 0);

    const struct {
        float in;
        long out;
    } floats[] = {{2.5f, 3}, {2.49f, 2}, {-0.5f, 0}, {9.5f, 10}, {1e30f, 10}, {-1e30f, 0}, {NAN, 0}};
    for (const auto& c : floats) {
        value->FromFloat(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(Value, FromTextReadsAClampedDecimalPrefix) {
    GRP<GValue> value = Make(-100, 100, 0);
    const struct {
        const char* text;
        long out;
    } cases[] = {
        {"42", 42},
        {"  \t42 dB", 42},        // white space first, the unit after
        {"-17.9", -17},           // the fraction is not part of the number
        {"+8", 8},
        {"500", 100},             // clamped
        {"-500", -100},
        {"dB 5", 0},              // no leading digits
        {"", 0},
        {"-", 0},
        {"0x1F", 0},              // decimal only
        {"99999999999999999999999", 100},  // past a long: still the bound
        {"-99999999999999999999999", -100},
    };
    for (const auto& c : cases) {
        long out = 12345;
        EXPECT_TRUE(value->FromText(out, c.text));
        EXPECT_EQ(out, c.out) << '"' << c.text << '"';
    }
    GRP<GValue> positive = Make(10, 20, 0);
    long out = 0;
    positive->FromText(out, "nothing");
    EXPECT_EQ(out, 10);  // 0 lies below the range
}

TEST(Value, RangeSettersMoveTheValueInside) {
    GRP<GValue> value = Make(0, 100, 5);
    value->SetValue(25);
    value->SetMinValue(40);  // through the grid, counted from the new minimum: 40, 55, 70, 85, 100
    EXPECT_EQ(value->GetMinValue(), 40);
    EXPECT_EQ(value->GetValue(), 40);

    value->SetValueFromLong(90);
    value->SetMaxValue(63);  // without the grid
    EXPECT_EQ(value->GetValue(), 63);
    EXPECT_FLOAT_EQ(value->GetNormValue(), 1.0f);

    value->SetStartValue(1000);
    EXPECT_EQ(value->GetStartValue(), 63);
}

TEST(Value, ANewStepCountKeepsTheValueAndItsPosition) {
    GRP<GValue> value = Make(0, 100, 0);
    value->SetValueFloat(33.4f);
    value->SetStepCount(3);
    EXPECT_EQ(value->GetStepCount(), 3);
    EXPECT_EQ(value->GetValue(), 33);
    EXPECT_FLOAT_EQ(value->GetNormValue(), 0.33f);
    value->SetValue(40);  // the new grid: 0, 50, 100
    EXPECT_EQ(value->GetValue(), 50);
}

TEST(Value, TextsAndBindingAreKept) {
    GRP<GValue> value = Make(0, 10, 0);
    value->SetText("-3.0", "dB");
    value->SetParameterId(4);
    value->SetLinkedParameterId(9);
    value->SetParameterValue(-3.0f);
    EXPECT_EQ(value->GetText(), "-3.0");
    EXPECT_EQ(value->GetUnit(), "dB");
    EXPECT_EQ(value->GetParameterId(), 4);
    EXPECT_EQ(value->GetLinkedParameterId(), 9);
    EXPECT_EQ(value->GetParameterValue(), -3.0f);
}

}  // namespace
