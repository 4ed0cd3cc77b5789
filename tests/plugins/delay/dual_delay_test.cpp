// The Duplenne stereo delay: its DSP's taps, routing, feedback scaling, mono
// fold-down and crossfade, and its shell's beat sync, tempo freeze and
// feedback phase.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "plugins/delay/dual_delay_dsp.h"
#include "plugins/delay/dual_delay_shell.h"
#include "tests/plugins/delay/delay_test_support.h"

namespace {

using namespace delay_test;
using P = CDualDelayShell::Parameter;
constexpr double kPi = 3.14159265359;

// The one-pole coefficient 1 / (cot(pi f / rate) + 1); cut-offs stop at
// 0.45 of the sample rate.
double OnePole(double hz, double rate) {
    hz = std::min(hz, 0.45 * rate);
    return 1.0 / (1.0 / std::tan(kPi * hz / rate) + 1.0);
}

struct Settings {
    float leftMix = 100.0f, rightMix = 100.0f, leftDelay = 120.0f, rightDelay = 125.0f;
    float leftFeedback = 0.0f, rightFeedback = 0.0f, crossLR = 0.0f, crossRL = 0.0f;
    float highCut = 20000.0f, lowCut = 20.0f, sync = 0.0f, leftInput = 1.0f, rightInput = 2.0f;
};

long Apply(CDualDelayDSP& dsp, const Settings& s, float rate = 44100.0f) {
    return dsp.SetParameters(s.leftMix, s.rightMix, s.leftDelay, s.rightDelay, s.leftFeedback, s.rightFeedback,
                             s.crossLR, s.crossRL, s.highCut, s.lowCut, s.sync, s.leftInput, s.rightInput, rate);
}

TEST(DualDelayDSP, DefaultDelaysLandOnTheirSamplesThroughTheCutFilters) {
    CDualDelayDSP dsp(44100.0f, 2, 2);
    Apply(dsp, {});
    dsp.Reset();
    const auto outs = RunDSP(dsp, {Impulse(6000, 1.0f), Impulse(6000, 1.0f)}, 2);
    // trunc(120 x 44.1) and trunc(125 x 44.1)
    const long left = 5292, right = 5512;
    EXPECT_EQ(dsp.GetLeftDelay(), left);
    EXPECT_EQ(dsp.GetRightDelay(), right);
    const double hc = OnePole(20000, 44100);
    EXPECT_LT(Peak(outs[0], 1, left), 1e-6f);
    EXPECT_LT(Peak(outs[1], 1, right), 1e-6f);
    // The first sample of each echo is the low-pass's first step.
    EXPECT_NEAR(outs[0][left], hc, 1e-5);
    EXPECT_NEAR(outs[1][right], hc, 1e-5);
    EXPECT_NEAR(dsp.GetLowCutCoefficient(), OnePole(20, 44100), 1e-7);
}

TEST(DualDelayDSP, FeedbackAndCrossfeedScaleAndStayBelowUnity) {
    struct Case { float percent; float gain; long result; };
    const Case cases[] = {
        {99.0f, 0.999999f, 0},
        {-40.0f, -40.0f * 0.010101f, 0},
        {150.0f, 0.999999f, CDualDelayDSP::kClampedResult},
        {NAN, -0.999999f, CDualDelayDSP::kClampedResult},
    };
    for (const Case& c : cases) {
        CDualDelayDSP dsp(44100.0f, 2, 2);
        Settings s;
        s.leftFeedback = c.percent;
        EXPECT_EQ(Apply(dsp, s), c.result) << c.percent;
        EXPECT_FLOAT_EQ(dsp.GetLeftFeedback(), c.gain) << c.percent;
    }
}

TEST(DualDelayDSP, InputModesRouteEachLine) {
    struct Case { float leftMode, rightMode; double leftEcho, rightEcho; };
    // Inputs: left 1.0, right 0.25.
    const Case cases[] = {
        {1, 2, 1.0, 0.25},
        {2, 1, 0.25, 1.0},
        {3, 3, 1.25, 1.25},
        {4, 4, 0.75, -0.75},  // " L - R": the right line takes right - left
        {0, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        CDualDelayDSP dsp(44100.0f, 2, 2);
        Settings s;
        s.leftInput = c.leftMode;
        s.rightInput = c.rightMode;
        Apply(dsp, s);
        dsp.Reset();
        const auto outs = RunDSP(dsp, {Impulse(6000, 1.0f), Impulse(6000, 0.25f)}, 2);
        const double hc = OnePole(20000, 44100);
        EXPECT_NEAR(outs[0][5292], hc * c.leftEcho, 1e-5) << c.leftMode;
        EXPECT_NEAR(outs[1][5512], hc * c.rightEcho, 1e-5) << c.rightMode;
    }
}

TEST(DualDelayDSP, MonoOutputCarriesTheDryOnceAndBothWetLines) {
    CDualDelayDSP dsp(44100.0f, 1, 1);
    Settings s;
    s.leftMix = 30.0f;
    s.rightMix = 60.0f;
    Apply(dsp, s);
    dsp.Reset();
    const auto out = RunDSP(dsp, {Impulse(6000, 1.0f)}, 1)[0];
    const double hc = OnePole(20000, 44100);
    EXPECT_NEAR(out[0], 0.7, 1e-5) << "dry scaled by 1 - left mix, once";
    EXPECT_NEAR(out[5292], 0.3 * hc, 1e-5);
    EXPECT_NEAR(out[5512], 0.6 * hc, 1e-3);
}

TEST(DualDelayDSP, ADelayChangeCrossfadesWithinOneBlock) {
    // A 1 kHz sine; the new delay is 22 samples longer, half a period, so a
    // hard switch of taps would jump by up to the whole peak-to-peak swing.
    const auto sine = [](size_t n, size_t from) {
        std::vector<float> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = 0.5f * static_cast<float>(std::sin(2 * kPi * 1000.0 * (from + i) / 44100.0));
        return v;
    };
    CDualDelayDSP dsp(44100.0f, 2, 2);
    Settings s;
    Apply(dsp, s);
    dsp.Reset();
    const auto before = RunDSP(dsp, {sine(44032, 0), sine(44032, 0)}, 2, 256);
    s.leftDelay = 120.5f;
    Apply(dsp, s);
    EXPECT_EQ(dsp.GetLeftDelay(), 5314);
    const auto during = RunDSP(dsp, {sine(256, 44032), sine(256, 44032)}, 2, 256);
    // A sine step is at most 2 pi 1000 / 44100 x 0.5 = 0.071; the fade adds
    // at most 1 / 256 per sample.
    float largest = std::fabs(during[0][0] - before[0].back());
    for (size_t i = 1; i < 256; ++i) largest = std::max(largest, std::fabs(during[0][i] - during[0][i - 1]));
    EXPECT_LT(largest, 0.09f);
    EXPECT_LT(std::fabs(during[0][128]), 0.1f) << "half way the two opposite taps cancel";
}

TEST(DualDelayDSP, SyncedDelaysAreHeldInsideTheLine) {
    CDualDelayDSP dsp(44100.0f, 2, 2);
    dsp.SetTempo(60.0f);
    Settings s;
    s.sync = 1.0f;
    s.leftDelay = 8000.0f * 60.0f;  // 8 s: longer than the line
    s.rightDelay = 0.0f;            // 0: at least one sample
    Apply(dsp, s);
    dsp.Reset();
    const long length = dsp.GetLineLength();
    EXPECT_EQ(length, 4 * 44100);
    const auto outs = RunDSP(dsp, {Impulse(length + 10, 1.0f), Impulse(length + 10, 1.0f)}, 2, 4096);
    EXPECT_GT(std::fabs(outs[0][length - 1]), 1e-3f);
    EXPECT_LT(Peak(outs[0], 1, length - 1), 1e-6f);
    EXPECT_GT(std::fabs(outs[1][1]), 1e-3f);
}

TEST(DualDelayDSP, HostileInputAndRunawayLoopsStayFinite) {
    CDualDelayDSP dsp(44100.0f, 2, 2);
    Settings s;
    s.leftDelay = s.rightDelay = 10.0f;
    s.leftFeedback = s.rightFeedback = 99.0f;
    s.crossLR = s.crossRL = 99.0f;  // a loop gain near two
    Apply(dsp, s);
    dsp.Reset();
    const auto hostile = HostileInput(44100);
    EXPECT_TRUE(AllFinite(RunDSP(dsp, {hostile, hostile}, 2)));
    EXPECT_TRUE(AllFinite(RunDSP(dsp, {std::vector<float>(88200, 0.0f), std::vector<float>(88200, 0.0f)}, 2)));
    EXPECT_THROW(CDualDelayDSP(44100.0f, 2, 1), GSysMemoryException);
    EXPECT_THROW(CDualDelayDSP(44100.0f, 3, 3), GSysMemoryException);
}

class DualDelayShellTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterFamily(); }
    void TearDown() override { CPlugTab::ReplaceRows({}); }
    CTestHost host;
};

