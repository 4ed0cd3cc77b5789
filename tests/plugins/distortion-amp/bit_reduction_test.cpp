// Krumblar: the clip, wrap and fold stage against the repeated-subtraction
// definitions, the quantiser and the sample-and-hold against a reference
// written here, the mix, parameter clamping, the display curve, hostile
// input, and the shell as the host drives it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugins/distortion-amp/bit_reduction_dsp.h"
#include "plugins/distortion-amp/bit_reduction_shell.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "tests/plugin-framework/test_host.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The definitions, literally: subtract (or add) until back inside.
double WrapByLoop(double x, double c) {
    while (x > c) x -= c;
    while (x < -c) x += c;
    return x;
}

double FoldByLoop(double x, double c) {
    while (x > c) {
        x -= 2 * c;
        if (x <= 0) x = -x;
    }
    while (x < -c) {
        x += 2 * c;
        if (x >= 0) x = -x;
    }
    return x;
}

double Clip(double x, double c) { return std::max(-c, std::min(c, x)); }

// Levels 1/q apart from -1 up, halves rounded up.
double Quantise(double x, double q) { return std::floor(q * (x + 1) + 0.5) / q - 1; }

double FromDb(double db) { return std::pow(10.0, db / 20.0); }

std::vector<float> RunDsp(CBitReductionDSP& dsp, std::vector<float> samples, long channel = 0) {
    dsp.ProcessChannel(samples.data(), samples.data(), static_cast<long>(samples.size()), channel);
    return samples;
}

// Through the block entry, which flushes denormals as the host's calls do.
std::vector<float> RunBlock(CBitReductionDSP& dsp, std::vector<float> samples) {
    float* io[] = {samples.data()};
    TBufferList list{0, static_cast<int32_t>(samples.size()), io, io};
    dsp.ProcessBlock(list);
    return samples;
}

std::vector<float> Ramp(int n, float from, float to) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i) x[i] = from + (to - from) * float(i) / float(n - 1);
    return x;
}

TEST(BitReductionDspTest, WrapAndFoldGiveTheLoopsResults) {
    struct Case {
        float x, c, wrapped, folded;
    };
    const Case named[] = {{1.5f, 1.0f, 0.5f, 0.5f},   {-1.5f, 1.0f, -0.5f, -0.5f}, {2.0f, 1.0f, 1.0f, 0.0f},
                          {1.2f, 1.0f, 0.2f, 0.8f},   {2.5f, 1.0f, 0.5f, 0.5f},    {-1.2f, 1.0f, -0.2f, -0.8f},
                          {0.7f, 1.0f, 0.7f, 0.7f},   {-1.0f, 1.0f, -1.0f, -1.0f}, {0.9f, 0.5f, 0.4f, 0.1f}};
    for (const Case& k : named) {
        EXPECT_NEAR(CBitReductionDSP::Wrap(k.x, k.c), k.wrapped, 1e-6) << k.x << " at " << k.c;
        EXPECT_NEAR(CBitReductionDSP::Fold(k.x, k.c), k.folded, 1e-6) << k.x << " at " << k.c;
    }
    for (float c : {1.0f, 0.5f, float(FromDb(-10))})
        for (float x = -25.0f; x <= 25.0f; x += 0.0371f) {
            ASSERT_NEAR(CBitReductionDSP::Wrap(x, c), WrapByLoop(x, c), 1e-5) << x << " at " << c;
            ASSERT_NEAR(CBitReductionDSP::Fold(x, c), FoldByLoop(x, c), 1e-5) << x << " at " << c;
        }
}

TEST(BitReductionDspTest, WrapAndFoldEndForValuesTheLoopsNeverLeave) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float x : {inf, -inf, 3e38f, -3e38f, 1e20f, 16777217.0f}) {
        const float wrapped = CBitReductionDSP::Wrap(x, 1.0f), folded = CBitReductionDSP::Fold(x, 0.5f);
        EXPECT_TRUE(wrapped >= -1.0f && wrapped <= 1.0f) << x << " -> " << wrapped;
        EXPECT_TRUE(folded >= -0.5f && folded <= 0.5f) << x << " -> " << folded;
    }
}

