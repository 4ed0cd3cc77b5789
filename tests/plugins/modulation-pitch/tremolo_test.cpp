// Pulvin (tremolo and auto-pan): depth and rate on DC, the auto-pan's
// complementary channels, the off switch for rates of 0 and below, surround
// routing, hostile input, and settings (a tempo-synced rate loads as 5 Hz).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/modulation-pitch/tremolo_shell.h"
#include "tests/plugins/modulation-pitch/modulation_shell_fixture.h"

namespace {

using P = CTremoloShell::Parameter;
using V = CTremoloDSP::Values;

Signals RunDSP(CTremoloDSP& dsp, Signals ins, long outputs, size_t block = 333) {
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

V Settings(float depth, float rate, float symmetry, float smoothing, float phase) {
    V v;
    v.depth = depth, v.rate = rate, v.symmetry = symmetry, v.smoothing = smoothing, v.stereoPhase = phase;
    return v;
}

TEST(TremoloDSPTest, DepthSetsHowFarDcDipsAndRateHowOften) {
    struct Case { float depth; float rate; };
    for (const Case c : {Case{100.0f, 2.0f}, Case{50.0f, 2.0f}, Case{100.0f, 5.0f}}) {
        CTremoloDSP dsp(44100.0f, 1, 1, 0, nullptr);
        ASSERT_EQ(dsp.SetParameters(Settings(c.depth, c.rate, 50.0f, 0.0f, 180.0f)), 0);
        dsp.Reset();
        const Signal out = RunDSP(dsp, {Signal(4 * 44100, 1.0f)}, 1)[0];
        const auto [lo, hi] = std::minmax_element(out.begin() + 44100, out.end());
        // Half a period at full reduction is long against the 25 Hz smoother.
        EXPECT_NEAR(*lo, 1.0f - c.depth / 100.0f, 0.01f) << c.depth << " " << c.rate;
        EXPECT_NEAR(*hi, 1.0f, 0.01f) << c.depth << " " << c.rate;
        int dips = 0;
        const float middle = 1.0f - c.depth / 200.0f;
        for (size_t t = 44101; t < out.size(); ++t) dips += out[t - 1] >= middle && out[t] < middle;
        EXPECT_NEAR(dips, 3.0f * c.rate, 1.0f) << "one dip per period over 3 s";
    }
}

TEST(TremoloDSPTest, AutoPanReducesOneChannelExactlyWhileTheOtherIsNot) {
    CTremoloDSP dsp(44100.0f, 1, 2, 0, nullptr);
    dsp.SetParameters(Settings(100.0f, 3.0f, 30.0f, 0.0f, 180.0f));
    EXPECT_FLOAT_EQ(dsp.GetThreshold(1), 0.7f);
    EXPECT_FLOAT_EQ(dsp.GetPhaseOffset(1), 0.7f);
    dsp.Reset();
    const Signals outs = RunDSP(dsp, {Signal(2 * 44100, 1.0f)}, 2);
    // The two reductions add up to the depth at every moment: the sum of
    // the gains stays at 2 - 1 once the smoother has settled.
    for (size_t t = 4410; t < outs[0].size(); ++t) ASSERT_NEAR(outs[0][t] + outs[1][t], 1.0f, 5e-3f) << t;
    float lo = 1.0f;
    for (float y : outs[1]) lo = std::min(lo, y);
    EXPECT_LT(lo, 0.02f) << "the second channel dips as deep as the first";

    struct Case { float phase; float offset; };
    for (const Case c : {Case{-90.0f, 0.75f}, Case{90.0f, 0.25f}, Case{0.0f, 0.0f}}) {
        dsp.SetParameters(Settings(100.0f, 3.0f, 30.0f, 0.0f, c.phase));
        EXPECT_FLOAT_EQ(dsp.GetPhaseOffset(1), c.offset) << c.phase;
        EXPECT_FLOAT_EQ(dsp.GetThreshold(1), 0.3f) << c.phase;
    }
}

TEST(TremoloDSPTest, RatesOfZeroAndBelowSwitchTheModulationOff) {
    Signal tone(10000);
    for (size_t t = 0; t < tone.size(); ++t) tone[t] = static_cast<float>(std::sin(0.05 * t));
    for (float rate : {0.0f, -3.0f, -35.0f}) {
        CTremoloDSP dsp(44100.0f, 1, 1, 0, nullptr);
        dsp.SetParameters(Settings(100.0f, rate, 50.0f, 20.0f, 180.0f));
        dsp.Reset();
        EXPECT_EQ(RunDSP(dsp, {tone}, 1)[0], tone) << rate;
    }
}

TEST(TremoloDSPTest, StereoIntoSurroundFeedsTheCentreTheMeanAndSilencesTheLfe) {
    const float angles[6] = {-30, 30, 0, 1000, -110, 110};
    CTremoloDSP dsp(44100.0f, 2, 6, 512, angles);
    dsp.SetParameters(Settings(0.0f, 5.0f, 50.0f, 20.0f, 180.0f));
    dsp.Reset();
    const Signals outs = RunDSP(dsp, {Signal(1000, 1.0f), Signal(1000, 0.0f)}, 6);
    const float expected[6] = {1.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f};
    for (long c = 0; c < 6; ++c) EXPECT_EQ(outs[c].back(), expected[c]) << c;
    // Circular offsets: 0.5 + (angle / 360) x (phase / 180); the LFE 0.5.
    dsp.SetParameters(Settings(100.0f, 5.0f, 50.0f, 20.0f, 90.0f));
    for (long c = 0; c < 6; ++c) {
        const float angle = angles[c] > 360.0f ? 0.0f : angles[c];
        EXPECT_NEAR(dsp.GetPhaseOffset(c), 0.5f + angle / 360.0f * 0.5f, 1e-6f) << c;
    }
}

TEST(TremoloDSPTest, HostileInputAndSettingsStayFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Signal hostile(20000, 1.0f);
    for (size_t t = 0; t < hostile.size(); t += 7) hostile[t] = t % 2 ? nan : -inf;
    CTremoloDSP dsp(44100.0f, 2, 2, 0, nullptr);
    V v = Settings(nan, 1e9f, -4.0f, inf, -1e9f);
    EXPECT_EQ(dsp.SetParameters(v), CTremoloDSP::kClampedStatus);
    dsp.Reset();
    for (const Signal& out : RunDSP(dsp, {hostile, hostile}, 2, 9000))
        for (float y : out) ASSERT_TRUE(std::isfinite(y));
}

class TremoloShellTest : public ModulationShellTest {};

TEST_F(TremoloShellTest, DefaultsAndTheOffsetLeavesTheSoundAlone) {
    auto shell = Start<CTremoloShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Pulvin");
    EXPECT_EQ(shell->GetPerformance(), 1.0f);
    const float defaults[] = {0, 100, 5, 50, 20, 180, 0, 0, 0};
    for (long i = 1; i < P::kParameterCount; ++i) {
        float v = -1;
        shell->GetParameter(i, &v);
        EXPECT_NEAR(v, defaults[i], 0.02f) << i;
    }
    EXPECT_EQ(shell->GetTailLength(), CTremoloDSP::kReportedTail);
    EXPECT_EQ(shell->GetLatency(), 0);
    const Signals plain = Run(*shell, {Signal(8000, 1.0f), Signal(8000, 1.0f)}, 2);
    CTestHost other;
    auto moved = Start<CTremoloShell>(other, 2, 2);
    moved->SetParameter(P::kOffset, 90.0f);
    EXPECT_EQ(Run(*moved, {Signal(8000, 1.0f), Signal(8000, 1.0f)}, 2), plain);
}

TEST_F(TremoloShellTest, SettingsRoundTripAndASyncedRateLoadsAsFiveHertz) {
    auto shell = Start<CTremoloShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    const std::vector<std::pair<long, float>> changed = {
        {P::kDepth, 60.0f}, {P::kSymmetry, 30.0f}, {P::kSmoothing, 70.0f}, {P::kStereoPhase, -90.0f}};
    for (auto [index, value] : changed) ASSERT_TRUE(shell->SetParameter(index, value));
    shell->SetParameterStep(P::kRate, shell->GetParameterMaxStep(P::kRate), kReasonUser);
    float fastest = 0.0f;
    shell->GetParameter(P::kRate, &fastest);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());

    CTestHost otherHost;
    auto other = Start<CTremoloShell>(otherHost, 2, 2);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 1, 0));
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    for (auto [index, value] : changed) {
        float got = 0.0f;
        other->GetParameter(index, &got);
        EXPECT_EQ(got, value) << index;
    }
    float rate = 0.0f;
    other->GetParameter(P::kRate, &rate);
    EXPECT_NEAR(rate, 20.0f, 1e-3f);
    EXPECT_EQ(fastest, rate);

    // A rate slot holding a note-value code (negative) or 0.
    for (float synced : {-14.0f, 0.0f}) {
        std::vector<unsigned char> edited = setting;
        std::memcpy(edited.data() + 24 + 4 * P::kRate, &synced, sizeof synced);
        ASSERT_TRUE(other->ImportSetting(edited.data(), static_cast<long>(edited.size()), 0));
        other->GetParameter(P::kRate, &rate);
        EXPECT_NEAR(rate, 5.0f, 0.02f) << synced;
    }
}

}  // namespace
