#include "app/document/small_functions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SmallFunctions, DecibelConversionsHaveAFloorOfMinus96) {
    EXPECT_DOUBLE_EQ(SvDbFromGain(1.0), 0.0);
    EXPECT_DOUBLE_EQ(SvDbFromGain(0.0), -96.0);
    EXPECT_DOUBLE_EQ(SvDbFromGain(-2.0), -96.0);
    EXPECT_DOUBLE_EQ(SvDbFromGain(0.00001), -96.0);
    EXPECT_NEAR(SvDbFromGain(2.0), 6.0206, 1e-4);
    EXPECT_NEAR(SvGainFromDb(-6.0206), 0.5, 1e-5);
    EXPECT_DOUBLE_EQ(SvDbFromSample(32768), 0.0);
    EXPECT_NEAR(SvDbFromSample(1), 20.0 * std::log10(1.0 / 32768.0), 1e-12);
    EXPECT_DOUBLE_EQ(SvDbFromSample(0), -96.0);
}

TEST(SmallFunctions, DraggedGainMovesATenthOfADecibelPerPointWithinLimits) {
    EXPECT_NEAR(SvGainFromDrag(5.0f, 0.5, 5.0f), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(SvGainFromDrag(0.0f, 10.0, 0.0f), 8.0);
    EXPECT_NEAR(SvGainFromDrag(60.0f, 1.0, 0.0f), std::pow(10.0, 6.0 / 20.0), 1e-6);
    const double gain = 0.7;
    const float position = SvDragFromGains(gain, 100.0f, 1.0);
    EXPECT_NEAR(SvGainFromDrag(100.0f, 1.0, position), gain, 1e-5);
}

TEST(SmallFunctions, RandomUnitStaysInsideTheOpenInterval) {
    for (int i = 0; i < 10000; ++i) {
        const double value = SvRandomUnit();
        ASSERT_GT(value, 0.0);
        ASSERT_LT(value, 1.0);
    }
}

TEST(SmallFunctions, MacDatesCountFrom1904) {
    const auto date = SvDateFromMacSeconds(2082844800u);  // 1970-01-01
    ASSERT_TRUE(date);
    EXPECT_EQ(date->time_since_epoch().count(), 0);
}

TEST(SmallFunctions, KeyModifierBits) {
    const SvKeyModifiers modifiers{(1u << 17) | (1u << 19)};
    EXPECT_TRUE(modifiers.shiftKey());
    EXPECT_TRUE(modifiers.alternateKey());
    EXPECT_FALSE(modifiers.commandKey());
}

}  // namespace
