// The gate core on DC steps: attack ramp, hold, release against
// TimeConstant, hysteresis, ducking, look-ahead and key filters; then the
// Blokkan shell as the host drives it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "dsp/time_constant.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/dynamics/gate_dsp.h"
#include "plugins/dynamics/noise_gate_shell.h"
#include "plugins/dynamics/simple_gate_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

constexpr float kRate = 44100.0f;

struct TGateCase {
    float threshold = -40, hysteresis = -6, reduction = -100, attack = 0, hold = 0, release = 50;
    float highCut = 20000, lowCut = 20, lookahead = 0, monitor = 0;
};

long Apply(CGateDSP& gate, const TGateCase& c) {
    return gate.SetParameters(c.threshold, c.hysteresis, c.reduction, c.attack, c.hold, c.release, c.highCut,
                              c.lowCut, c.lookahead, c.monitor, kRate);
}

// Runs a mono signal through in blocks of 300 (not a power of two, so ramps
// and holds cross block edges).
std::vector<float> RunGate(CGateDSP& gate, std::vector<float> in) {
    std::vector<float> out(in.size(), 0.0f);
    for (size_t at = 0; at < in.size(); at += 300) {
        const long n = static_cast<long>(std::min<size_t>(300, in.size() - at));
        float* ins[] = {in.data() + at};
        float* outs[] = {out.data() + at};
        TBufferList list{0, static_cast<int32_t>(n), ins, outs};
        gate.ProcessBlock(list);
    }
    return out;
}

std::vector<float> Steps(std::initializer_list<std::pair<size_t, float>> parts) {
    std::vector<float> v;
    for (auto [count, level] : parts) v.insert(v.end(), count, level);
    return v;
}

// The follower's definition: rises at once, falls by 0.2 % of the distance.
std::vector<float> Envelope(const std::vector<float>& in) {
    std::vector<float> e(in.size());
    float env = 0.0f;
    for (size_t j = 0; j < in.size(); ++j) {
        const float level = std::fabs(in[j]);
        env = level > env ? level : env + (level - env + 1e-10f) * 0.002f;
        e[j] = env;
    }
    return e;
}

TEST(GateDsp, ZeroAttackOpensOnTheFirstSampleAboveTheThreshold) {
    CGateDSP gate(kRate, 0, 1);
    ASSERT_EQ(Apply(gate, {}), 0);
    const auto out = RunGate(gate, Steps({{1000, 0.002f}, {500, 0.5f}}));
    EXPECT_NEAR(out[999], 0.002f * 1e-5f, 1e-10f) << "closed at -100 dB";
    EXPECT_EQ(out[1000], 0.5f);
}

TEST(GateDsp, AttackIsALinearRampOfWholeSamples) {
    CGateDSP gate(kRate, 0, 1);
    TGateCase c;
    c.attack = 10.0f;
    ASSERT_EQ(Apply(gate, c), 0);
    const auto out = RunGate(gate, Steps({{700, 0.0f}, {1000, 0.5f}}));
    const long samples = static_cast<long>(kRate * 0.001 * 10.0) + 1;  // 442
    const double closed = 1e-5, step = (1.0 - closed) / samples;
    for (long k : {0L, 100L, 220L, samples - 2})
        EXPECT_NEAR(out[700 + k], 0.5 * (1.0 - (samples - 1 - k) * step), 1e-5) << k;
    EXPECT_EQ(out[700 + samples - 1], 0.5f);
    EXPECT_EQ(out[700 + samples + 100], 0.5f);
}

