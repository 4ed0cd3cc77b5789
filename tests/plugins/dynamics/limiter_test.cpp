// The Capstrel lookahead limiter: ceiling, knee, delay and latency, linked
// channels, tail, clamping and hostile input, through its shell as the host
// node drives it and on its DSP object alone.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/dynamics/limiter_shell.h"
#include "dsp/denormal_guard.h"
#include "tests/plugin-framework/test_host.h"
#include "tests/plugins/dynamics/lookahead_limiter_reference.h"

namespace {

using P = CLimiterShell::Parameter;
constexpr float kRate = 44100.0f;

class LimiterTest : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CLimiterShell> Start(long channels) {
        CPlugTab::ReplaceRows({{nullptr, 154, 0}, {nullptr, CLimiterShell::kPlugInId, 0}, {nullptr, 193, 0}, {nullptr, 194, 0}, {nullptr, 254, 0}, {nullptr, 180, 0}, {nullptr, 179, 0}, {nullptr, 157, 0}, {nullptr, 156, 0}, {nullptr, 176, 0}, {nullptr, 160, 0}});
        EXPECT_TRUE(RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<CLimiterShell> shell(dynamic_cast<CLimiterShell*>(CPlugTab::CreateByID(CLimiterShell::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(kRate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    // Runs the channels' signals through in blocks of 512; answers the outputs.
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

std::vector<float> Noise(size_t n, float amplitude, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    std::vector<float> v(n);
    for (float& x : v) x = uniform(random);
    return v;
}

TEST_F(LimiterTest, LoudNoiseStaysUnderTheCeilingAtEveryOutputLevel) {
    for (float level : {0.0f, -10.0f, 1.0f}) {
        auto shell = Start(2);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kGain, 20.0f);
        shell->SetParameter(P::kOutputLevel, level);
        const auto outs = Run(*shell, {Noise(44100, 1.0f, 1), Noise(44100, 1.0f, 2)});
        // The ceiling just below full scale bounds everything; below it the
        // peaks sit at about the output level (the gain falls within half the
        // lookahead, one-pole, so a peak may pass up to about 1 dB over).
        float peak = 0.0f;
        for (const auto& out : outs)
            for (float y : out) peak = std::max(peak, std::fabs(y));
        EXPECT_LE(peak, CLookaheadLimiter::kCeiling) << level;
        const float expected = std::min(CLookaheadLimiter::kCeiling, std::pow(10.0f, level / 20.0f));
        EXPECT_NEAR(20 * std::log10(peak), 20 * std::log10(expected), 1.0f) << level;
    }
}

TEST_F(LimiterTest, QuietSamplesLeaveAsGainTimesInputAfterTheReportedLatency) {
    struct Case { float lookaheadMs; long delay; };
    // (int)(ms x 44.1); lookahead 0 still delays by one frame and says so.
    const Case cases[] = {{0.0f, 1}, {2.0f, 88}, {10.0f, 441}};
    for (const Case& c : cases) {
        auto shell = Start(1);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kLookahead, c.lookaheadMs);
        shell->SetParameter(P::kOutputLevel, -3.0f);
        const std::vector<float> in = Noise(4096, 0.5f, 3);  // below the soft knee's 1 / 1.58
        const auto out = Run(*shell, {in})[0];
        EXPECT_EQ(shell->GetLatency(), c.delay) << c.lookaheadMs;
        const float gain = std::pow(10.0f, -3.0f / 20.0f);
        for (long j = 0; j < c.delay; ++j) ASSERT_NEAR(out[j], 0.0f, 1e-9f) << c.lookaheadMs;
        for (size_t j = c.delay; j < in.size(); ++j)
            ASSERT_NEAR(out[j], (in[j - c.delay] + 1e-10f) * gain, 1e-6f) << c.lookaheadMs << " at " << j;
    }
}

TEST_F(LimiterTest, SoftKneeStartsBelowFullScaleHardKneeAtIt) {
    for (float knee : {0.0f, 1.0f}) {
        auto shell = Start(1);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kSoftKnee, knee);
        const auto out = Run(*shell, {std::vector<float>(8192, 0.8f)})[0];
        // Soft: 1 - (1 - 1/(1.58 x 0.8))^2 below 1; hard: no reduction below 1.
        const double u = 1.0 - 1.0 / (1.58 * 0.8);
        const double gain = knee == 1.0f ? 1.0 - u * u : 1.0;
        EXPECT_NEAR(out.back(), 0.8 * gain, 1e-5) << knee;
    }
}

TEST_F(LimiterTest, StereoSharesOneGainDrivenByTheLouderChannel) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    const auto outs = Run(*shell, {std::vector<float>(8192, 2.0f), std::vector<float>(8192, 0.25f)});
    EXPECT_NEAR(outs[0].back(), CLookaheadLimiter::kCeiling, 1e-3f);
    EXPECT_NEAR(outs[1].back() / 0.25f, outs[0].back() / 2.0f, 1e-5f);
}

TEST_F(LimiterTest, TailIsTenReleaseTimes) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    Run(*shell, {std::vector<float>(64, 0.0f)});
    EXPECT_EQ(shell->GetTailLength(), 882);  // 2 ms x 44.1 x 10
    shell->SetParameter(P::kRelease, 2000.0f);
    Run(*shell, {std::vector<float>(64, 0.0f)});
    EXPECT_EQ(shell->GetTailLength(), 882000);
    EXPECT_EQ(shell->GetLatency(), 88) << "the tail is never reported as latency";
}

TEST_F(LimiterTest, ShorterLookaheadWhileRunningWrapsTheRingAtOnce) {
    CLookaheadLimiter limiter(kRate, 1);
    limiter.Reset();
    ASSERT_EQ(limiter.SetParameters(0, 10.0f, 0, 50, 0), 0);
    std::vector<float> in(300, 0.0f), out(300, 0.0f);
    float* ins[] = {in.data()};
    float* outs[] = {out.data()};
    TBufferList list{0, 300, ins, outs};
    limiter.ProcessBlock(list);  // index now past 88
    ASSERT_EQ(limiter.SetParameters(0, 2.0f, 0, 50, 0), 0);
    in.assign(300, 0.0f);
    in[0] = 0.5f;
    limiter.ProcessBlock(list);
    for (float y : out) ASSERT_TRUE(std::isfinite(y));
    // The pulse comes out once the ring has gone round at its new length.
    long at = -1;
    for (long j = 0; j < 300; ++j)
        if (std::fabs(out[j] - 0.5f) < 1e-6f) at = j;
    EXPECT_EQ(at, 88);
}

TEST_F(LimiterTest, ParametersAreClampedAndReported) {
    CLookaheadLimiter limiter(kRate, 2);
    EXPECT_EQ(limiter.SetParameters(0, 2, 1, 2, 0), 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(limiter.SetParameters(200, 2, 1, 2, 0), CLookaheadLimiter::kClampedStatus);
    EXPECT_EQ(limiter.SetParameters(0, 80, 1, 2, 0), CLookaheadLimiter::kClampedStatus);
    EXPECT_EQ(limiter.GetDelaySamples(), static_cast<long>(50 * kRate * 0.001f));
    EXPECT_EQ(limiter.SetParameters(0, 2, nan, 2, 0), CLookaheadLimiter::kClampedStatus);
    EXPECT_EQ(limiter.SetParameters(0, 2, 1, 9000, -300), CLookaheadLimiter::kClampedStatus);
    EXPECT_EQ(limiter.GetTail(), static_cast<long>(2000 * kRate * 0.01f));
    EXPECT_EQ(limiter.GetRingCapacity(), 8192);
}

TEST_F(LimiterTest, HostileInputStaysFiniteAndUnderTheCeiling) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> left(4096, 0.0f), right(4096, 0.0f);
    for (size_t j = 0; j < left.size(); ++j) {
        const float pattern[] = {nan, inf, -inf, 1e30f, 1e-40f, 1.0f, -1.0f, 0.0f};
        left[j] = pattern[j % 8];
        right[j] = j % 2 ? 1.0f : -1.0f;
    }
    for (const auto& out : Run(*shell, {left, right}))
        for (float y : out) ASSERT_TRUE(std::isfinite(y) && std::fabs(y) <= CLookaheadLimiter::kCeiling);
}

TEST_F(LimiterTest, SettingRoundTrip) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kLookahead, 5.0f);
    shell->SetParameter(P::kRelease, 200.0f);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());
    auto other = Start(2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    Run(*other, {std::vector<float>(64, 0.0f), std::vector<float>(64, 0.0f)});
    EXPECT_EQ(other->GetLatency(), static_cast<long>(5.0f * kRate * 0.001f));
    float release = 0.0f;
    other->GetParameter(P::kRelease, &release);
    float expected = 0.0f;
    shell->GetParameter(P::kRelease, &expected);
    EXPECT_EQ(release, expected);
}

