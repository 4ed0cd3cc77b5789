// The bipolar curve controller as the modulated filter's "LFO Decay/Delay"
// uses it: 200 steps, "Off" at step 100, fade-in times from 0.1 ms to 10 s
// above it and mirrored fade-out times below it, on a fourth-power curve.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "plugin-framework/bipolar_curve_controller.h"
#include "tests/plugin-framework/test_shell.h"

namespace {

std::unique_ptr<CCTRLBipolarCurve> DecayDelay(CPlugInShell* shell) {
    return std::make_unique<CCTRLBipolarCurve>("LFO Decay/Delay", "LfoDcyDly", "ms", 0.1f, 10000.0f, 4.0f, 200, false,
                                               true, shell, 0, "#3.2f", 2);
}

// The curve before rounding: min + (max - min) r^4 with r running over the
// 99 steps of a side.
double Curve(double r) { return 0.1 + (10000.0 - 0.1) * std::pow(r, 4.0); }

TEST(BipolarCurve, StepsToValues) {
    CTestShell shell;
    auto c = DecayDelay(&shell);
    EXPECT_EQ(c->GetCentreStep(), 100);
    struct Row { long step; double value; };
    const Row rows[] = {
        {100, 0.0}, {101, 0.1}, {150, Curve(49.0 / 99.0)}, {200, 10000.0},
        {0, -0.1}, {99, -10000.0}, {50, -Curve(50.0 / 99.0)},
    };
    for (const Row& row : rows) {
        float v = 0.0f;
        EXPECT_TRUE(c->StepToValue(row.step, &v)) << row.step;
        // Two significant digits of rounding.
        EXPECT_NEAR(v, row.value, std::fabs(row.value) * 0.01 + 1e-6) << row.step;
    }
    float v = 0.0f;
    EXPECT_FALSE(c->StepToValue(-1, &v));
    EXPECT_FALSE(c->StepToValue(201, &v));
    char text[32] = {};
    c->StepToText(text, sizeof text, 100);
    EXPECT_STREQ(text, "Off");
}

TEST(BipolarCurve, ValuesToSteps) {
    CTestShell shell;
    auto c = DecayDelay(&shell);
    struct Row { float value; long step; };
    const Row rows[] = {{5.0f, 116}, {-650.0f, 50}, {0.0f, 100}, {0.05f, 100}, {-0.05f, 100},
                        {20000.0f, 200}, {-20000.0f, 0}, {10000.0f, 200}, {-10000.0f, 99}, {0.1f, 101}};
    for (const Row& row : rows) {
        long step = -1;
        EXPECT_TRUE(c->ValueToStep(row.value, &step)) << row.value;
        EXPECT_EQ(step, row.step) << row.value;
    }
    // Steps grow with the value on either side of "Off".
    long last = -1;
    for (float v : {-10000.0f, -1000.0f, -10.0f, -0.2f, 0.0f, 0.2f, 10.0f, 1000.0f, 10000.0f}) {
        long step = -1;
        c->ValueToStep(v, &step);
        if (v < 0.0f) EXPECT_LT(step, 100) << v;
        if (v > 0.0f) EXPECT_GT(step, 100) << v;
        if (v > 0.0f) EXPECT_GT(step, last) << v;
        last = step;
    }
}

// Settings store values: with neither side mirrored, every step's value
// must lead back to a step of that value, on the negative side as well.
TEST(BipolarCurve, UnmirroredStepsComeBackFromTheirValues) {
    CTestShell shell;
    CCTRLBipolarCurve c("Time", "Time", "ms", 0.1f, 10000.0f, 4.0f, 200, false, false, &shell, 0, "#3.2f", 2);
    for (long step = 0; step <= 200; ++step) {
        float value = 0.0f, again = 0.0f;
        long back = -1;
        ASSERT_TRUE(c.StepToValue(step, &value)) << step;
        ASSERT_TRUE(c.ValueToStep(value, &back)) << step;
        ASSERT_TRUE(c.StepToValue(back, &again)) << step;
        EXPECT_EQ(again, value) << "step " << step << " came back as " << back;
    }
    // The largest negative magnitude sits at the lowest step.
    long step = -1;
    ASSERT_TRUE(c.ValueToStep(-10000.0f, &step));
    EXPECT_EQ(step, 0);
}

}  // namespace
