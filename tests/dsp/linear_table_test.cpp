#include "dsp/linear_table.h"

#include <gtest/gtest.h>

#include "toolkit/foundation/exceptions.h"

namespace {

TEST(LinearTable, FreshTableAnswersOneEverywhere) {
    const float positions[] = {0, 10, 20};
    CLinearTable table(positions, 3);
    for (float x : {-5.0f, 0.0f, 7.0f, 25.0f}) EXPECT_EQ(table.GetValue(x), 1.0f);
}

TEST(LinearTable, InterpolatesAndExtrapolatesWithinLimits) {
    const float positions[] = {0, 10, 20};
    const float values[] = {0, 1, 4};
    CLinearTable table(positions, 3);
    table.SetValues(values);
    struct Case {
        float x, plain, extrapolated;
    } cases[] = {
        {5, 0.5f, 0.5f}, {15, 2.5f, 2.5f}, {20, 4, 4},
        {25, 4, (25 - 20) * 0.1f * 3 + 4}, {100, 4, 10}, {-3, 0, -0.3f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(table.GetValue(c.x), c.plain) << c.x;
    table.SetExtrapolation(true, -10, 10);
    for (const auto& c : cases) EXPECT_FLOAT_EQ(table.GetValue(c.x), c.extrapolated) << c.x;
}

TEST(LinearTable, UniformTableMatchesBreakpointForm) {
    const float positions[] = {0, 1, 2};
    const float values[] = {3, 5, -1};
    CLinearTable breakpoints(positions, 3), uniform(0.0f, 1.0f, 3);
    breakpoints.SetValues(values);
    uniform.SetValues(values);
    for (float x : {-0.5f, 0.0f, 0.25f, 1.0f, 1.5f, 2.0f, 3.0f}) {
        EXPECT_FLOAT_EQ(uniform.GetValue(x), breakpoints.GetValue(x)) << x;
    }
}

TEST(LinearTable, CoincidentPositionsMakeAStep) {
    const float positions[] = {0, 1, 1, 2};
    const float values[] = {0, 1, 5, 6};
    CLinearTable table(positions, 4);
    table.SetValues(values);
    EXPECT_FLOAT_EQ(table.GetValue(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(table.GetValue(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(table.GetValue(1.5f), 5.5f);
}

TEST(LinearTable, RejectsTooFewPointsAndIgnoresBadIndexes) {
    const float one[] = {0};
    EXPECT_THROW(CLinearTable(one, 1), GSysMemoryException);
    EXPECT_THROW(CLinearTable(nullptr, 3), GSysMemoryException);
    EXPECT_THROW(CLinearTable(0.0f, 1.0f, 1), GSysMemoryException);
    EXPECT_THROW(CLinearTable(0.0f, 0.0f, 4), GSysMemoryException);
    const float positions[] = {0, 1};
    CLinearTable table(positions, 2);
    table.SetValue(-1, 9);
    table.SetValue(2, 9);
    EXPECT_EQ(table.GetValue(0), 1.0f);
    EXPECT_EQ(table.GetValue(1), 1.0f);
}

}  // namespace