TEST(BitReductionDspTest, DefaultsDriveClipAndQuantiseToTwelveBits) {
    CBitReductionDSP dsp(1, 0);
    EXPECT_EQ(dsp.GetProcessingMode(), 3);
    EXPECT_EQ(dsp.GetQuantiserScale(), 2048.0f);
    const auto in = Ramp(4001, -1.0f, 1.0f);
    const auto out = RunDsp(dsp, in);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(out[i], Quantise(Clip(FromDb(6) * in[i], 1.0), 2048), 1e-6) << in[i];
}

TEST(BitReductionDspTest, FullResolutionAtTheFullRateOnlyDrivesAndClips) {
    struct Case {
        float mode;
        long processing;
        double (*stage)(double, double);
    };
    for (const Case& k : {Case{1, 0, Clip}, Case{2, 1, WrapByLoop}, Case{3, 2, FoldByLoop}}) {
        CBitReductionDSP dsp(1, 0);
        ASSERT_EQ(dsp.SetParameters(12.0f, -6.0f, k.mode, 24.0f, 1.0f, 1.0f), 0);
        EXPECT_EQ(dsp.GetProcessingMode(), k.processing);
        const auto in = Ramp(999, -1.0f, 1.0f);
        const auto out = RunDsp(dsp, in);
        const double c = double(float(FromDb(-6)));
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_NEAR(out[i], k.stage(double(float(FromDb(12)) * in[i]), c), 2e-6) << "mode " << k.mode << " x " << in[i];
    }
    // Full resolution with a reduced rate, or fewer bits at the full rate, keep the quantiser.
    CBitReductionDSP dsp(1, 0);
    dsp.SetParameters(0.0f, 0.0f, 2.0f, 24.0f, 2.0f, 1.0f);
    EXPECT_EQ(dsp.GetProcessingMode(), 4);
    dsp.SetParameters(0.0f, 0.0f, 3.0f, 23.0f, 1.0f, 1.0f);
    EXPECT_EQ(dsp.GetProcessingMode(), 5);
}

TEST(BitReductionDspTest, GroupsHoldTheQuantisedMeanAcrossBlocks) {
    for (const int factor : {4, 3}) {
        CBitReductionDSP dsp(2, 0);
        ASSERT_EQ(dsp.SetParameters(0.0f, 0.0f, 1.0f, 6.0f, float(factor), 1.0f), 0);
        std::vector<float> in(200);
        for (size_t i = 0; i < in.size(); ++i) in[i] = float(0.9 * std::sin(0.05 * double(i)));
        // Blocks of odd lengths, so that groups straddle the block edges.
        std::vector<float> out(in);
        size_t at = 0;
        for (size_t length : {3u, 5u, 1u, 7u, 64u, 120u}) {
            dsp.ProcessChannel(out.data() + at, out.data() + at, long(length), 1);
            at += length;
        }
        ASSERT_EQ(at, in.size());
        double held = 0, sum = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            sum += in[i];
            if ((i + 1) % factor == 0) {
                held = Quantise(sum / factor, 32);
                sum = 0;
            }
            ASSERT_NEAR(out[i], held, 1e-6) << "factor " << factor << " sample " << i;
        }
    }
}

TEST(BitReductionDspTest, MixBlendsWetAndDryFromTheNextBlock) {
    CBitReductionDSP dsp(1, 0);
    dsp.SetParameters(6.0f, 0.0f, 1.0f, 4.0f, 1.0f, 1.0f);
    const auto in = Ramp(700, -0.9f, 0.9f);
    RunDsp(dsp, in);
    dsp.SetParameters(6.0f, 0.0f, 1.0f, 4.0f, 1.0f, 0.5f);
    const auto out = RunDsp(dsp, in);
    for (size_t i = 0; i < in.size(); ++i) {
        const double wet = Quantise(Clip(FromDb(6) * in[i], 1.0), 8);
        ASSERT_NEAR(out[i], 0.5 * wet + 0.5 * in[i], 1e-6) << i;
    }
}

