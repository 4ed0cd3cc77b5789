#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "plugin-framework/numeric_controllers.h"
#include "tests/plugin-framework/test_shell.h"
#include "toolkit/foundation/exceptions.h"

namespace {

struct MappingCase {
    const char* label;
    std::function<CCTRLController*(CPlugInShell*)> make;
    long step;
    float value;      // expected StepToValue (step)
    float typed;      // a value to convert back
    long typedStep;   // expected ValueToStep (typed)
};

class NumericMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(NumericMapping, MapsStepsAndValuesBothWays) {
    const MappingCase& c = GetParam();
    CTestShell shell;
    std::unique_ptr<CCTRLController> controller(c.make(&shell));
    float value = -999.0f;
    EXPECT_TRUE(controller->StepToValue(c.step, &value));
    EXPECT_NEAR(value, c.value, std::fabs(c.value) * 1e-6f + 1e-6f);
    long step = -1;
    EXPECT_TRUE(controller->ValueToStep(c.typed, &step));
    EXPECT_EQ(step, c.typedStep);
}

CCTRLController* Width(CPlugInShell* s) { return new CCTRLLinear("Stereo width", "Width", "%", -100, 100, 100, s, 1, "%f", 0); }
CCTRLController* Third(CPlugInShell* s) { return new CCTRLLinear("T", nullptr, "", 0, 1, 3, s, 0, "%f", 0); }
CCTRLController* ThirdRounded(CPlugInShell* s) { return new CCTRLLinear("T", nullptr, "", 0, 1, 3, s, 0, "%f", 2); }
CCTRLController* Falling(CPlugInShell* s) { return new CCTRLLinear("F", nullptr, "", 10, 0, 10, s, 0, "%f", 0); }
CCTRLController* TwoSegment(CPlugInShell* s) { return new CCTRLFloat("LFO Rate", nullptr, "Hz", 0, 1, 10, 50, 100, s, 0, "%f", 0); }
CCTRLController* Cutoff(CPlugInShell* s) { return new CCTRLLog("LP Cutoff", nullptr, "Hz", 20, 20000, 119, s, 0, "%f", -2); }
CCTRLController* Square(CPlugInShell* s) { return new CCTRLPoly("LFO -> Formant", nullptr, "", 0, 1, 2, 100, s, 0, "%f", 3, 0.0f); }
CCTRLController* Mixed(CPlugInShell* s) { return new CCTRLPoly("M", nullptr, "", 0, 1, 3, 100, s, 0, "%f", 0, 0.5f); }
CCTRLController* NoSteps(CPlugInShell* s) { return new CCTRLLinear("N", nullptr, "", 0, 1, 0, s, 0, "%f", 0); }

// Expected values: the mapping formulas evaluated by hand.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumericMapping,
    ::testing::Values(
        MappingCase{"linear centre", Width, 50, 0.0f, 49.4f, 75},  // 74.7 + 0.5 truncated
        MappingCase{"linear grid", Width, 75, 50.0f, -300.0f, 0},
        MappingCase{"linear third", Third, 1, 1.0f / 3.0f, 0.34f, 1},
        MappingCase{"linear rounded", ThirdRounded, 1, 0.33f, 2.0f, 3},
        MappingCase{"falling top", Falling, 0, 10.0f, 12.0f, 0},
        MappingCase{"falling below", Falling, 10, 0.0f, -1.0f, 10},
        MappingCase{"two-segment middle", TwoSegment, 50, 1.0f, 0.5f, 25},
        MappingCase{"two-segment upper", TwoSegment, 75, 5.5f, 5.5f, 75},
        MappingCase{"log ends", Cutoff, 0, 20.0f, 20000.0f, 119},
        MappingCase{"log top", Cutoff, 119, 20000.0f, 5.0f, 0},
        MappingCase{"poly square", Square, 50, 0.25f, 0.25f, 50},
        MappingCase{"poly mixed", Mixed, 50, 0.5f * 0.5f + 0.5f * 0.125f, 0.3125f, 50},
        MappingCase{"no steps", NoSteps, 0, 0.0f, 0.7f, 0}),
    [](const ::testing::TestParamInfo<MappingCase>& info) {
        std::string name = info.param.label;
        for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(NumericMapping, OutOfRangeStepsGiveTheRangeEndsAndFail) {
    CTestShell shell;
    CCTRLLinear falling("F", nullptr, "", 10, 0, 10, &shell, 0, "%f", 0);
    float value = 0.0f;
    EXPECT_FALSE(falling.StepToValue(-1, &value));
    EXPECT_EQ(value, 0.0f) << "the smaller end for a step below 0";
    EXPECT_FALSE(falling.StepToValue(11, &value));
    EXPECT_EQ(value, 10.0f);
}

TEST(NumericMapping, LogStepsRoundToTwoDigitsButNeverCoarserThanHundreds) {
    CTestShell shell;
    CCTRLLog cutoff("LP Cutoff", nullptr, "Hz", 20, 20000, 119, &shell, 0, "%f", -2);
    const float factor = static_cast<float>(std::log10(1000.0) / 119.0);
    for (long step = 1; step < 119; ++step) {
        float value = 0.0f;
        cutoff.StepToValue(step, &value);
        const double exact = static_cast<float>(20.0 * std::pow(10.0, step * static_cast<double>(factor)));
        // Two significant digits, or whole hundreds above 10000.
        const double unit = exact >= 10000.0 ? 100.0 : std::pow(10.0, std::floor(std::log10(exact)) - 1.0);
        EXPECT_NEAR(value, std::floor(exact / unit + 0.5) * unit, unit * 1e-3) << step;
    }
    // A typed value selects the step whose shown value is nearest, the lower on a tie.
    long step = 0;
    cutoff.ValueToStep(1000.0f, &step);
    float below = 0.0f, at = 0.0f, above = 0.0f;
    cutoff.StepToValue(step - 1, &below);
    cutoff.StepToValue(step, &at);
    cutoff.StepToValue(step + 1, &above);
    EXPECT_LE(std::fabs(at - 1000.0f), std::fabs(below - 1000.0f));
    EXPECT_LT(std::fabs(at - 1000.0f), std::fabs(above - 1000.0f));
}

TEST(NumericMapping, PolyBisectionTakesTheUpperStepOnATie) {
    CTestShell shell;
    // Four steps, so that the mapped values are exact in binary:
    // step 1 gives 0.125 + 0.5 / 64 and step 2 gives 0.25 + 0.0625.
    CCTRLPoly mixed("M", nullptr, "", 0, 1, 3, 4, &shell, 0, "%f", 0, 0.5f);
    const float step1 = 0.125f + 0.5f / 64.0f;
    const float step2 = 0.25f + 0.0625f;
    long step = 0;
    mixed.ValueToStep((step1 + step2) / 2.0f, &step);
    EXPECT_EQ(step, 2);
    mixed.ValueToStep(step1 + 0.01f, &step);
    EXPECT_EQ(step, 1);
}

TEST(NumericMapping, LogRefusesNonPositiveRange) {
    CTestShell shell;
    EXPECT_THROW(CCTRLLog("L", nullptr, "", 0, 100, 10, &shell, 0, "%f", 0), GSysMemoryException);
}

}  // namespace
