// The Contorel transient shaper: a pure delay at zero gains, attack boost
// and cut against the follower definitions, latency and tail, clamping,
// hostile input and settings round trips.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "dsp/time_constant.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/dynamics/transient_shaper_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using P = CTransientShaperShell::Parameter;
constexpr float kRate = 44100.0f;
constexpr float kOffset = 0.000001f;  // added to every input sample against denormals

std::vector<float> Noise(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v) x = uniform(random);
    return v;
}

class TransientShaperTest : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CTransientShaperShell> Start(long channels) {
        CPlugTab::ReplaceRows({{nullptr, 154, 0}, {nullptr, 199, 0}, {nullptr, 193, 0}, {nullptr, 194, 0},
                               {nullptr, 254, 0}, {nullptr, 180, 0}, {nullptr, 179, 0},
                               {nullptr, CTransientShaperShell::kPlugInId, 0}, {nullptr, 156, 0}, {nullptr, 176, 0},
                               {nullptr, 160, 0}});
        EXPECT_TRUE(RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<CTransientShaperShell> shell(
            dynamic_cast<CTransientShaperShell*>(CPlugTab::CreateByID(CTransientShaperShell::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(kRate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    static std::vector<std::vector<float>> Run(CPlugInShell& shell, std::vector<std::vector<float>> ins) {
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

    CTestHost host;
};

TEST_F(TransientShaperTest, ZeroGainsDelayTheInputByTheLatency) {
    struct Case { long channels; float lookaheadMs; };
    for (const Case c : {Case{1, 0.0f}, Case{1, 1.0f}, Case{2, 1.0f}, Case{2, 100.0f}}) {
        auto shell = Start(c.channels);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kLookahead, c.lookaheadMs);
        shell->SetParameter(P::kThreshold, -40.0f);
        std::vector<std::vector<float>> ins;
        for (long ch = 0; ch < c.channels; ++ch) ins.push_back(Noise(12000, 10 + ch));
        const auto outs = Run(*shell, ins);
        const long delay = static_cast<long>(0.001f * kRate * c.lookaheadMs);
        EXPECT_EQ(shell->GetLatency(), delay);
        EXPECT_EQ(shell->GetTailLength(), 2 * delay) << "the tail is reported apart from the latency";
        for (long ch = 0; ch < c.channels; ++ch) {
            for (long j = 0; j < delay; ++j) ASSERT_EQ(outs[ch][j], 0.0f);
            for (size_t j = delay; j < ins[ch].size(); ++j)
                ASSERT_NEAR(outs[ch][j], ins[ch][j - delay] + kOffset, 1e-6f) << c.lookaheadMs << " at " << j;
        }
    }
}

TEST_F(TransientShaperTest, AttackGainBoostsOrCutsAStepThenSettlesToUnity) {
    const float level = 0.5f;
    for (float attackGain : {100.0f, -100.0f, 50.0f}) {
        auto shell = Start(1);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kLookahead, 0.0f);  // no delay, no gain smoothing
        shell->SetParameter(P::kAttackTime, 20.0f);
        shell->SetParameter(P::kAttackGain, attackGain);
        std::vector<float> in(300, 0.0f);
        in.resize(40000, level);
        const auto out = Run(*shell, {in})[0];
        // First sample of the step: the follower jumps to the level, the
        // attack envelope moves one step from the silent level towards it.
        const double x = level + kOffset, a = std::fabs(attackGain) * 0.00999;
        const double envelope = kOffset + (x - kOffset) * TimeConstant(20.0f, kRate);
        const double m = a * envelope + (1 - a) * x;
        const double gain = attackGain > 0 ? x / m : m / x;
        EXPECT_NEAR(out[300], x * gain, 1e-4 * x * gain) << attackGain;
        EXPECT_NEAR(out.back(), x, 1e-5) << attackGain;
    }
}

TEST_F(TransientShaperTest, ReleaseGainStretchesOrShortensTheDecay) {
    // After a loud burst the follower falls; a positive release gain holds
    // the output above the plain decay, a negative one pushes it below.
    std::vector<float> in(2000, 0.8f);
    in.resize(6000, 0.01f);
    std::vector<float> outAt;
    for (float releaseGain : {-100.0f, 0.0f, 100.0f}) {
        auto shell = Start(1);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kLookahead, 0.0f);
        shell->SetParameter(P::kReleaseGain, releaseGain);
        outAt.push_back(Run(*shell, {in})[0][2400]);
    }
    EXPECT_LT(outAt[0], outAt[1]);
    EXPECT_NEAR(outAt[1], 0.01f + kOffset, 1e-6f);
    EXPECT_GT(outAt[2], outAt[1]);
}

TEST_F(TransientShaperTest, OutOfRangeValuesAreClampedAndReported) {
    CTransientShaperDSP shaper(kRate, 1);
    EXPECT_EQ(shaper.GetLineLength(), 16384);
    EXPECT_EQ(shaper.SetParameters(20, 200, 0, 0, -100, 100, 0, kRate), 0);
    EXPECT_EQ(shaper.GetDelaySamples(), 4410);
    EXPECT_EQ(shaper.GetTail(), 8820);
    EXPECT_EQ(shaper.SetParameters(500, 200, 0, 0, -100, 0, 0, kRate), CTransientShaperDSP::kClampedStatus);
    EXPECT_EQ(shaper.SetParameters(20, 200, 0, 0, 6, 0, 0, kRate), CTransientShaperDSP::kClampedStatus);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(shaper.SetParameters(20, 200, nan, 0, -100, 0, 0, kRate), CTransientShaperDSP::kClampedStatus);
    // A rate far above the construction rate cannot push the delay past the line.
    shaper.SetParameters(20, 200, 0, 0, -100, 100, 0, 200000.0f);
    EXPECT_LT(shaper.GetDelaySamples(), shaper.GetLineLength());
}

TEST_F(TransientShaperTest, HostileInputAndExtremeSettingsStayFinite) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> left(4096), right(4096);
    for (size_t j = 0; j < left.size(); ++j) {
        const float pattern[] = {nan, inf, -inf, 1e30f, 1e-40f, 1.0f, -1.0f, 0.0f};
        left[j] = pattern[j % 8];
        right[j] = (j / 64) % 2 ? 1.0f : -1.0f;
    }
    for (float gain : {-100.0f, 100.0f}) {
        auto shell = Start(2);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kAttackGain, gain);
        shell->SetParameter(P::kReleaseGain, gain);
        shell->SetParameter(P::kThreshold, 0.0f);
        shell->SetParameter(P::kOutLevel, 20.0f);
        shell->SetParameter(P::kAttackTime, 200.0f);
        for (const auto& out : Run(*shell, {left, right}))
            for (float y : out) ASSERT_TRUE(std::isfinite(y)) << gain;
    }
}

TEST_F(TransientShaperTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kAttackGain, 60.0f);
    shell->SetParameter(P::kReleaseTime, 500.0f);
    shell->SetParameter(P::kLookahead, 10.0f);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());
    auto other = Start(2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    float attackGain = 1.0f;
    other->GetParameter(P::kAttackGain, &attackGain);
    EXPECT_EQ(attackGain, 0.0f) << "a refused setting changes nothing";
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    const std::vector<float> left = Noise(2048, 3), right = Noise(2048, 4);
    EXPECT_EQ(Run(*other, {left, right}), Run(*shell, {left, right}));
    EXPECT_EQ(other->GetLatency(), 441);
}

}  // namespace