TEST(GateDsp, HysteresisHoldAndReleaseFollowTheirDefinitions) {
    const float quiet = 0.002f;  // below both thresholds
    const std::vector<float> in = Steps({{500, 0.5f}, {6000, quiet}});
    const auto envelope = Envelope(in);
    // Closes on the first sample at or below the close threshold, -6 dB
    // under the open one, not the open threshold itself.
    const float closeThreshold = static_cast<float>(0.01 * std::pow(10.0, -6.0 / 20.0));
    size_t below = 500;
    while (envelope[below] > closeThreshold) ++below;
    size_t belowOpen = 500;
    while (envelope[belowOpen] > 0.01f) ++belowOpen;
    ASSERT_GT(below, belowOpen + 100);

    for (float holdMs : {0.0f, 20.0f}) {
        CGateDSP gate(kRate, 0, 1);
        TGateCase c;
        c.hold = holdMs;
        c.release = 30.0f;
        ASSERT_EQ(Apply(gate, c), 0);
        const auto out = RunGate(gate, in);
        const size_t hold = static_cast<size_t>(kRate * holdMs * 0.001f);
        const size_t closing = below + hold;
        EXPECT_EQ(out[closing - 1], quiet) << holdMs;
        const double coefficient = TimeConstant(30.0f, kRate), closed = 1e-5;
        for (size_t m : {0u, 10u, 500u, 2000u}) {
            const double gain = closed + (1.0 - closed) * std::pow(1.0 - coefficient, m + 1.0);
            EXPECT_NEAR(out[closing + m] / quiet, gain, 1e-4 * gain + 1e-6) << holdMs << " at " << m;
        }
    }
}

TEST(GateDsp, LevelsJustEitherSideOfTheThreshold) {
    for (float level : {0.0099f, 0.0101f}) {
        CGateDSP gate(kRate, 0, 1);
        ASSERT_EQ(Apply(gate, {}), 0);
        const auto out = RunGate(gate, Steps({{600, level}}));
        EXPECT_EQ(out.back() == level, level > 0.01f) << level;
    }
}

TEST(GateDsp, PositiveReductionDucksWhileOpen) {
    CGateDSP gate(kRate, 0, 1);
    TGateCase c;
    c.reduction = 20.0f;
    ASSERT_EQ(Apply(gate, c), 0);
    gate.Reset();
    const auto out = RunGate(gate, Steps({{400, 0.002f}, {400, 0.5f}}));
    EXPECT_EQ(out[399], 0.002f) << "closed passes at unity";
    EXPECT_NEAR(out[400], 0.05f, 1e-7f) << "open is 20 dB down";
}

TEST(GateDsp, LookaheadDelaysTheAudioButNotTheKey) {
    CGateDSP gate(kRate, 0, 1);
    TGateCase c;
    c.attack = 10.0f;
    c.lookahead = 5.0f;
    ASSERT_EQ(Apply(gate, c), 0);
    const long delay = static_cast<long>(kRate * 5.0f * 0.001f);  // 220
    EXPECT_EQ(gate.GetDelaySamples(), delay);
    EXPECT_EQ(gate.GetTail(), 2 * delay);
    const auto out = RunGate(gate, Steps({{1000, 0.0f}, {2000, 0.5f}}));
    EXPECT_EQ(out[1000 + delay - 1], 0.0f);
    // The ramp of 442 samples began when the step reached the key, 220
    // samples before the step leaves the delay.
    const double step = (1.0 - 1e-5) / 442.0;
    EXPECT_NEAR(out[1000 + delay], 0.5 * (1.0 - (441 - delay) * step), 1e-5);
    EXPECT_EQ(out[1000 + 441], 0.5f);
}

TEST(GateDsp, OutOfRangeValuesAreClampedAndReported) {
    CGateDSP gate(kRate, 0, 1);
    TGateCase c;
    c.release = 8000.0f;
    EXPECT_EQ(Apply(gate, c), CGateDSP::kClampedStatus);
    c = {};
    c.lookahead = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Apply(gate, c), CGateDSP::kClampedStatus);
    EXPECT_EQ(gate.GetDelaySamples(), 0);
    c = {};
    c.lookahead = 5000.0f;
    EXPECT_EQ(Apply(gate, c), CGateDSP::kClampedStatus);
    EXPECT_LT(gate.GetDelaySamples(), 65536);
}

