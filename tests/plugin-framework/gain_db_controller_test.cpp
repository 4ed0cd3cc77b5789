#include "plugin-framework/gain_db_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/plugin-framework/test_shell.h"

namespace {

// The level bounds of the reverb's outputs and of the delay's feedback.
CCTRLGainDB* Output(CPlugInShell* s) { return new CCTRLGainDB("direct out", "Org", -100, -64, -40, -20, -10, 0, 0, s); }
CCTRLGainDB* Feedback(CPlugInShell* s) {
    return new CCTRLGainDB("Feedback Amount", "Feedback", -100, -62, -40, -20, -6, 6, 6, s);
}

struct StepCase { long step; float value; };

void ExpectSteps(CCTRLGainDB& control, std::initializer_list<StepCase> cases) {
    for (const auto& c : cases) {
        float value = 999.0f;
        EXPECT_TRUE(control.StepToValue(c.step, &value)) << c.step;
        EXPECT_NEAR(value, c.value, 1e-4f) << c.step;
        long step = -1;
        EXPECT_TRUE(control.ValueToStep(c.value, &step));
        EXPECT_EQ(step, c.step) << c.value;
    }
}

TEST(GainDBController, StepsGetFinerTowardsTheTop) {
    CTestShell shell;
    std::unique_ptr<CCTRLGainDB> output(Output(&shell));
    // 12 steps of 2 dB, 20 of 1, 20 of 0.5, 50 of 0.2, then the top.
    EXPECT_EQ(output->GetStepCount(), 103);
    ExpectSteps(*output, {{0, -100}, {1, -64}, {12, -42}, {13, -40}, {32, -21}, {33, -20}, {52, -10.5f},
                          {53, -10}, {102, -0.2f}, {103, 0}});
    EXPECT_EQ(output->GetDefault(), 0.0f);

    std::unique_ptr<CCTRLGainDB> feedback(Feedback(&shell));
    // 11 of 2 dB, 20 of 1, 28 of 0.5, 60 of 0.2, then the top at +6 dB.
    EXPECT_EQ(feedback->GetStepCount(), 120);
    ExpectSteps(*feedback, {{0, -100}, {1, -62}, {11, -42}, {12, -40}, {31, -21}, {32, -20}, {59, -6.5f},
                            {60, -6}, {119, 5.8f}, {120, 6}});
}

TEST(GainDBController, ValuesBetweenStepsTruncateAndTheEndsHold) {
    CTestShell shell;
    std::unique_ptr<CCTRLGainDB> output(Output(&shell));
    std::unique_ptr<CCTRLGainDB> feedback(Feedback(&shell));
    struct Case { CCTRLGainDB* control; float value; long step; } cases[] = {
        {output.get(), 5.0f, 103},    {output.get(), -100.0f, 0},  {output.get(), -300.0f, 0},
        {output.get(), NAN, 0},       {output.get(), -80.0f, 0},   // between mute and the first step
        {output.get(), -20.4f, 32},   // 19.6 + 13 truncated
        {feedback.get(), 5.9f, 119},  // (5.9 + 6) x 5 + 60 = 119.5 truncated
    };
    for (const auto& c : cases) {
        long step = -1;
        EXPECT_TRUE(c.control->ValueToStep(c.value, &step));
        EXPECT_EQ(step, c.step) << c.value;
    }
    // Positions outside the steps are refused with the nearest end's value.
    float value = 0.0f;
    EXPECT_FALSE(output->StepToValue(-1, &value));
    EXPECT_EQ(value, -100.0f);
    EXPECT_FALSE(output->StepToValue(104, &value));
    EXPECT_EQ(value, 0.0f);
}

TEST(GainDBController, MuteStepIsShownAndTypedAsMute) {
    CTestShell shell;
    std::unique_ptr<CCTRLGainDB> output(Output(&shell));
    char text[32];
    output->StepToText(text, sizeof text, 0);
    EXPECT_STREQ(text, "mute");
    output->StepToText(text, sizeof text, 53);
    EXPECT_EQ(std::string(text).find("mute"), std::string::npos);
    for (const char* typed : {"mute", "MU", "Mute"}) {
        long step = -1;
        EXPECT_TRUE(output->TextToStep(typed, &step)) << typed;
        EXPECT_EQ(step, 0) << typed;
    }
    long step = -1;
    EXPECT_TRUE(output->TextToStep("-10", &step));
    EXPECT_EQ(step, 53);
}

}  // namespace
