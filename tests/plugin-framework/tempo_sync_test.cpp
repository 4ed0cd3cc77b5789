#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plugin-framework/tempo_sync_controllers.h"
#include "plugin-framework/tempo_sync_helper.h"
#include "tests/plugin-framework/test_shell.h"

namespace {

std::string StepText(CCTRLController& controller, long step) {
    char text[64];
    controller.StepToText(text, sizeof text, step);
    return text;
}

class TempoSyncTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(shell.Start(host), 0); }
    CTestHost host;
    CTestShell shell;
};

TEST_F(TempoSyncTest, HelperDerivesLengthsFromTempoAndSignature) {
    CTempoSyncHelper helper(&shell);
    EXPECT_FLOAT_EQ(helper.GetWholeNoteMs(), 2000.0f);
    EXPECT_FLOAT_EQ(helper.GetBarMs(), 2000.0f);
    EXPECT_FLOAT_EQ(helper.GetSyncedTimeMs(), 2000.0f);
    EXPECT_EQ(helper.GetRealignmentBars(), 1);
    EXPECT_NEAR(helper.GetFramesPerTick(), 44100.0 * 60.0 / (120.0 * 15360.0), 1e-6);
    EXPECT_EQ(helper.GetCycleTicks(), 61440);
    EXPECT_NEAR(helper.GetCycleTicks() * helper.GetFramesPerTick(), 88200.0, 0.1);

    EXPECT_FALSE(helper.HasChanged(0, 0)) << "unchanged tempo and signature";
    helper.SetSync(1.0f, 0.0f);
    EXPECT_TRUE(helper.HasChanged(0, 0)) << "a new sync setting is always reported";

    helper.SetSync(1.0f, 0.25f);
    helper.HasChanged(0, 0);
    EXPECT_EQ(helper.GetRealignmentBars(), 5) << "four cycles of 1.25 whole notes are five bars";
    host.milliBpm = 60000;
    EXPECT_TRUE(helper.HasChanged(0, 0));
    EXPECT_FLOAT_EQ(helper.GetWholeNoteMs(), 4000.0f);
}

TEST_F(TempoSyncTest, HelperRunsFreeAndRestartsOnAJump) {
    CTempoSyncHelper helper(&shell);
    const double framesPerTick = 44100.0 * 60.0 / (120.0 * 15360.0);
    const double cycleFrames = 61440.0 * framesPerTick;
    long offset = 0;
    float phase = -1.0f;
    helper.Update(0, 22050, &offset, &phase);
    EXPECT_EQ(phase, 0.0f);
    EXPECT_EQ(offset, 0) << "a cycle starts at the first frame";
    helper.Update(22050, 22050, &offset, &phase);
    // 22050 frames are 15360 ticks; the tick count is truncated, so allow one.
    EXPECT_NEAR(phase, (22050 / framesPerTick) / 61440.0, 1.5 / 61440.0);
    EXPECT_EQ(offset, -1) << "the next cycle starts beyond this block";
    helper.Update(44100, 66150, &offset, &phase);
    const double expectedOffset = (1.0 - phase) * framesPerTick * 61440.0;
    EXPECT_NEAR(offset, expectedOffset, 1.0);
    EXPECT_LT(offset, 66150);
    EXPECT_NEAR(44100 + offset, cycleFrames, 2.0);

    helper.Update(500000, 512, &offset, &phase);
    EXPECT_EQ(phase, 0.0f) << "a jump restarts the cycle";
    EXPECT_EQ(offset, 0);
}

TEST_F(TempoSyncTest, HelperSurvivesAHostWithoutTempo) {
    host.milliBpm = 0;
    host.denominator = 0;
    CTempoSyncHelper helper(&shell);
    long offset = 0;
    float phase = -1.0f;
    helper.Update(0, 512, &offset, &phase);
    EXPECT_EQ(phase, 0.0f);
    EXPECT_EQ(offset, -1);
    EXPECT_TRUE(std::isfinite(helper.GetFramesPerTick()));
}

TEST_F(TempoSyncTest, TempoSyncLayoutHasNoteValuesDcAndFreeRange) {
    CCTRLTempoSync rate("LFO1 Rate", nullptr, "Hz", 0.1f, 200.0f, 200, &shell, "%3.2f", 3, false);
    EXPECT_EQ(rate.GetStepCount(), 234);
    struct Case {
        long step;
        float value;
        const char* text;
    };
    for (const Case& c : {Case{0, -35, "32bars"}, Case{21, -14, "1/4"}, Case{34, -1, "1/64t"}, Case{35, 0, "DC"}}) {
        float value = 1.0f;
        rate.StepToValue(c.step, &value);
        EXPECT_EQ(value, c.value) << c.step;
        EXPECT_EQ(StepText(rate, c.step), c.text) << c.step;
    }
    float value = 0.0f;
    rate.StepToValue(36, &value);
    EXPECT_FLOAT_EQ(value, 0.1f);
    rate.StepToValue(234, &value);
    EXPECT_NEAR(value, 200.0f, 1e-3f);

    long step = -1;
    EXPECT_TRUE(rate.TextToStep("1/4", &step));
    EXPECT_EQ(step, 21);
    EXPECT_TRUE(rate.TextToStep("bars", &step));
    EXPECT_EQ(step, 12) << "the highest step whose text contains the letters (2 bars)";
    EXPECT_TRUE(rate.TextToStep("12.5", &step));
    rate.StepToValue(step, &value);
    float neighbour = 0.0f;
    rate.StepToValue(step + 1, &neighbour);
    EXPECT_LE(std::fabs(value - 12.5f), std::fabs(neighbour - 12.5f));
    rate.ValueToStep(0.05f, &step);
    EXPECT_EQ(step, 36) << "below the free range: its first step";
    rate.ValueToStep(-14.0f, &step);
    EXPECT_EQ(step, 21);
}