TEST(GateDsp, MonitorSendsTheKeyAndFiltersAtTheEdgesStayOff) {
    CGateDSP gate(kRate, 0, 1);
    TGateCase c;
    c.monitor = 1.0f;
    ASSERT_EQ(Apply(gate, c), 0);
    const std::vector<float> in = Steps({{200, 0.3f}, {200, -0.7f}});
    EXPECT_EQ(RunGate(gate, in), in) << "20 Hz and 20 kHz switch the key filters off";
}

TEST(GateDsp, KeyFiltersNearNyquistAndHostileInputStayFinite) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> in(3000);
    for (size_t j = 0; j < in.size(); ++j) {
        const float pattern[] = {nan, inf, -inf, 1e30f, 1e-40f, 1.0f, -1.0f, 0.0f};
        in[j] = pattern[j % 8];
    }
    for (float monitor : {0.0f, 1.0f}) {
        CGateDSP gate(kRate, 0, 1);
        TGateCase c;
        c.highCut = 19999.0f;  // above 0.49 fs at the clamped rate below
        c.lowCut = 19000.0f;
        c.monitor = monitor;
        gate.SetParameters(c.threshold, c.hysteresis, c.reduction, 0, 0, 0, c.highCut, c.lowCut, 20, monitor,
                           11000.0f);
        for (float y : RunGate(gate, in)) ASSERT_TRUE(std::isfinite(y)) << monitor;
    }
}

