// Clarvik's shell as the host drives it: identity, configurations and
// costs, its six controllers, the settings that reach the noise reduction,
// latency and tail, its setting round trip and refusals, and an exchange
// that answers nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "dsp/noise_reduction_dsp.h"
#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/noise_reduction_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using Shell = CNoiseReductionShell;
constexpr float kRate = 44100.0f;

class NoiseReductionShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPlugTab::ReplaceRows({});  // the program's whole table: the family registers every row
        ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<Shell> Start(long channels, float rate = kRate) {
        std::unique_ptr<Shell> shell(dynamic_cast<Shell*>(CPlugTab::CreateByID(Shell::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(rate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    static float Value(CPlugInShell& shell, long index) {
        float v = 0.0f;
        shell.GetParameter(index, &v);
        return v;
    }

    static void Set(CPlugInShell& shell, long index, float value) {
        ASSERT_NE(shell.GetController(index), nullptr) << index;
        shell.GetController(index)->SetValue(value, kReasonUser, nullptr);
    }

    static void RunBlock(CPlugInShell& shell, long channels, long frames = 512) {
        std::vector<std::vector<float>> ins(channels, std::vector<float>(frames, 0.1f));
        std::vector<std::vector<float>> outs(channels, std::vector<float>(frames, 0.0f));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data());
        for (auto& v : outs) out.push_back(v.data());
        TBufferList list{0, static_cast<int32_t>(frames), in.data(), out.data()};
        shell.Process(list);
    }

    static std::vector<unsigned char> Export(CPlugInShell& shell) {
        std::vector<unsigned char> record(static_cast<size_t>(shell.ExportSetting(nullptr)));
        shell.ExportSetting(record.data());
        return record;
    }

    CTestHost host;
};

TEST_F(NoiseReductionShellTest, IdentityConfigurationsCostAndDelays) {
    for (long channels : {1L, 2L}) {
        auto shell = Start(channels);
        ASSERT_NE(shell, nullptr);
        EXPECT_STREQ(shell->GetLongName(), "Clarvik");
        EXPECT_EQ(shell->GetShortName(), nullptr);
        EXPECT_STREQ(shell->GetCategory(), "Specialized");
        EXPECT_EQ(shell->GetInfoFlags(), 0x20001u);
        EXPECT_EQ(shell->GetPlugInID(), 195);
        EXPECT_EQ(shell->GetConfigurations(), FindShellConstants(195)->configurations);
        EXPECT_FLOAT_EQ(shell->GetPerformance(), 6.0f * float(channels) + 2.0f);
        EXPECT_EQ(shell->GetDelaySamples(), 1024);
        EXPECT_EQ(shell->GetDelaySamples(), FindShellConstants(195)->delaySamples);
        // The engine places the chain by the latency; the frames still
        // being read out when the input stops are the tail.
        EXPECT_EQ(shell->GetLatency(), 1024);
        EXPECT_EQ(shell->GetTailLength(), 2048);
        ASSERT_NE(shell->GetNoiseReduction(), nullptr);
        EXPECT_EQ(shell->GetNoiseReduction()->GetChannels(), channels);
    }
    auto probe = Start(2);
    EXPECT_LT(probe->FindConfiguration(1, 2), 0) << "mono to stereo is not offered";
    EXPECT_LT(probe->FindConfiguration(6, 6), 0);
}

TEST_F(NoiseReductionShellTest, ControllersAndDefaults) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetControllerCount(), Shell::kParameterCount);
    struct Case {
        long index;
        const char *name, *shortName, *unit;
        float minimum, maximum, defaultValue;
        uint32_t formatFlags;
    };
    const Case cases[] = {
        {Shell::kThreshold, "Threshold", "Thrshd", "dB", -100.0f, 0.0f, -60.0f, 1},
        {Shell::kReduce, "Reduce", "Reduce", "dB", -100.0f, 0.0f, -100.0f, 1},
        {Shell::kNoiseType, "Noise Type", "Type", "", -1.0f, 1.0f, 0.0f, 0},
        {Shell::kFrequencySmoothing, "Freq. Smoothing", "FrSmth", "Hz", 0.0f, 1000.0f, 0.0f, 0},
        {Shell::kTimeSmoothing, "Time Smoothing", "TmSmth", "ms", 0.0f, 1000.0f, 0.0f, 0},
        {Shell::kTransition, "Transition", "Trans.", "", 0.1f, 100.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCTRLController* controller = shell->GetController(c.index);
        ASSERT_NE(controller, nullptr);
        EXPECT_STREQ(controller->GetLongName(), c.name);
        EXPECT_STREQ(controller->GetShortName(), c.shortName);
        EXPECT_STREQ(controller->GetUnitText(), c.unit);
        EXPECT_EQ(controller->GetStepCount(), 100);
        EXPECT_EQ(controller->GetFormatFlags() & 1u, c.formatFlags) << "whether the unit is shown";
        float low = 0.0f, high = 0.0f;
        ASSERT_TRUE(controller->StepToValue(0, &low));
        ASSERT_TRUE(controller->StepToValue(100, &high));
        EXPECT_NEAR(low, c.minimum, 1e-5f);
        EXPECT_NEAR(high, c.maximum, 1e-3f);
        EXPECT_NEAR(Value(*shell, c.index), c.defaultValue, 1e-4f);
    }
    // The transition's steps are logarithmic: three decades over 100 steps
    // (values kept to two significant digits).
    float middle = 0.0f;
    shell->GetController(Shell::kTransition)->StepToValue(50, &middle);
    EXPECT_NEAR(middle, 0.1 * std::pow(1000.0, 0.5), 0.05);
}

// The controllers' values reach the noise reduction before the next block,
// as its own definitions turn them into a floor, a threshold curve, the
// smoothing step and coefficient and the transition.
TEST_F(NoiseReductionShellTest, ControllerValuesReachTheNoiseReduction) {
    auto shell = Start(1, 48000.0f);
    Set(*shell, Shell::kThreshold, -30.0f);
    Set(*shell, Shell::kReduce, -20.0f);
    Set(*shell, Shell::kNoiseType, 0.5f);
    Set(*shell, Shell::kFrequencySmoothing, 200.0f);
    Set(*shell, Shell::kTimeSmoothing, 300.0f);
    Set(*shell, Shell::kTransition, 10.0f);
    RunBlock(*shell, 1);
    const CNoiseReductionDSP& nr = *shell->GetNoiseReduction();
    EXPECT_NEAR(nr.GetFloorGain(), 0.1f, 1e-6f);
    const double frequency = 21.0 * 20000.0 / 48000.0;  // bin 10: point 21 of the curve
    const double amplitude = std::pow(10.0, -30.0 / 20.0) * std::sqrt(frequency) * 1024.0;
    EXPECT_NEAR(nr.GetBinThreshold(10), amplitude * amplitude, amplitude * amplitude * 1e-5);
    EXPECT_NEAR(nr.GetFrequencyStep(), 48000.0 / (1024.0 * 200.0), 1e-6);
    EXPECT_NEAR(nr.GetTimeCoefficient(), 1.0 - std::exp(-2300.0 / (300.0 * 48000.0 / 1024.0)), 1e-6);
    EXPECT_FLOAT_EQ(nr.GetTransition(), Value(*shell, Shell::kTransition));
    EXPECT_NEAR(nr.GetTransition(), 10.0f, 0.4f) << "the nearest logarithmic step";
}

TEST_F(NoiseReductionShellTest, SettingsRoundTripAndRefusedRecordsChangeNothing) {
    auto source = Start(2);
    Set(*source, Shell::kThreshold, -42.0f);
    Set(*source, Shell::kReduce, -12.0f);
    Set(*source, Shell::kNoiseType, -0.6f);
    Set(*source, Shell::kFrequencySmoothing, 350.0f);
    Set(*source, Shell::kTimeSmoothing, 120.0f);
    Set(*source, Shell::kTransition, 3.0f);
    const std::vector<unsigned char> record = Export(*source);
    EXPECT_EQ(record.size(), 24u + 4u * Shell::kParameterCount);

    auto copy = Start(2);
    ASSERT_TRUE(copy->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    for (long index = 1; index < Shell::kParameterCount; ++index)
        EXPECT_EQ(Value(*copy, index), Value(*source, index)) << index;
    RunBlock(*copy, 2);
    EXPECT_NEAR(copy->GetNoiseReduction()->GetFloorGain(), std::pow(10.0, -12.0 / 20.0), 1e-6);

    // Cut short, or made for another plug-in: refused, defaults kept.
    auto fresh = Start(2);
    EXPECT_FALSE(fresh->ImportSetting(record.data(), static_cast<long>(record.size()) - 4, 0));
    std::vector<unsigned char> other = record;
    other[20] ^= 0x01;  // a byte of the plug-in ID
    EXPECT_FALSE(fresh->ImportSetting(other.data(), static_cast<long>(other.size()), 0));
    EXPECT_FLOAT_EQ(Value(*fresh, Shell::kThreshold), -60.0f);
    EXPECT_FLOAT_EQ(Value(*fresh, Shell::kReduce), -100.0f);
}

// The noise reduction shows nothing through the exchange: every request,
// in range or not, answers nothing.
TEST_F(NoiseReductionShellTest, TheExchangeAnswersNoRequest) {
    auto shell = Start(2);
    RunBlock(*shell, 2);
    for (long id : {-1L, 0L, 1L, 6L, 7L, 11L, 1000L})
        for (long index : {-1L, 0L, 1L, 2L, 1L << 20}) {
            EXPECT_EQ(shell->GetExchangeData(id, 4, index, 2, false), nullptr) << id << ", " << index;
            EXPECT_EQ(shell->GetExchangeFloat(id, index, 2), 0.0f);
            EXPECT_EQ(shell->GetExchangeLong(id, index, 0), 0);
        }
}

// A host offering different input and output counts is refused.
class MonoToStereoNoiseReduction : public Shell {
public:
    TConfigurationTable GetConfigurations() override { return kConfigurationSetB; }
};

TEST_F(NoiseReductionShellTest, DifferentInputAndOutputCountsAreRefused) {
    MonoToStereoNoiseReduction shell;
    shell.SetSampleRate(kRate);
    shell.SetHost(&host);
    ASSERT_TRUE(shell.SelectConfiguration(shell.FindConfiguration(1, 2)));
    EXPECT_EQ(shell.Init(), Shell::kDifferentChannelCounts);
    EXPECT_FALSE(shell.IsInitialised());
    EXPECT_EQ(shell.GetNoiseReduction(), nullptr);
}

}  // namespace