TEST_F(TempoSyncTest, ScaledNoteValuesSpreadOverHalfTheSteps) {
    CCTRLTempoSync rate("LFO1 Rate", nullptr, "Hz", 0.1f, 200.0f, 200, &shell, "%3.2f", 3, true);
    EXPECT_EQ(rate.GetStepCount(), 400);
    float value = 0.0f;
    rate.StepToValue(0, &value);
    EXPECT_EQ(value, -35.0f);
    rate.StepToValue(199, &value);
    EXPECT_EQ(value, -1.0f);
    EXPECT_EQ(StepText(rate, 200), "DC");
}

TEST_F(TempoSyncTest, DisabledNoteValuesMoveToDcOrTheFreeRange) {
    auto* rate = new CCTRLTempoSync("Rate", nullptr, "Hz", 0.1f, 200.0f, 200, &shell, "%3.2f", 3, false);
    shell.AddController(rate);
    rate->EnableNoteValues(false);
    rate->SetStep(100, kReasonUser, nullptr);
    rate->SetStep(10, kReasonUser, nullptr);
    EXPECT_EQ(rate->GetCurrentStep(), 35);
    rate->SetStep(34, kReasonUser, nullptr);
    EXPECT_EQ(rate->GetCurrentStep(), 35) << "downward first, then upward: DC itself";
}

TEST_F(TempoSyncTest, PolySyncTableTextsAndReversedOrder) {
    CCTRLPolySync speed("FX Speed", nullptr, "Hz", 0.01f, 20.0f, 4, 102, &shell, 0, "#3.2f", 2, 0.05f, 0, nullptr,
                        0.0f, true, true);
    EXPECT_EQ(StepText(speed, 0), "32 bars");
    EXPECT_EQ(StepText(speed, 101), "1/64t");
    char unit[8] = "x";
    EXPECT_TRUE(speed.GetUnit(unit, sizeof unit));
    EXPECT_STREQ(unit, "");
    EXPECT_EQ(speed.GetSyncBase(2.0f), 1);
    EXPECT_EQ(speed.GetSyncBase(0.25f), 2);
    long step = -1;
    EXPECT_TRUE(speed.TextToStep("1/4", &step));
    EXPECT_EQ(StepText(speed, step), "1/4");
}

TEST_F(TempoSyncTest, PolySyncConvertsTimesAndRatesThroughTheTempo) {
    auto* time = new CCTRLPolySync("Delay Time", nullptr, "ms", 0.0f, 2000.0f, 2, 300, &shell, 0, "#4.2f", 3, 0.0f,
                                   21, nullptr, 0.0f, false, false);
    shell.AddController(time);
    shell.IndexControllers();
    time->SetValue(500.0f, kReasonUser, nullptr);
    EXPECT_FLOAT_EQ(time->GetValue(), 500.0f);
    EXPECT_FALSE(time->SetSync(true, true));
    EXPECT_FLOAT_EQ(time->GetValue(), 0.25f) << "500 ms of a 2000 ms whole note";
    EXPECT_EQ(StepText(*time, time->GetCurrentStep()), "1/4");
    EXPECT_TRUE(time->SetSync(false, true));
    EXPECT_NEAR(time->GetValue(), 500.0f, 2000.0f / 300.0f * 10.0f) << "back near 500 ms";

    host.milliBpm = 60000;
    host.numerator = 3;
    auto* rate = new CCTRLPolySync("Rate", nullptr, "Hz", 0.01f, 20.0f, 1, 2000, &shell, 0, "%f", 0, 0.0f, 0,
                                   nullptr, 0.0f, false, false);
    shell.AddController(rate);
    rate->SetValue(0.25f, kReasonUser, nullptr);
    rate->SetSync(true, true);
    // Period 4000 ms against a 3000 ms bar: 1.33 bars, nearest table entry 1.5.
    EXPECT_FLOAT_EQ(rate->GetValue(), 1.5f);
    host.milliBpm = 0;
    rate->SetSync(false, true);
    EXPECT_TRUE(std::isfinite(rate->GetValue())) << "no tempo: nothing is converted";
}

}  // namespace