TEST(BitReductionDspTest, OutOfRangeParametersAreClampedAndReported) {
    struct Case {
        float drive, clip, mode, bits, factor, mix;
        long code;
        double driveGain, clipLevel, scale;
        int32_t factorOut;
        double mixOut;
        long processing;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {6, 0, 1, 12, 1, 1, 0, FromDb(6), 1, 2048, 1, 1, 3},
        {120, 5, 4, 30, 150, 2, 1005, FromDb(100), 1, 8388608, 100, 1, 5},
        {-3, -60, 0, 0, 0.5f, -1, 1005, 1, FromDb(-50), 1, 1, 0, 3},
        {10, -6, 2.7f, 7.9f, 3.9f, 0.25f, 0, FromDb(10), FromDb(-6), 64, 3, 0.25, 4},
        {nan, nan, nan, nan, nan, nan, 1005, 1, FromDb(-50), 1, 1, 0, 3},
    };
    for (const Case& k : cases) {
        CBitReductionDSP dsp(1, 0);
        EXPECT_EQ(dsp.SetParameters(k.drive, k.clip, k.mode, k.bits, k.factor, k.mix), k.code) << k.drive;
        EXPECT_NEAR(dsp.GetDriveGain(), k.driveGain, 1e-5 * k.driveGain);
        EXPECT_NEAR(dsp.GetClipLevel(), k.clipLevel, 1e-6);
        EXPECT_EQ(dsp.GetQuantiserScale(), float(k.scale));
        EXPECT_EQ(dsp.GetFactor(), k.factorOut);
        EXPECT_EQ(dsp.GetMix(), float(k.mixOut));
        EXPECT_EQ(dsp.GetProcessingMode(), k.processing);
    }
}

TEST(BitReductionDspTest, NewParametersRestartTheGroups) {
    CBitReductionDSP dsp(1, 0);
    dsp.SetParameters(0.0f, 0.0f, 1.0f, 8.0f, 4.0f, 1.0f);
    RunDsp(dsp, std::vector<float>(6, 0.5f));  // two samples into a group
    dsp.SetParameters(0.0f, 0.0f, 1.0f, 8.0f, 4.0f, 1.0f);
    const auto out = RunDsp(dsp, std::vector<float>(4, 0.5f));
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_NEAR(out[3], Quantise(0.5, 128), 1e-7);
}

TEST(BitReductionDspTest, CurveIsTheScaledSinePeriodThroughTheWetPath) {
    CBitReductionDSP dsp(1, 0);
    // The curve is the wet path alone: the mix does not show in it.
    dsp.SetParameters(10.0f, -3.0f, 3.0f, 5.0f, 1.0f, 0.3f);
    std::vector<int32_t> values(141, 12345);
    ASSERT_EQ(dsp.GetCurve(values.data(), 141), 0);
    const double c = double(float(FromDb(-3)));
    for (int i = 0; i < 141; ++i) {
        if (i < 3 || i > 137) {
            EXPECT_EQ(values[i], 0) << i;
            continue;
        }
        const double s = double(float(std::sin((i - 3) * 2 * kPi / 134)));
        const double wet = Quantise(FoldByLoop(double(float(FromDb(10))) * s, c), 16);
        EXPECT_EQ(values[i], std::trunc(-55 * wet + 0.5)) << i;
    }
    // A short array is filled only as far as it reaches.
    std::vector<int32_t> shortValues(40, 7);
    ASSERT_EQ(dsp.GetCurve(shortValues.data(), 30), 0);
    EXPECT_TRUE(std::all_of(shortValues.begin() + 30, shortValues.end(), [](int32_t v) { return v == 7; }));
    EXPECT_EQ(shortValues[29], values[29]);
    EXPECT_EQ(dsp.GetCurve(nullptr, 141), 1);
}

TEST(BitReductionDspTest, CurveLeavesTheRunningGroupsAlone) {
    CBitReductionDSP drawn(1, 0), twin(1, 0);
    for (CBitReductionDSP* dsp : {&drawn, &twin}) dsp->SetParameters(0.0f, 0.0f, 1.0f, 8.0f, 4.0f, 0.5f);
    const auto in = Ramp(10, 0.1f, 0.7f);
    RunDsp(drawn, in);
    RunDsp(twin, in);  // two samples into the third group
    std::vector<int32_t> values(141);
    ASSERT_EQ(drawn.GetCurve(values.data(), 141), 0);
    EXPECT_EQ(drawn.GetMix(), 0.5f);
    EXPECT_EQ(RunDsp(drawn, in), RunDsp(twin, in));
}

