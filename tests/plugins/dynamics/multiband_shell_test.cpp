// The Brenzara multiband compressor shell: defaults at unity with the
// reported latency, solo and band switches as the core receives them,
// ordered crossovers, linked thresholds, the threshold steps, settings,
// curve changes while playing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugin-framework/controller.h"
#include "plugins/dynamics/multiband_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using S = CMultibandCompressorShell;
constexpr float kRate = 44100.0f;

std::vector<float> Noise(size_t n, float amplitude, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    std::vector<float> v(n);
    for (float& x : v) x = uniform(random);
    return v;
}

class MultibandShellTest : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<S> Start(long channels) {
        CPlugTab::ReplaceRows({{nullptr, 154, 0}, {nullptr, 199, 0}, {nullptr, 193, 0}, {nullptr, S::kPlugInId, 0}, {nullptr, 254, 0}, {nullptr, 180, 0}, {nullptr, 179, 0}, {nullptr, 157, 0}, {nullptr, 156, 0}, {nullptr, 176, 0}, {nullptr, 160, 0}});
        EXPECT_TRUE(RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<S> shell(dynamic_cast<S*>(CPlugTab::CreateByID(S::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(kRate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    static std::vector<std::vector<float>> Process(CPlugInShell& shell, std::vector<std::vector<float>> ins) {
        std::vector<std::vector<float>> outs(ins.size(), std::vector<float>(ins[0].size(), 0.0f));
        for (size_t at = 0; at < ins[0].size(); at += 512) {
            const long n = static_cast<long>(std::min<size_t>(512, ins[0].size() - at));
            std::vector<float*> in, out;
            for (auto& v : ins) in.push_back(v.data() + at);
            for (auto& v : outs) out.push_back(v.data() + at);
            TBufferList list{0, static_cast<int32_t>(n), in.data(), out.data()};
            shell.Process(list);
        }
        return outs;
    }

    static float Value(S& shell, long index) {
        float v = 0.0f;
        shell.GetParameter(index, &v);
        return v;
    }

    CTestHost host;
};

TEST_F(MultibandShellTest, DefaultsPassTheSignalAtUnityDelayedByTheReportedLatency) {
    for (float lookahead : {5.0f, 10.0f, 0.0f}) {
        auto shell = Start(2);
        ASSERT_NE(shell, nullptr);
        EXPECT_STREQ(shell->GetLongName(), "Brenzara");
        EXPECT_EQ(shell->GetControllerCount(), S::kParameterCount);
        EXPECT_EQ(shell->GetPerformance(), 4.0f);
        shell->SetParameter(S::kLookahead, lookahead);
        shell->Reset();
        const long latency = shell->GetLatency();
        EXPECT_EQ(latency, shell->GetDelaySamples());
        EXPECT_NEAR(latency, lookahead * 0.001 * kRate, 0.5 + 1e-3);
        // The band gains fade in after a reset; a second later they are 1.
        const auto left = Noise(88200, 0.5f, 1), right = Noise(88200, 0.5f, 2);
        const auto outs = Process(*shell, {left, right});
        for (size_t n = 44100; n + latency < left.size(); ++n) {
            ASSERT_NEAR(outs[0][n + latency], left[n], 1e-4) << lookahead << " " << n;
            ASSERT_NEAR(outs[1][n + latency], right[n], 1e-4) << lookahead << " " << n;
        }
    }
}

TEST_F(MultibandShellTest, SoloAndBandSwitchesReachTheCoreAsModesAndCrossovers) {
    const float kMuted = S::kMutedBand;
    struct Case {
        std::vector<std::pair<long, float>> changes;
        float modes[4];
        float crossovers[3];
    };
    const long x01 = S::BandController(3, S::kCrossover);
    const Case cases[] = {
        {{}, {2, 2, 2, 2}, {10000, 1000, 100}},
        // Solo of user band 3 (core band 1): the others muted, crossovers kept.
        {{{S::kFirstSolo + 1, 1}}, {kMuted, 2, kMuted, kMuted}, {10000, 1000, 100}},
        // A bypassed band passes at unity; a bypassed solo band too.
        {{{S::kFirstBypass + 2, 1}}, {2, 2, 1, 2}, {10000, 1000, 100}},
        {{{S::kFirstSolo + 2, 1}, {S::kFirstBypass + 2, 1}}, {kMuted, kMuted, 1, kMuted}, {10000, 1000, 100}},
        // User band 4 off: band 3 reaches the top by itself.
        {{{S::BandController(0, S::kMonitorBand), 0}}, {0, 2, 2, 2}, {10000, 1000, 100}},
        // User band 1 off: band 2's lower edge moves to crossover 0/1.
        {{{S::BandController(3, S::kMonitorBand), 0}}, {2, 2, 2, 0}, {10000, 1000, 50}},
        // User bands 2 and 1 off: band 3 takes crossover 0/1.
        {{{S::BandController(2, S::kMonitorBand), 0}, {S::BandController(3, S::kMonitorBand), 0}},
         {2, 2, 0, 0},
         {10000, 50, 100}},
        // A soloed band with a switched-off neighbour still takes its range.
        {{{S::kFirstSolo + 0, 1}, {S::BandController(1, S::kMonitorBand), 0}}, {2, 0, kMuted, kMuted},
         {1000, 1000, 100}},
    };
    for (const Case& c : cases) {
        auto shell = Start(1);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(x01, 50.0f);
        for (auto [index, value] : c.changes) shell->SetParameter(index, value);
        Process(*shell, {std::vector<float>(64, 0.0f)});
        for (long k = 0; k < 4; ++k) EXPECT_EQ(shell->GetAppliedBand(k).mode, c.modes[k]) << k;
        for (long k = 0; k < 3; ++k)
            EXPECT_NEAR(shell->GetAppliedBand(k).crossover, c.crossovers[k], c.crossovers[k] * 0.03) << k;
    }
}

TEST_F(MultibandShellTest, CrossoversStayOrderedExceptTheLowestOne) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    const long x34 = S::BandController(0, S::kCrossover), x23 = S::BandController(1, S::kCrossover);
    const long x12 = S::BandController(2, S::kCrossover), x01 = S::BandController(3, S::kCrossover);
    shell->SetParameter(x23, 15000.0f);  // drags 3/4 up
    EXPECT_EQ(Value(*shell, x34), Value(*shell, x23));
    EXPECT_GT(Value(*shell, x34), 14000.0f);
    shell->SetParameter(x34, 300.0f);  // drags 2/3 down, and 1/2 stays below it
    EXPECT_EQ(Value(*shell, x23), Value(*shell, x34));
    EXPECT_LE(Value(*shell, x12), Value(*shell, x23));
    shell->SetParameter(x12, 20.0f);  // drags 0/1 down
    EXPECT_EQ(Value(*shell, x01), Value(*shell, x12));
    shell->SetParameter(x01, 5000.0f);  // moves nothing, and is not corrected
    EXPECT_EQ(Value(*shell, x12), 20.0f);
    EXPECT_GT(Value(*shell, x01), 4000.0f);
}

TEST_F(MultibandShellTest, ThresholdsMoveInTheirStepsAndStayLinked) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    const long expander = S::BandController(2, S::kExpanderThreshold);
    const long compressor = S::BandController(2, S::kCompressorThreshold);
    EXPECT_EQ(shell->GetParameterMaxStep(expander), 160);
    // 1 dB a step below -40 dB, 0.5 dB up to -10 dB, 0.25 dB above.
    struct Point {
        long step;
        float dB;
    };
    CCTRLController* table = shell->GetController(compressor);
    for (const Point p : {Point{0, -60}, Point{20, -40}, Point{30, -35}, Point{50, -25}, Point{80, -10},
                          Point{90, -7.5f}, Point{130, 2.5f}, Point{160, 10}}) {
        float value = 0.0f;
        ASSERT_TRUE(table->StepToValue(p.step, &value));
        EXPECT_FLOAT_EQ(value, p.dB) << p.step;
    }
    for (long step = 0; step <= 160; ++step) {
        float value = 0.0f;
        long back = -1;
        table->StepToValue(step, &value);
        ASSERT_TRUE(table->ValueToStep(value, &back));
        EXPECT_EQ(back, step);
    }
    float beyond = 0.0f;
    EXPECT_FALSE(table->StepToValue(161, &beyond));
    // Raising the expander threshold over the compressor's drags it along;
    // lowering the compressor's under the expander's drags that down.
    EXPECT_EQ(Value(*shell, compressor), -20.0f);
    shell->SetParameter(expander, 0.0f);
    EXPECT_EQ(Value(*shell, compressor), 0.0f);
    shell->SetParameter(compressor, -55.0f);
    EXPECT_EQ(Value(*shell, expander), -55.0f);
}

TEST_F(MultibandShellTest, AutoGainOnSendsZeroToTheCore) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(Value(*shell, S::kAutoGain), 0.0f);  // "On"
    EXPECT_EQ(shell->GetAppliedAutoGain(), 0.0f);
    char text[32] = {};
    shell->GetParameterStepText(S::kAutoGain, text, sizeof text, shell->GetParameterStep(S::kAutoGain));
    EXPECT_STREQ(text, "On");
    shell->SetParameter(S::kAutoGain, 1.0f);
    Process(*shell, {std::vector<float>(64, 0.0f)});
    EXPECT_EQ(shell->GetAppliedAutoGain(), 1.0f);
    EXPECT_EQ(shell->GetProgramCount(), 1);
    EXPECT_EQ(shell->GetProgram(), 0);
}

TEST_F(MultibandShellTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(S::kLookahead, 12.0f);
    shell->SetParameter(S::BandController(1, S::kCompressorRatio), 4.0f);
    shell->SetParameter(S::BandController(2, S::kCompressorThreshold), -32.5f);
    shell->SetParameter(S::kFirstSolo + 3, 1.0f);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());
    auto other = Start(2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    EXPECT_EQ(Value(*other, S::kLookahead), 5.0f);  // a refused setting changes nothing
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    Process(*other, {std::vector<float>(64, 0.0f), std::vector<float>(64, 0.0f)});
    for (long i = 1; i < S::kParameterCount; ++i) EXPECT_EQ(Value(*other, i), Value(*shell, i)) << i;
    EXPECT_EQ(other->GetLatency(), std::lround(0.012 * kRate));
    EXPECT_EQ(other->GetAppliedBand(3).mode, 2.0f);
    EXPECT_EQ(other->GetAppliedBand(0).mode, S::kMutedBand);
}

}  // namespace

namespace {

// A record builds the gain tables once, after its last value: the shell
// then sounds exactly as one whose values were set one by one.
TEST_F(MultibandShellTest, ARecordSoundsAsItsValuesSetOneByOne) {
    auto read = Start(1);
    auto set = Start(1);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(set, nullptr);
    const std::vector<std::pair<long, float>> changes = {
        {S::BandController(0, S::kMakeUp), 6.0f}, {S::BandController(1, S::kCompressorRatio), 4.0f},
        {S::BandController(2, S::kCompressorThreshold), -30.0f}, {S::BandController(3, S::kReduction), 20.0f}};
    std::vector<unsigned char> record(read->ExportSetting(nullptr));
    read->ExportSetting(record.data());
    for (const auto& [index, value] : changes) {
        ASSERT_TRUE(set->SetParameter(index, value));
        std::memcpy(record.data() + 24 + 4 * index, &value, sizeof value);
    }
    set->FlushParameterChanges();
    ASSERT_TRUE(read->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    for (long i = 1; i < S::kParameterCount; ++i) EXPECT_EQ(Value(*read, i), Value(*set, i)) << i;
    const auto in = Noise(22050, 0.5f, 5);
    EXPECT_EQ(Process(*read, {in}), Process(*set, {in}));
}

// A curve setting changed while playing (no reset in between) reaches the
// sound: the curves are built when the controller changes, not at a reset.
TEST_F(MultibandShellTest, CurveChangeWhilePlayingReachesTheSound) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    const auto in = Noise(44100, 0.25f, 3);
    Process(*shell, {in});
    for (long k = 0; k < 4; ++k) shell->SetParameter(S::BandController(k, S::kMakeUp), 6.0f);
    const auto out = Process(*shell, {in})[0];
    const long latency = shell->GetLatency();
    // Unit curves lifted by the make-up: every band at +6 dB.
    const double gain = std::pow(10.0, 6.0 / 20.0);
    for (size_t n = 22050; n + latency < in.size(); ++n)
        ASSERT_NEAR(out[n + latency], gain * in[n], 1e-3) << n;
}

}  // namespace