// The limiter against its plain per-frame loop, bit for bit: one, two and
// three channels (three run the linked form), both knees, blocks that do
// not divide the lookahead, a lookahead longer than the limiter's spans, and samples whose product with the input gain
// leaves the float range, which must neither stick nor turn the output
// into NaN.
TEST(LookaheadLimiterTest, MatchesThePlainLoopBitForBit) {
    struct Case {
        long channels;
        float gainDb, lookaheadMs;
        bool soft;
        float releaseMs, levelDb;
    };
    const Case cases[] = {{1, 12, 2, false, 50, 0}, {2, 12, 2, false, 50, 0}, {2, 6, 5, true, 200, -3},
                          {3, 20, 0, false, 2, 1},  {2, 100, 1, true, 10, 0}, {2, 12, 10, false, 50, 0}};
    for (const Case& c : cases) {
        CLookaheadLimiter limiter(kRate, c.channels);
        limiter.Reset();
        limiter.SetParameters(c.gainDb, c.lookaheadMs, c.soft ? 1.0f : 0.0f, c.releaseMs, c.levelDb);
        ReferenceLimiter reference(kRate, c.channels, c.gainDb, c.lookaheadMs, c.soft, c.releaseMs, c.levelDb);
        std::vector<std::vector<float>> ins, expected;
        for (long ch = 0; ch < c.channels; ++ch) ins.push_back(Noise(5000, 0.9f / float(ch + 1), 20 + unsigned(ch)));
        ins[0][1000] = 3e38f;
        ins[c.channels - 1][2000] = -3e38f;
        ins[0][3000] = std::numeric_limits<float>::quiet_NaN();
        expected = ins;
        std::vector<std::vector<float>> outs(c.channels, std::vector<float>(5000, 0.0f));
        for (size_t at = 0; at < 5000; at += 333) {
            const long n = static_cast<long>(std::min<size_t>(333, 5000 - at));
            std::vector<float*> in, out;
            for (long ch = 0; ch < c.channels; ++ch) {
                in.push_back(ins[ch].data() + at);
                out.push_back(outs[ch].data() + at);
            }
            TBufferList list{0, static_cast<int32_t>(n), in.data(), out.data()};
            limiter.ProcessBlock(list);
        }
        CDenormalGuard flushDenormals;
        for (size_t j = 0; j < 5000; ++j) {
            std::vector<float*> frame;
            for (auto& channel : expected) frame.push_back(&channel[j]);
            reference.Frame(frame);
        }
        for (long ch = 0; ch < c.channels; ++ch) {
            for (float y : outs[ch]) ASSERT_TRUE(std::isfinite(y)) << c.channels << " channels, gain " << c.gainDb;
            EXPECT_EQ(outs[ch], expected[ch]) << c.channels << " channels, gain " << c.gainDb << ", channel " << ch;
        }
    }
}

}  // namespace