TEST(BitReductionDspTest, HostileInputStaysFiniteAndSilenceStaysClean) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<float> input = {nan, inf, -inf, 3e38f, -3e38f, 1e-40f, -1e-42f, 0.0f};
    for (int i = 0; i < 2048; ++i) input.push_back((i / 16) % 2 ? 1.0f : -1.0f);
    input.resize(input.size() + 4096, 0.0f);
    for (float mode : {1.0f, 2.0f, 3.0f})
        for (float bits : {1.0f, 12.0f, 24.0f})
            for (float mix : {1.0f, 0.4f}) {
                CBitReductionDSP dsp(1, 0);
                dsp.SetParameters(100.0f, -50.0f, mode, bits, 7.0f, mix);
                const auto out = RunBlock(dsp, input);
                for (size_t i = 0; i < out.size(); ++i) {
                    const float y = out[i];
                    ASSERT_TRUE(std::isfinite(y)) << mode << " " << bits;
                    // The wet path stays within the clip level; the dry share
                    // passes finite input as it is and the rest as silence.
                    const double dry = std::isfinite(input[i]) ? std::fabs(double(input[i])) : 0.0;
                    ASSERT_LE(std::fabs(y), mix + (1 - mix) * dry * 1.0001) << i;
                    ASSERT_TRUE(y == 0.0f || std::fabs(y) >= std::numeric_limits<float>::min());
                }
            }
}

// ---- The shell ----

class BitReductionShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's own rows: the family registers all of its plug-ins at once.
        CPlugTab::ReplaceRows({});
        ASSERT_TRUE(RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }
    std::unique_ptr<CPlugInShell> Start(long channels, bool hostFlag = false) {
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(CBitReductionShell::kPlugInId));
        if (!shell) return shell;
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host);
        shell->SetHostFlag(hostFlag);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }
    static std::vector<unsigned char> Export(CPlugInShell& shell) {
        std::vector<unsigned char> record(static_cast<size_t>(shell.ExportSetting(nullptr)));
        shell.ExportSetting(record.data());
        return record;
    }
    static std::string Name(CPlugInShell& shell, long index) {
        char text[64] = {};
        shell.GetParameterName(index, text, sizeof text);
        return text;
    }
    CTestHost host;
};

TEST_F(BitReductionShellTest, IdentityControllersAndDefaults) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Krumblar");
    EXPECT_STREQ(shell->GetCategory(), "Distortion");
    EXPECT_EQ(shell->GetPlugInID(), 163);
    EXPECT_EQ(shell->GetPerformance(), 1.0f);
    ASSERT_EQ(shell->GetControllerCount(), 7);
    struct Row {
        const char* name;
        long steps;
        float low, high, value;
    };
    const Row rows[] = {{"Drive", 100, 0, 50, 6},     {"Clip Level", 50, -10, 0, 0}, {"Clip Mode", 2, 1, 3, 1},
                        {"Resolution", 23, 1, 24, 12}, {"Downsampling", 39, 1, 40, 1}, {"Mix", 100, 0, 100, 100}};
    for (long i = 1; i <= 6; ++i) {
        const Row& row = rows[i - 1];
        EXPECT_EQ(Name(*shell, i), row.name);
        EXPECT_EQ(shell->GetParameterMaxStep(i), row.steps) << i;
        float low = -1, high = -1, value = -1;
        shell->ParameterStepToValue(i, 0, &low);
        shell->ParameterStepToValue(i, row.steps, &high);
        shell->GetParameter(i, &value);
        EXPECT_NEAR(low, row.low, 1e-4) << i;
        EXPECT_NEAR(high, row.high, 1e-4) << i;
        EXPECT_NEAR(value, row.value, 1e-4) << i;
    }
    // The mix follows a square law: the middle step is a quarter.
    float middle = 0;
    shell->ParameterStepToValue(CBitReductionShell::kMix, 50, &middle);
    EXPECT_NEAR(middle, 25.0f, 1e-3);
    auto* bits = static_cast<CBitReductionShell*>(shell.get())->GetBitReduction();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits->GetProcessingMode(), 3);
    EXPECT_EQ(bits->GetQuantiserScale(), 2048.0f);
    EXPECT_GE(shell->FindConfiguration(1, 1), 0);
    EXPECT_LT(shell->FindConfiguration(1, 2), 0);
}

