// The Dunkaro compressor shell driven as the engine's host node drives a
// built-in plug-in: created through the plug-in table, configured, started,
// then parameters, blocks and settings.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugins/dynamics/compressor_shell.h"
#include "plugins/dynamics/dynamics_family.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using P = CCompressorShell::Parameter;

// The value of the log step nearest `value` on `steps` steps from lo to hi,
// with `digits` significant digits.
double LogStepValue(double value, double lo, double hi, int steps, int digits) {
    const double step = std::round(std::log(value / lo) / std::log(hi / lo) * steps);
    const double exact = lo * std::pow(hi / lo, step / steps);
    const double scale = std::pow(10.0, digits - 1 - std::floor(std::log10(exact)));
    return std::round(exact * scale) / scale;
}

class CompressorShellTest : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    // A shell made by the plug-in table, started with `channels` in and out.
    std::unique_ptr<CCompressorShell> Start(CTestHost& host, long channels) {
        CPlugTab::ReplaceRows({{nullptr, CCompressorShell::kPlugInId, 0}, {nullptr, 199, 0}, {nullptr, 193, 0}, {nullptr, 194, 0}, {nullptr, 254, 0}, {nullptr, 180, 0}, {nullptr, 179, 0}, {nullptr, 157, 0}, {nullptr, 156, 0}, {nullptr, 176, 0}, {nullptr, 160, 0}});
        EXPECT_TRUE(RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<CCompressorShell> shell(
            dynamic_cast<CCompressorShell*>(CPlugTab::CreateByID(CCompressorShell::kPlugInId)));
        EXPECT_NE(shell, nullptr);
        if (!shell) return shell;
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    // Blocks of a constant level on every main and side-chain input.
    std::vector<float> Run(CCompressorShell& shell, long channels, float level, int blocks, long frames = 256) {
        std::vector<std::vector<float>> ins(2 * channels, std::vector<float>(frames, level));
        std::vector<std::vector<float>> outs(channels, std::vector<float>(frames, 0.0f));
        std::vector<float*> inPtrs, outPtrs;
        for (auto& v : ins) inPtrs.push_back(v.data());
        for (auto& v : outs) outPtrs.push_back(v.data());
        for (int b = 0; b < blocks; ++b) {
            TBufferList list{0, static_cast<int32_t>(frames), inPtrs.data(), outPtrs.data()};
            shell.Process(list);
        }
        std::vector<float> last;
        for (auto& v : outs) last.push_back(v.back());
        return last;
    }

    CTestHost host;
};

TEST_F(CompressorShellTest, IdentityConfigurationsAndDefaults) {
    auto shell = Start(host, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Dunkaro");
    EXPECT_STREQ(shell->GetCategory(), "Dynamics");
    EXPECT_EQ(shell->GetControllerCount(), 26);
    EXPECT_EQ(shell->GetInputChannels(1), 2) << "stereo side chain";
    const std::pair<long, float> defaults[] = {{P::kThreshold, -20.0f}, {P::kRatio, 2.0f}, {P::kRelease, 1000.0f},
                                               {P::kKnee, 1.0f},        {P::kAutoGain, 1.0f}, {P::kMix, 100.0f},
                                               {P::kFilterFrequency, static_cast<float>(LogStepValue(7000.0, 16.352, 19912.0, 123, 5))}};
    for (auto [index, value] : defaults) {
        float got = 0.0f;
        ASSERT_TRUE(shell->GetParameter(index, &got));
        EXPECT_NEAR(got, value, 1e-3f * std::fabs(value) + 1e-4f) << index;
    }
    CDynamicsDetector* engine = shell->GetEngine();
    EXPECT_GT(engine->GroupCell(0, 1), 0) << "a stereo instance links its channels";
    EXPECT_EQ(engine->GroupCell(0, 0), CDynamicsDetector::kLinkMax);

    CTestHost monoHost;
    auto mono = Start(monoHost, 1);
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->GetEngine()->GetChannelCount(), 1);
    EXPECT_EQ(mono->GetInputChannels(1), 1);
}

// The side-chain filter's five controllers sit in the group its label names;
// every other controller is in none.
TEST_F(CompressorShellTest, SideChainFilterControllersFormTheirGroup) {
    auto shell = Start(host, 2);
    ASSERT_NE(shell, nullptr);
    for (long i = 1; i < shell->GetControllerCount(); ++i) {
        CCTRLController* controller = shell->GetController(i);
        ASSERT_NE(controller, nullptr) << i;
        const bool grouped = i >= 16 && i <= 20;
        EXPECT_STREQ(controller->GetGroupName(), grouped ? "Side Chain Filter" : "") << i;
    }
    EXPECT_STREQ(shell->GetController(15)->GetLongName(), "Side Chain Filter");
}

TEST_F(CompressorShellTest, MenusReachTheEngine) {
    auto shell = Start(host, 2);
    ASSERT_NE(shell, nullptr);
    CDynamicsDetector* engine = shell->GetEngine();
    // Circuit type: the menu's values are the engine's model kinds, for channel 0.
    const std::pair<float, long> circuits[] = {{0, 0}, {1, 1}, {2, 2}, {4, 4}, {5, 5}, {6, 6}};
    for (auto [value, kind] : circuits) {
        ASSERT_TRUE(shell->SetParameter(P::kCircuitType, value));
        EXPECT_EQ(engine->CurrentModel(0), kind) << value;
        EXPECT_EQ(engine->CurrentModel(1), 0) << "channel 1 follows as a group member";
    }
    shell->SetParameter(P::kSideChainDetection, 1.0f);
    EXPECT_EQ(engine->GroupCell(0, 0), CDynamicsDetector::kLinkSum);
    shell->SetParameter(P::kSideChainDetection, 0.0f);
    EXPECT_EQ(engine->GroupCell(0, 0), CDynamicsDetector::kLinkMax);
}

TEST_F(CompressorShellTest, ControllerValuesSnapToTheirSteps) {
    auto shell = Start(host, 2);
    ASSERT_NE(shell, nullptr);
    struct Case { long index; float asked; double expected; };
    const Case cases[] = {
        {P::kThreshold, -20.3f, -20.5},                           // 0.5 dB steps from -50
        {P::kRatio, 3.0f, LogStepValue(3.0, 1.0, 30.0, 85, 2)},   // 85 log steps over 1..30
        {P::kAttack, 10.2f, 10.0},                                // 0.5 ms steps below 20 ms
        {P::kAttack, 101.0f, 20.0 + 180.0 / 60.0 * 27.0},         // 3 ms steps above
        {P::kMakeUp, 31.0f, 20.0 + 30.0 / 30.0 * 11.0},           // 1 dB steps above 20 dB
        {P::kMix, 33.3f, 33.5},                                   // 0.5 % steps
        {P::kLimiterThreshold, 0.5f, 0.0},                        // held in range
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(shell->SetParameter(c.index, c.asked));
        float got = 0.0f;
        shell->GetParameter(c.index, &got);
        EXPECT_NEAR(got, c.expected, 1e-3 * (1.0 + std::fabs(c.expected))) << c.index << " " << c.asked;
    }
}

double DigitalCurve(double level, double thresholdDb, double ratio) {
    const double x = level / std::pow(10.0, thresholdDb / 20.0);
    return x <= 1.0 ? 1.0 : std::pow(x, 1.0 / ratio - 1.0);
}

TEST_F(CompressorShellTest, CompressesStereoDcAsTheCurveSays) {
    auto shell = Start(host, 2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kKnee, 0.0f);
    shell->SetParameter(P::kAutoGain, 0.0f);
    shell->SetParameter(P::kRatio, 4.0f);
    float ratio = 0.0f;
    shell->GetParameter(P::kRatio, &ratio);
    const std::vector<float> out = Run(*shell, 2, 0.5f, 40);
    const double expected = 0.5 * DigitalCurve(0.5, -20.0, ratio);
    EXPECT_NEAR(out[0], expected, 2e-3 * expected);
    EXPECT_NEAR(out[1], expected, 2e-3 * expected);

    // "0dB" auto gain brings a full-scale signal back to its level.
    shell->SetParameter(P::kAutoGain, 1.0f);
    const std::vector<float> loud = Run(*shell, 2, 1.0f, 40);
    EXPECT_NEAR(loud[0], 1.0f, 2e-3f);
}

TEST_F(CompressorShellTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = Start(host, 2);
    ASSERT_NE(shell, nullptr);
    const std::pair<long, float> changed[] = {{P::kThreshold, -32.0f}, {P::kCircuitType, 5.0f},
                                              {P::kLimiter, 1.0f},     {P::kMix, 60.0f},
                                              {P::kFilterActivity, 1.0f}};
    for (auto [index, value] : changed) shell->SetParameter(index, value);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    ASSERT_GT(setting.size(), 0u);
    shell->ExportSetting(setting.data());

    CTestHost otherHost;
    auto other = Start(otherHost, 2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 1, 0));
    float threshold = 0.0f;
    other->GetParameter(P::kThreshold, &threshold);
    EXPECT_EQ(threshold, -20.0f) << "a refused setting changes nothing";

    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    for (auto [index, value] : changed) {
        float got = 0.0f;
        other->GetParameter(index, &got);
        EXPECT_EQ(got, value) << index;
    }
    EXPECT_EQ(other->GetEngine()->CurrentModel(0), CDynamicsDetector::kFET);
    EXPECT_EQ(Run(*other, 2, 0.4f, 20), Run(*shell, 2, 0.4f, 20)) << "both instances sound the same";
}

}  // namespace