TEST_F(DualDelayShellTest, BeatSyncDelayHoldsItsTempoWhileFrozen) {
    auto shell = Start<CDualDelayShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->GetController(P::kBeatSync)->IsHidden());
    shell->SetParameter(P::kBeatSync, 1.0f);
    shell->SetParameter(P::kLeftNote, 8.0f);
    shell->SetParameter(P::kGrooveLeft, 75.0f);
    shell->SetParameter(P::kTempoFreeze, 1.0f);
    shell->SetParameter(P::kLeftMix, 100.0f);
    shell->SetParameter(P::kLeftFeedback, 0.0f);
    shell->SetParameter(P::kCrossRightToLeft, 0.0f);
    RunShell(*shell, {std::vector<float>(64, 0.0f), std::vector<float>(64, 0.0f)}, 2);
    shell->SetTempo(60.0f);
    shell->ResetDSP();
    // 75 x 4800 / (8 x 120) = 375 ms, kept at the frozen 120 bpm.
    const long echo = static_cast<long>(375 * 44.1);
    const auto outs = RunShell(*shell, {Impulse(echo + 100, 1.0f), std::vector<float>(echo + 100, 0.0f)}, 2);
    EXPECT_LT(Peak(outs[0], 1, echo), 1e-6f);
    EXPECT_GT(std::fabs(outs[0][echo]), 1e-3f);
    EXPECT_EQ(shell->GetLatency(), 0);
    EXPECT_EQ(shell->GetTailLength(), CDualDelayDSP::kEndlessTail);
}

TEST_F(DualDelayShellTest, InvertedPhaseSendsNegativeFeedback) {
    auto shell = Start<CDualDelayShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kPhaseLeftFeedback, -1.0f);
    RunShell(*shell, {std::vector<float>(64, 0.0f), std::vector<float>(64, 0.0f)}, 2);
    EXPECT_NEAR(shell->GetDSP()->GetLeftFeedback(), -40.0f / 99.0f, 1e-5f);
}

TEST_F(DualDelayShellTest, RaisingLowCutAboveHighCutDragsHighCutAlong) {
    auto shell = Start<CDualDelayShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kLowCut, 8000.0f);
    float high = 0.0f, low = 0.0f;
    shell->GetParameter(P::kHighCut, &high);
    shell->GetParameter(P::kLowCut, &low);
    EXPECT_GE(high, low);
    EXPECT_GT(high, 5000.0f);
}

}  // namespace