class SimpleGateShellTest : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CSimpleGateShell> Start(long channels) { return StartShell<CSimpleGateShell>(channels); }

    template <typename Shell>
    std::unique_ptr<Shell> StartShell(long channels, float rate = kRate) {
        CPlugTab::ReplaceRows({{nullptr, 154, 0}, {nullptr, 199, 0}, {nullptr, 193, 0}, {nullptr, 194, 0},
                               {nullptr, 254, 0}, {nullptr, CSimpleGateShell::kPlugInId, 0}, {nullptr, 179, 0}, {nullptr, 157, 0}, {nullptr, 156, 0}, {nullptr, 176, 0}, {nullptr, 160, 0}});
        EXPECT_TRUE(RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<Shell> shell(dynamic_cast<Shell*>(CPlugTab::CreateByID(Shell::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(rate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    // Mono: the main input, then the side chain (null: not connected).
    static std::vector<float> Run(CPlugInShell& shell, std::vector<float> in, std::vector<float>* key) {
        std::vector<float> out(in.size(), 0.0f);
        for (size_t at = 0; at < in.size(); at += 512) {
            const long n = static_cast<long>(std::min<size_t>(512, in.size() - at));
            float* ins[] = {in.data() + at, key ? key->data() + at : nullptr};
            float* outs[] = {out.data() + at};
            TBufferList list{0, static_cast<int32_t>(n), ins, outs};
            shell.Process(list);
        }
        return out;
    }

    CTestHost host;
};

TEST_F(SimpleGateShellTest, SideChainKeysTheGateAndLookaheadIsLatencyNotTail) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(CSimpleGateShell::kAttack, 0.0f);
    std::vector<float> key = Steps({{1000, 0.0f}, {1000, 0.5f}});
    const auto out = Run(*shell, std::vector<float>(2000, 0.01f), &key);  // main below -20 dB
    EXPECT_NEAR(out[999], 0.01f * 1e-5f, 1e-10f);
    EXPECT_EQ(out[1000], 0.01f);

    shell->SetParameter(CSimpleGateShell::kLookahead, 20.0f);
    Run(*shell, std::vector<float>(64, 0.0f), nullptr);
    EXPECT_EQ(shell->GetLatency(), 882);
    EXPECT_EQ(shell->GetTailLength(), 1764);
}

TEST_F(SimpleGateShellTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(CSimpleGateShell::kThreshold, -50.0f);
    shell->SetParameter(CSimpleGateShell::kRelease, 300.0f);
    shell->SetParameter(CSimpleGateShell::kLookahead, 10.0f);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());
    auto other = Start(2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    float threshold = 0.0f;
    other->GetParameter(CSimpleGateShell::kThreshold, &threshold);
    EXPECT_EQ(threshold, -20.0f) << "a refused setting changes nothing";
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    for (long i = CSimpleGateShell::kThreshold; i < CSimpleGateShell::kParameterCount; ++i) {
        float a = 0.0f, b = 1.0f;
        shell->GetParameter(i, &a);
        other->GetParameter(i, &b);
        EXPECT_EQ(a, b) << i;
    }
}

using NoiseGateShellTest = SimpleGateShellTest;
using N = CThresholdGateShell::Parameter;

TEST_F(NoiseGateShellTest, FreshInstanceDefaultsAndLatencyAtTheHostRate) {
    auto shell = StartShell<CThresholdGateShell>(1, 48000.0f);
    ASSERT_NE(shell, nullptr);
    const float expected[] = {0, -20, -3, -100, 1, 0, 3, 20000, 20, 0, 0, 1};
    for (long i = N::kThreshold; i < N::kParameterCount; ++i) {
        float value = -1.0f;
        shell->GetParameter(i, &value);
        EXPECT_NEAR(value, expected[i], 1e-3f * std::fabs(expected[i]) + 1e-4f) << i;
    }
    EXPECT_EQ(shell->GetLatency(), 0);
    shell->SetParameter(N::kLookahead, 10.0f);
    Run(*shell, std::vector<float>(64, 0.0f), nullptr);
    EXPECT_EQ(shell->GetLatency(), 480);
}

TEST_F(NoiseGateShellTest, ReleaseBeyondTheCoreRangeActsAsItsMaximum) {
    auto shell = StartShell<CThresholdGateShell>(1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(N::kAttack, 0.0f);
    shell->SetParameter(N::kRelease, 8000.0f);
    float release = 0.0f;
    shell->GetParameter(N::kRelease, &release);
    ASSERT_GT(release, 5000.0f);
    CGateDSP reference(kRate, 0, 1);  // an unconnected side chain keys as none
    TGateCase c;
    c.threshold = -20.0f;
    c.hysteresis = -3.0f;
    c.release = 5000.0f;
    EXPECT_EQ(Apply(reference, c), 0);
    const std::vector<float> in = Steps({{3000, 0.5f}, {20000, 0.05f}});
    EXPECT_EQ(Run(*shell, in, nullptr), RunGate(reference, in));
}

TEST_F(NoiseGateShellTest, LampShowsTheOpenGateOnlyWhileBlocksArrive) {
    auto shell = StartShell<CThresholdGateShell>(1);
    ASSERT_NE(shell, nullptr);
    float lamp = 0.0f;
    Run(*shell, std::vector<float>(512, 0.001f), nullptr);
    shell->UpdateActivityLamp();
    shell->GetParameter(N::kActivity, &lamp);
    EXPECT_EQ(lamp, CThresholdGateShell::kLampIdle);
    Run(*shell, std::vector<float>(512, 0.5f), nullptr);
    shell->UpdateActivityLamp();
    shell->GetParameter(N::kActivity, &lamp);
    EXPECT_EQ(lamp, CThresholdGateShell::kLampOpen);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    shell->UpdateActivityLamp();
    shell->GetParameter(N::kActivity, &lamp);
    EXPECT_EQ(lamp, CThresholdGateShell::kLampIdle) << "not processed for half a second";
}

TEST_F(NoiseGateShellTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = StartShell<CThresholdGateShell>(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(N::kReduction, 12.0f);
    shell->SetParameter(N::kKeyHighCut, 5000.0f);
    shell->SetParameter(N::kRelease, 250.0f);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());
    auto other = StartShell<CThresholdGateShell>(2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    float reduction = 0.0f;
    other->GetParameter(N::kReduction, &reduction);
    EXPECT_EQ(reduction, -100.0f) << "a refused setting changes nothing";
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    for (long i = N::kThreshold; i < N::kActivity; ++i) {
        float a = 0.0f, b = 1.0f;
        shell->GetParameter(i, &a);
        other->GetParameter(i, &b);
        EXPECT_EQ(a, b) << i;
    }
}

}  // namespace
