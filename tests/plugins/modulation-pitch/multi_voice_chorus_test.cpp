// Plurvo (multi-voice chorus): voice gains and phases, wet and dry gains,
// the impulse through the read smoother, surround dry routing, the cost
// that follows the voice count, hostile input and settings.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plugins/modulation-pitch/multi_voice_chorus_shell.h"
#include "tests/plugins/modulation-pitch/modulation_shell_fixture.h"

namespace {

using P = CMultiVoiceChorusShell::Parameter;
using V = CMultiVoiceChorusDSP::Values;

Signals RunDSP(CMultiVoiceChorusDSP& dsp, Signals ins, long outputs, size_t block = 256) {
    Signals outs(outputs, Signal(ins[0].size(), 0.0f));
    for (size_t at = 0; at < ins[0].size(); at += block) {
        const long n = static_cast<long>(std::min(block, ins[0].size() - at));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data() + at);
        for (auto& v : outs) out.push_back(v.data() + at);
        TBufferList list{0, static_cast<int32_t>(n), in.data(), out.data()};
        dsp.ProcessBlock(list);
    }
    return outs;
}

TEST(MultiVoiceChorusDSPTest, ThreeVoicesSpreadOverStereoAndOverOnePeriod) {
    CMultiVoiceChorusDSP dsp(44100.0f, 1, 2, 0, nullptr);
    struct Case { float spread; float gains[3][2]; };
    // K = (i / (n - 1) - 0.5) (S + 1) + 0.5 to the left, 1 - K to the right.
    const Case cases[] = {{0.0f, {{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}}},
                          {100.0f, {{-0.5f, 1.5f}, {0.5f, 0.5f}, {1.5f, -0.5f}}}};
    for (const Case& c : cases) {
        V v;
        v.voices = 3.0f;
        v.spread = c.spread;
        v.phase = 100.0f;
        ASSERT_EQ(dsp.SetParameters(v), 0);
        for (long i = 0; i < 3; ++i)
            for (long j = 0; j < 2; ++j) EXPECT_FLOAT_EQ(dsp.GetVoiceGain(i, j), c.gains[i][j]) << i << j;
        // One LFO period spans 2 a1: one third, two thirds and none of it.
        const float period = 2.0f * dsp.GetLfo1Amplitude();
        EXPECT_NEAR(dsp.GetLfo1Offset(0) / period, 1.0f / 3.0f, 1e-6f);
        EXPECT_NEAR(dsp.GetLfo1Offset(1) / period, 2.0f / 3.0f, 1e-6f);
        EXPECT_EQ(dsp.GetLfo1Offset(2), 0.0f);
    }
    V one;
    one.voices = 1.0f;
    dsp.SetParameters(one);
    EXPECT_EQ(dsp.GetVoiceGain(0, 0), 0.5f) << "a single voice sits in the middle";
    EXPECT_EQ(dsp.GetVoiceGain(0, 1), 0.5f);
    V four;
    four.voices = 4.0f;
    four.mix = 50.0f;
    dsp.SetParameters(four);
    EXPECT_FLOAT_EQ(dsp.GetWetGain(), 0.25f);  // 0.5 / sqrt(4)
    EXPECT_FLOAT_EQ(dsp.GetDryGain(), 0.5f);
    V fast;
    fast.rate1 = 15.0f;
    EXPECT_EQ(dsp.SetParameters(fast), CMultiVoiceChorusDSP::kClampedStatus) << "the LFOs stop at 10 Hz";
}

TEST(MultiVoiceChorusDSPTest, ImpulseWithoutModulationFollowsTheReadSmoother) {
    CMultiVoiceChorusDSP dsp(44100.0f, 1, 2, 0, nullptr);
    V v;
    v.voices = 3.0f;
    v.spread = 0.0f;
    v.intensity1 = v.intensity2 = 0.0f;
    v.mix = 50.0f;
    dsp.SetParameters(v);
    dsp.Reset();
    Signal impulse(64, 0.0f);
    impulse[0] = 1.0f;
    const Signals outs = RunDSP(dsp, {impulse}, 2);
    // Delay 0 reads the frame before; at fraction 0 the smoother spreads it
    // over 0.5 u^2, 1 - u^2, 0.5 u^2 with u = -0.5. The voices' left gains
    // add to 0 + 0.5 + 1, their right gains to 1 + 0.5 + 0.
    const double u = -0.5, edge = 0.5 * u * u, middle = 1.0 - u * u;
    const double wet = 0.5 / std::sqrt(3.0), dry = 0.5;
    for (long t = 0; t < 64; ++t) {
        const double smoothed = t == 1 || t == 3 ? edge : t == 2 ? middle : 0.0;
        const double expected = (t == 0 ? dry : 0.0) + wet * 1.5 * smoothed;
        EXPECT_NEAR(outs[0][t], expected, 1e-6) << t;
        EXPECT_NEAR(outs[1][t], expected, 1e-6) << t;
    }
}

