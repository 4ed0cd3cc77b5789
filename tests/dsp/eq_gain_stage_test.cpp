// The equalisers' output gain stage: its glide, balance, inversion, swap
// and mono sum, the untouched path at unity and its clamping.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/eq_gain_stage.h"

namespace {

struct Stereo {
    std::vector<float> left, right;
};

// One stereo block through the stage.
Stereo RunStereo(CEQGainStage& stage, const std::vector<float>& left, const std::vector<float>& right) {
    Stereo out{std::vector<float>(left.size()), std::vector<float>(left.size())};
    std::vector<float> l = left, r = right;
    float* ins[] = {l.data(), r.data()};
    float* outs[] = {out.left.data(), out.right.data()};
    TBufferList list{0, static_cast<int32_t>(left.size()), ins, outs};
    stage.ProcessBlock(list);
    return out;
}

std::vector<float> Ramp(size_t n, float scale) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = scale * std::sin(0.01f * static_cast<float>(i));
    return v;
}

TEST(EQGainStage, UnityPassesAudioBitExactlyOnceSettled) {
    CEQGainStage stage(44100, 2, 2);
    EXPECT_EQ(stage.SetParameters(0, 0, 0, 0, 0, 0), 0);
    stage.Reset();
    const std::vector<float> l = Ramp(1024, 0.9f), r = Ramp(1024, -0.4f);
    const Stereo out = RunStereo(stage, l, r);
    EXPECT_EQ(out.left, l);
    EXPECT_EQ(out.right, r);
}

TEST(EQGainStage, GainGlidesAThousandthOfTheWayEachSample) {
    CEQGainStage stage(44100, 1, 1);
    stage.SetParameters(-6, 0, 0, 0, 0, 0);
    std::vector<float> in(2000, 0.5f), out(2000);
    float* ins[] = {in.data()};
    float* outs[] = {out.data()};
    TBufferList list{0, 2000, ins, outs};
    stage.ProcessBlock(list);
    // From 0 after construction: g_n = g_{n-1} + (target - g_{n-1} + 1e-10) / 1000.
    const float target = std::pow(10.0f, -6.0f * 0.05f);
    float g = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        g += (target - g + 1e-10f) * 0.001f;
        ASSERT_FLOAT_EQ(out[i], (0.5f + 1e-10f) * g) << i;
    }
    // After a reset the next block runs at the target at once.
    stage.Reset();
    stage.ProcessBlock(list);
    EXPECT_NEAR(out[0], 0.5f * target, 1e-6f);
}

TEST(EQGainStage, BalanceInversionSwapAndMono) {
    struct Case {
        const char* what;
        float balance, invertLeft, invertRight, swap, mono;
        float left, right;  // expected outputs for inputs 1 and 0.5
    };
    const Case cases[] = {
        {"balance -50 halves the right", -50, 0, 0, 0, 0, 1.0f, 0.25f},
        {"balance 100 mutes the left", 100, 0, 0, 0, 0, 0.0f, 0.5f},
        {"inverted left", 0, 1, 0, 0, 0, -1.0f, 0.5f},
        {"inverted right", 0, 0, 1, 0, 0, 1.0f, -0.5f},
        {"swap", 0, 0, 0, 1, 0, 0.5f, 1.0f},
        {"mono", 0, 0, 0, 0, 1, 0.75f, 0.75f},
        {"mono wins over swap", 0, 0, 0, 1, 1, 0.75f, 0.75f},
    };
    for (const Case& c : cases) {
        CEQGainStage stage(44100, 2, 2);
        EXPECT_EQ(stage.SetParameters(0, c.balance, c.invertLeft, c.invertRight, c.swap, c.mono), 0) << c.what;
        stage.Reset();
        const Stereo out = RunStereo(stage, std::vector<float>(64, 1.0f), std::vector<float>(64, 0.5f));
        EXPECT_NEAR(out.left.back(), c.left, 1e-6f) << c.what;
        EXPECT_NEAR(out.right.back(), c.right, 1e-6f) << c.what;
    }
}

TEST(EQGainStage, MonoInputFeedsBothSidesEvenInPlace) {
    CEQGainStage stage(44100, 1, 2);
    stage.SetParameters(0, -50, 0, 0, 0, 0);
    stage.Reset();
    std::vector<float> buffer(64, 0.8f), right(64);
    float* ins[] = {buffer.data()};
    float* outs[] = {buffer.data(), right.data()};
    TBufferList list{0, 64, ins, outs};
    stage.ProcessBlock(list);
    EXPECT_NEAR(buffer.back(), 0.8f, 1e-6f);
    EXPECT_NEAR(right.back(), 0.4f, 1e-6f);
}

TEST(EQGainStage, OutOfRangeValuesAreClampedWithCode1001) {
    CEQGainStage stage(44100, 2, 2);
    EXPECT_EQ(stage.SetParameters(30, 0, 0, 0, 0, 0), 1001);
    EXPECT_FLOAT_EQ(stage.GetTargetGain(0), std::pow(10.0f, 24.0f * 0.05f));
    EXPECT_EQ(stage.SetParameters(-200, 0, 0, 0, 0, 0), 1001);
    EXPECT_FLOAT_EQ(stage.GetTargetGain(1), std::pow(10.0f, -100.0f * 0.05f));
    EXPECT_EQ(stage.SetParameters(0, 300, 0, 0, 0, 0), 1001);
    EXPECT_FLOAT_EQ(stage.GetTargetGain(0), 0.0f);
    EXPECT_EQ(stage.SetParameters(0, 0, 2, -1, 0, 0), 1001);
    EXPECT_EQ(stage.SetParameters(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0, 0), 1001);
    EXPECT_TRUE(std::isfinite(stage.GetTargetGain(0)));
    EXPECT_EQ(stage.GetTailLength(), 0);
}

}  // namespace
