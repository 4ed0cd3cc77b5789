#include "dsp/lin_int.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LinInt, RampsInTheGivenStepsAndJumpsWithoutSteps) {
    CLinInt value;
    value.SetValue(1.0f, 4);
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (float e : expected) {
        value.Advance();
        EXPECT_FLOAT_EQ(value.current, e);
    }
    for (long steps : {0L, -3L}) {
        value.SetValue(-2.0f, steps);
        EXPECT_EQ(value.current, -2.0f);
        EXPECT_EQ(value.increment, 0.0f);
    }
}

TEST(LinInt, ClampedAdvanceHoldsTheTarget) {
    CLinInt value;
    value.SetValue(3.0f, 3);
    for (int i = 0; i < 5; ++i) value.AdvanceClamped();
    EXPECT_EQ(value.current, 3.0f);
}

TEST(LinIntWrap, TakesTheShorterWayRoundTheCircle) {
    CLinIntWrap angle(-180.0f, 180.0f);
    angle.Jump(170.0f);
    angle.SetValueWrap(-170.0f, 2, 0.5f);
    EXPECT_FLOAT_EQ(angle.increment, 10.0f);
    angle.Advance();
    EXPECT_FLOAT_EQ(angle.current, 180.0f);
    angle.Advance();
    EXPECT_FLOAT_EQ(angle.current, 190.0f);
}

TEST(LinIntWrap, BringsTargetsOntoTheCircle) {
    CLinIntWrap angle(-180.0f, 180.0f);
    angle.SetValueWrap(540.0f, 0, 1.0f);
    EXPECT_EQ(angle.target, 180.0f);
    angle.SetValueWrap(-1e30f, 0, 1.0f);  // must not loop for ever
    EXPECT_GE(angle.target, -180.0f);
    EXPECT_LE(angle.target, 180.0f);
    const float before = angle.target;
    angle.SetValueWrap(NAN, 0, 1.0f);
    EXPECT_EQ(angle.target, before);
}

}  // namespace