TEST(MultiVoiceChorusDSPTest, StereoIntoSurroundRoutesTheDrySignalByAngle) {
    const float angles[6] = {-30, 30, 0, 1000, -110, 110};
    CMultiVoiceChorusDSP dsp(44100.0f, 2, 6, 512, angles);
    V v;
    v.mix = 0.0f;
    dsp.SetParameters(v);
    dsp.Reset();
    const Signals outs = RunDSP(dsp, {Signal(600, 0.8f), Signal(600, 0.2f)}, 6);
    const float expected[6] = {0.8f, 0.2f, 0.5f, 0.0f, 0.8f, 0.2f};
    for (long c = 0; c < 6; ++c) EXPECT_NEAR(outs[c].back(), expected[c], 1e-6f) << c;
    EXPECT_THROW(CMultiVoiceChorusDSP(44100.0f, 1, 3, 0, nullptr), std::bad_alloc);
    EXPECT_THROW(CMultiVoiceChorusDSP(44100.0f, 3, 3, 0, angles), std::bad_alloc);
}

TEST(MultiVoiceChorusDSPTest, HostileInputStaysFiniteAndSilenceSilent) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Signal hostile(30000);
    for (size_t t = 0; t < hostile.size(); ++t) hostile[t] = (t / 25) % 2 ? 1.0f : -1.0f;
    for (size_t t = 0; t < hostile.size(); t += 13) hostile[t] = t % 2 ? nan : inf;
    CMultiVoiceChorusDSP dsp(44100.0f, 2, 2, 0, nullptr);
    V v;
    v.voices = 8.0f;
    v.intensity1 = v.intensity2 = v.randomIntensity = 100.0f;
    v.randomRate = 10.0f;
    v.rate1 = v.rate2 = 10.0f;
    v.effectVolume = 20.0f;
    v.spread = 200.0f;
    dsp.SetParameters(v);
    dsp.Reset();
    for (const Signal& out : RunDSP(dsp, {hostile, hostile}, 2, 9000))
        for (float y : out) ASSERT_TRUE(std::isfinite(y));
    dsp.Reset();
    for (const Signal& out : RunDSP(dsp, {Signal(20000, 0.0f), Signal(20000, 0.0f)}, 2))
        for (float y : out) ASSERT_LT(std::fabs(y), 1e-6f);
}

class MultiVoiceChorusShellTest : public ModulationShellTest {};

TEST_F(MultiVoiceChorusShellTest, CostFollowsTheVoiceCount) {
    struct Seen { float cost = 0; unsigned long reason = 0; int calls = 0; } seen;
    auto shell = Start<CMultiVoiceChorusShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetPerformance(), 3.0f);
    shell->SetPerformanceCallback([](void* d, float cost, unsigned long reason) -> long {
        auto* s = static_cast<Seen*>(d);
        s->cost = cost, s->reason = reason, ++s->calls;
        return 0;
    }, &seen);
    struct Case { float voices; int calls; float cost; };
    // Each new voice count is reported, with trunc((n + 2) / 4) + 2.
    for (const Case c : {Case{6.0f, 1, 4.0f}, Case{4.0f, 2, 3.0f}, Case{1.0f, 3, 2.0f}}) {
        shell->SetParameter(P::kVoices, c.voices);
        shell->FlushParameterChanges();
        EXPECT_EQ(seen.calls, c.calls) << c.voices;
        EXPECT_EQ(seen.cost, c.cost) << c.voices;
        EXPECT_EQ(seen.reason, 8u);
    }
    shell->SetParameter(P::kMix, 70.0f);
    shell->FlushParameterChanges();
    EXPECT_EQ(seen.calls, 3) << "an unchanged voice count reports nothing";
}

TEST_F(MultiVoiceChorusShellTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = Start<CMultiVoiceChorusShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    const std::vector<std::pair<long, float>> changed = {{P::kMix, 70.0f},     {P::kVoices, 6.0f},
                                                         {P::kIntensity1, 40.0f}, {P::kRandomIntensity, 30.0f},
                                                         {P::kPhase, -50.0f},  {P::kSpread, 150.0f}};
    for (auto [index, value] : changed) ASSERT_TRUE(shell->SetParameter(index, value));
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());
    CTestHost otherHost;
    auto other = Start<CMultiVoiceChorusShell>(otherHost, 2, 2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 1, 0));
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    for (auto [index, value] : changed) {
        float got = 0.0f;
        other->GetParameter(index, &got);
        EXPECT_NEAR(got, value, 1e-4f) << index;
    }
    Signal tone(6000);
    for (size_t t = 0; t < tone.size(); ++t) tone[t] = static_cast<float>(std::sin(0.09 * t) * 0.5);
    shell->ResetDSP();
    other->ResetDSP();
    EXPECT_EQ(Run(*other, {tone, tone}, 2), Run(*shell, {tone, tone}, 2));
}

}  // namespace