TEST_F(BitReductionShellTest, HostFlagLeavesResolutionAndRateReductionAtNeutralOthers) {
    auto shell = Start(2, true);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(Name(*shell, CBitReductionShell::kDownsampling), "Sample Rate Reduction");
    // The hidden controllers are fixed: the host cannot move them.
    EXPECT_FALSE(shell->SetParameter(CBitReductionShell::kDrive, 30.0f));
    EXPECT_TRUE(shell->SetParameter(CBitReductionShell::kResolution, 8.0f));
    shell->Reset();
    auto* bits = static_cast<CBitReductionShell*>(shell.get())->GetBitReduction();
    EXPECT_EQ(bits->GetDriveGain(), 1.0f);
    EXPECT_EQ(bits->GetClipLevel(), 1.0f);
    EXPECT_EQ(bits->GetProcessingMode(), 3);
    EXPECT_EQ(bits->GetMix(), 1.0f);
    EXPECT_EQ(bits->GetQuantiserScale(), 128.0f);
}

TEST_F(BitReductionShellTest, ShellOutputEqualsTheDspOffline) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(CBitReductionShell::kDrive, 12.0f);
    shell->SetParameter(CBitReductionShell::kClipMode, 3.0f);
    shell->SetParameter(CBitReductionShell::kResolution, 6.0f);
    shell->SetParameter(CBitReductionShell::kDownsampling, 5.0f);
    shell->SetParameter(CBitReductionShell::kMix, 64.0f);
    std::vector<float> left(1500), right(1500);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = 0.8f * std::sin(0.03f * float(i));
        right[i] = 0.5f * std::cos(0.011f * float(i));
    }
    std::vector<float> outL(left.size()), outR(left.size());
    float* ins[] = {left.data(), right.data()};
    float* outs[] = {outL.data(), outR.data()};
    TBufferList list{0, static_cast<int32_t>(left.size()), ins, outs};
    shell->Process(list);
    CBitReductionDSP offline(1, 0);
    offline.SetParameters(12.0f, 0.0f, 3.0f, 6.0f, 5.0f, 0.64f);
    EXPECT_EQ(outL, RunDsp(offline, left));
    offline.Reset();
    EXPECT_EQ(outR, RunDsp(offline, right));
}

TEST_F(BitReductionShellTest, SettingRoundTripAndBadSettingsRefused) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(CBitReductionShell::kDrive, 20.0f);
    shell->SetParameter(CBitReductionShell::kClipMode, 2.0f);
    shell->SetParameter(CBitReductionShell::kResolution, 4.0f);
    shell->SetParameter(CBitReductionShell::kDownsampling, 9.0f);
    const auto setting = Export(*shell);
    auto other = Start(1);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    float drive = 0;
    other->GetParameter(CBitReductionShell::kDrive, &drive);
    EXPECT_EQ(drive, 6.0f);
    std::vector<unsigned char> foreign(setting);
    foreign[0] ^= 0xFF;
    EXPECT_FALSE(other->ImportSetting(foreign.data(), static_cast<long>(foreign.size()), 0));
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    EXPECT_EQ(Export(*other), setting);
    other->Reset();
    auto* bits = static_cast<CBitReductionShell*>(other.get())->GetBitReduction();
    EXPECT_EQ(bits->GetFactor(), 9);
    EXPECT_EQ(bits->GetProcessingMode(), 4);
}

// A shell offering a configuration with more outputs than inputs, which
// Krumblar refuses: the failed instance must stay inert.
class UnequalBitReductionShell : public CBitReductionShell {
public:
    TConfigurationTable GetConfigurations() override {
        static const TChannelConfiguration kMonoToStereo{1, 1, {1}, 1, {2}};
        static const TChannelConfiguration* const kTable[] = {&kMonoToStereo, nullptr};
        return kTable;
    }
};

TEST_F(BitReductionShellTest, UnequalChannelsRefusedAndTheShellStaysInert) {
    UnequalBitReductionShell shell;
    shell.SetSampleRate(44100.0f);
    shell.SetHost(&host);
    ASSERT_TRUE(shell.SelectConfiguration(shell.FindConfiguration(1, 2)));
    EXPECT_EQ(shell.Init(), -1002);
    EXPECT_EQ(shell.GetBitReduction(), nullptr);
    std::vector<float> in(64, 0.5f), outL(64, 0.25f), outR(64, 0.25f);
    float* ins[] = {in.data()};
    float* outs[] = {outL.data(), outR.data()};
    TBufferList list{0, 64, ins, outs};
    shell.Process(list);
    shell.Reset();
    shell.AllParametersChanged(0);
    EXPECT_EQ(shell.ProcessBuffers(list), 0);
    shell.ResetDSP();
    EXPECT_EQ(outL[0], 0.25f);
}

}  // namespace
