// The modulated delay on its own: the read smoother's weights, the swept
// delay, stereo phase, De-Warble, the all-pass switch, the tail and hostile
// input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "plugins/modulation-pitch/lfo_delay_dsp.h"

namespace {

constexpr float kRate = 44100.0f;
using Values = CLfoDelayDSP::Values;

std::vector<std::vector<float>> RunDSP(CLfoDelayDSP& dsp, std::vector<std::vector<float>> ins, long outputs,
                                    size_t block = 300) {
    std::vector<std::vector<float>> outs(outputs, std::vector<float>(ins[0].size(), 0.0f));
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

Values Plain(float mix, float offset, float intensity, float rate) {
    Values v;
    v.mix = mix;
    v.offset = offset;
    v.intensity = intensity;
    v.rate1Left = v.rate1Right = rate;
    return v;
}

// Delay in samples of a wet-only output fed a ramp of `slope` per sample:
// the three-tap read smoother keeps a ramp a ramp, one sample later.
std::vector<double> DelayOfRamp(const std::vector<float>& out, double slope) {
    std::vector<double> delay(out.size());
    for (size_t t = 0; t < out.size(); ++t) delay[t] = static_cast<double>(t) - out[t] / slope;
    return delay;
}

TEST(LfoDelayDSPTest, ImpulseAtIntensityZeroFollowsTheReadSmoother) {
    // At a whole-sample delay the fraction is 0, so Q = 1 - (0 - 0.5)^2 and
    // the wet path spreads a sample over (0.5 - 0.5 Q, Q, 0.5 - 0.5 Q),
    // starting `offset` samples late; the dry path passes at (1 - mix).
    const double q = 1.0 - 0.25;
    const double weights[3] = {0.5 - 0.5 * q, q, 0.5 - 0.5 * q};
    struct Case { float offsetSetting; long offset; float mix; };
    const Case cases[] = {{0.0f, 1, 100.0f}, {2.0f, 21, 50.0f}, {10.0f, 101, 100.0f}, {10.9f, 101, 25.0f}};
    for (const Case& c : cases) {
        CLfoDelayDSP dsp(kRate, 1, 1, 0, nullptr);
        ASSERT_EQ(dsp.SetParameters(Plain(c.mix, c.offsetSetting, 0.0f, 0.5f)), 0);
        dsp.Reset();
        std::vector<float> in(400, 0.0f);
        in[0] = 1.0f;
        const auto out = RunDSP(dsp, {in}, 1)[0];
        const double m = c.mix / 100.0;
        for (long t = 0; t < 400; ++t) {
            double expected = t == 0 ? 1.0 - m : 0.0;
            if (t >= c.offset && t < c.offset + 3) expected += m * weights[t - c.offset];
            ASSERT_NEAR(out[t], expected, 1e-6) << "offset " << c.offset << " mix " << c.mix << " at " << t;
        }
    }
}

// The delay the LFO asks for: a 0..1 triangle times the depth, through the
// 0.001-per-sample glide; answers its swing over the samples from `from`.
double GlidedTriangleSwing(double depth, double rate, size_t samples, size_t from) {
    double phase = 0.0, d = 0.0, lo = 1e9, hi = -1e9;
    for (size_t t = 0; t < samples; ++t) {
        phase += rate * 2.0 / 44100.0;
        if (phase > 1.0) phase -= 2.0;
        d += (depth * std::fabs(phase) - d) * 0.001;
        if (t >= from) lo = std::min(lo, d), hi = std::max(hi, d);
    }
    return hi - lo;
}

TEST(LfoDelayDSPTest, SweepSpansTenSamplesPerPercentOfIntensity) {
    // Measured on a ramp over 3 s: the delay runs from offset + 1 (the read
    // smoother) up by 10 x intensity, less the glide's rounding of the tips.
    struct Case { float intensity; float rate; };
    for (const Case c : {Case{10.0f, 1.0f}, Case{30.0f, 1.0f}, Case{100.0f, 0.5f}}) {
        CLfoDelayDSP dsp(kRate, 1, 1, 0, nullptr);
        dsp.SetParameters(Plain(100.0f, 10.0f, c.intensity, c.rate));
        dsp.Reset();
        const double slope = 1e-3;
        std::vector<float> ramp(3 * 44100);
        for (size_t t = 0; t < ramp.size(); ++t) ramp[t] = static_cast<float>(slope * t);
        const auto delay = DelayOfRamp(RunDSP(dsp, {ramp}, 1)[0], slope);
        const auto [lo, hi] = std::minmax_element(delay.begin() + 22050, delay.end());
        const double depth = 10.0 * c.intensity;
        EXPECT_NEAR(*hi - *lo, GlidedTriangleSwing(depth, c.rate, ramp.size(), 22050), 0.5) << c.intensity;
        EXPECT_GT(*hi - *lo, 0.9 * depth) << c.intensity;
        EXPECT_NEAR(*lo, 102.0, 0.05 * depth) << c.intensity;
    }
}

TEST(LfoDelayDSPTest, LinkedStereoRunsTheRightSideBehindByThePhase) {
    struct Case { float phase; double sign; };
    // 180 degrees: right deep while left shallow, the sum stays level; 0:
    // both alike, the difference stays level.
    for (const Case c : {Case{180.0f, 1.0}, Case{0.0f, -1.0}}) {
        CLfoDelayDSP dsp(kRate, 2, 2, 0, nullptr);
        Values v = Plain(100.0f, 10.0f, 10.0f, 1.0f);
        v.lfoPhase = c.phase;
        dsp.SetParameters(v);
        dsp.Reset();
        const double slope = 1e-3;
        std::vector<float> ramp(2 * 44100);
        for (size_t t = 0; t < ramp.size(); ++t) ramp[t] = static_cast<float>(slope * t);
        const auto outs = RunDSP(dsp, {ramp, ramp}, 2);
        const auto left = DelayOfRamp(outs[0], slope);
        const auto right = DelayOfRamp(outs[1], slope);
        double lo = 1e9, hi = -1e9;
        for (size_t t = 22050; t < left.size(); ++t) {
            const double combined = left[t] + c.sign * right[t];
            lo = std::min(lo, combined);
            hi = std::max(hi, combined);
        }
        EXPECT_LT(hi - lo, 6.0) << c.phase;  // against a swing of 100 samples each
    }
}

TEST(LfoDelayDSPTest, DeWarbleAtFullMixHoldsTheTotalDelay) {
    for (float deWarble : {0.0f, 1.0f}) {
        CLfoDelayDSP dsp(kRate, 1, 1, 0, nullptr);
        Values v = Plain(100.0f, 10.0f, 10.0f, 1.0f);
        v.deWarble = deWarble;
        dsp.SetParameters(v);
        dsp.Reset();
        const double slope = 1e-3;
        std::vector<float> ramp(2 * 44100);
        for (size_t t = 0; t < ramp.size(); ++t) ramp[t] = static_cast<float>(slope * t);
        const auto delay = DelayOfRamp(RunDSP(dsp, {ramp}, 1)[0], slope);
        const auto [lo, hi] = std::minmax_element(delay.begin() + 22050, delay.end());
        if (deWarble == 0.0f) EXPECT_GT(*hi - *lo, 90.0);
        else EXPECT_LT(*hi - *lo, 1.0) << "the second stage moves against the first";
    }
}

TEST(LfoDelayDSPTest, MixZeroCopiesTheInputAndAllPassNeedsExactlyOne) {
    CLfoDelayDSP dry(kRate, 1, 1, 0, nullptr);
    dry.SetParameters(Plain(0.0f, 10.0f, 50.0f, 3.0f));
    dry.Reset();
    std::vector<float> noise(5000);
    for (size_t t = 0; t < noise.size(); ++t) noise[t] = static_cast<float>(std::sin(0.37 * t) * 0.8);
    EXPECT_EQ(RunDSP(dry, {noise}, 1)[0], noise);

    std::vector<std::vector<float>> outs;
    for (float allPass : {0.0f, 0.999f, 1.0f}) {
        CLfoDelayDSP dsp(kRate, 1, 1, 0, nullptr);
        Values v = Plain(50.0f, 10.0f, 10.0f, 1.0f);
        v.allPass = allPass;
        v.allPassLeft = 800.0f;
        dsp.SetParameters(v);
        dsp.Reset();
        outs.push_back(RunDSP(dsp, {noise}, 1)[0]);
    }
    EXPECT_EQ(outs[0], outs[1]);
    EXPECT_NE(outs[0], outs[2]);
}

TEST(LfoDelayDSPTest, TailFollowsOffsetAndDepthAndConstantModDividesByTheRate) {
    CLfoDelayDSP dsp(kRate, 1, 1, 0, nullptr);
    struct Step { float intensity; float rate; float constantMod; long tail; };
    // tail = trunc((10 trunc(offset) + 1 + depth) x 5) with offset setting 10.
    const Step steps[] = {
        {10.0f, 0.5f, 0.0f, (101 + 100) * 5},
        {10.0f, 0.5f, 1.0f, (101 + 200) * 5},   // depth 10 x 10 / 0.5
        {10.0f, 0.0f, 1.0f, (101 + 200) * 5},   // rate 0 keeps the depth it had
        {100.0f, 0.1f, 1.0f, (101 + 1500) * 5}, // at most 1500
    };
    for (const Step& s : steps) {
        Values v = Plain(50.0f, 10.0f, s.intensity, s.rate);
        v.constantMod = s.constantMod;
        dsp.SetParameters(v);
        EXPECT_EQ(dsp.GetTailFrames(), s.tail) << s.intensity << " " << s.rate;
    }
}

TEST(LfoDelayDSPTest, ClampsAndReportsOutOfRangeValues) {
    CLfoDelayDSP dsp(kRate, 1, 1, 0, nullptr);
    EXPECT_EQ(dsp.SetParameters(Plain(50.0f, 10.0f, 10.0f, 1.0f)), 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(dsp.SetParameters(Plain(150.0f, 10.0f, 10.0f, 1.0f)), CLfoDelayDSP::kClampedStatus);
    EXPECT_EQ(dsp.SetParameters(Plain(50.0f, 10.0f, nan, 1.0f)), CLfoDelayDSP::kClampedStatus);
    EXPECT_EQ(dsp.SetParameters(Plain(50.0f, 10.0f, 10.0f, -3.0f)), CLfoDelayDSP::kClampedStatus);
    Values v = Plain(50.0f, 10.0f, 10.0f, 1.0f);
    v.rate1Right = std::numeric_limits<float>::infinity();
    EXPECT_EQ(dsp.SetParameters(v), CLfoDelayDSP::kClampedStatus);
    // Seeds and modes far beyond any integer are held, not converted blindly.
    v = Plain(50.0f, 10.0f, 10.0f, 1.0f);
    v.randomSeed = 1e30f;
    v.phaseMode = -1e30f;
    EXPECT_EQ(dsp.SetParameters(v), 0);
}

TEST(LfoDelayDSPTest, ImpossibleLayoutsAreRefused) {
    const float angles[8] = {-30, 30, 0, 1000, -110, 110, -150, 150};
    EXPECT_THROW(CLfoDelayDSP(kRate, 1, 3, 0, nullptr), std::bad_alloc);     // surround without angles
    EXPECT_THROW(CLfoDelayDSP(kRate, 3, 2, 0, nullptr), std::bad_alloc);     // more inputs than outputs
    EXPECT_THROW(CLfoDelayDSP(kRate, 3, 5, 0, angles), std::bad_alloc);      // 3 inputs to 5
    EXPECT_THROW(CLfoDelayDSP(kRate, 1, 9, 0, angles), std::bad_alloc);      // beyond 8 channels
    EXPECT_NO_THROW(CLfoDelayDSP(kRate, 2, 6, 0, angles));
}

TEST(LfoDelayDSPTest, SurroundBalanceAndCircularPhaseFollowTheAngles) {
    // 5.1: L -30, R 30, C 0, LFE, Ls -110, Rs 110.
    const float angles[6] = {-30, 30, 0, 1000, -110, 110};
    CLfoDelayDSP dsp(kRate, 2, 6, 512, angles);
    const double expectedBalance[6] = {1.0, 0.0, 0.5, 0.5, (-30.0 + 110.0) * -0.5 / (-30.0 + 180.0) + 1.0,
                                       (110.0 - 30.0) * 0.5 / (180.0 - 30.0)};
    for (long c = 0; c < 6; ++c) EXPECT_NEAR(dsp.GetChannelBalance(c), expectedBalance[c], 1e-6) << c;
    Values v = Plain(50.0f, 10.0f, 10.0f, 1.0f);
    v.lfoPhase = 90.0f;
    dsp.SetParameters(v);
    for (long c = 0; c < 6; ++c) {
        const double angle = angles[c] > 360.0f ? 0.0 : angles[c];
        EXPECT_NEAR(dsp.GetPhaseOffset(c), angle / 180.0 * 90.0 / 180.0, 1e-6) << c;
    }
    // Mode 1000 ("-") keeps the offsets as they are.
    v.phaseMode = 1000.0f;
    v.lfoPhase = 180.0f;
    dsp.SetParameters(v);
    EXPECT_NEAR(dsp.GetPhaseOffset(4), -110.0 / 180.0 * 0.5, 1e-6);
    // Random: the seed's LCG values in -1..1, times the phase.
    v.phaseMode = 1.0f;
    v.randomSeed = 7.0f;
    dsp.SetParameters(v);
    uint32_t x = 7;
    for (long c = 0; c < 6; ++c) {
        x = x * 1664525u + 1013904223u;
        const double r = static_cast<int32_t>(x) / 2147483648.0;
        EXPECT_NEAR(dsp.GetPhaseOffset(c), r, 1e-5) << c;
    }
}

TEST(LfoDelayDSPTest, HostileInputStaysFiniteAndBounded) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::vector<float>> signals;
    signals.emplace_back(20000, 0.0f);                                // silence
    signals.emplace_back(20000, 1.0f);                                // DC
    signals.emplace_back(20000);
    for (size_t t = 0; t < 20000; ++t) signals.back()[t] = (t / 50) % 2 ? 1.0f : -1.0f;  // square
    signals.emplace_back(20000, 0.5f);
    signals.back()[100] = nan;
    signals.back()[200] = inf;
    signals.back()[300] = -inf;
    for (float feedback : {99.0f, -99.0f}) {
        for (const auto& in : signals) {
            CLfoDelayDSP dsp(kRate, 2, 2, 0, nullptr);
            Values v = Plain(100.0f, 0.0f, 100.0f, 20.0f);
            v.feedback = feedback;
            v.volumeModulation = 100.0f;
            v.deWarble = 1.0f;
            v.allPass = 1.0f;
            v.allPassLeft = 1e9f;  // beyond the rate: held below 0.45 x rate
            v.allPassRight = -5.0f;
            dsp.SetParameters(v);
            dsp.Reset();
            const auto outs = RunDSP(dsp, {in, in}, 2, 8192 + 100);
            for (const auto& out : outs)
                for (float y : out) {
                    ASSERT_TRUE(std::isfinite(y));
                    ASSERT_LT(std::fabs(y), 250.0f);  // 1 / (1 - 0.99) plus the dry part
                }
            if (in[0] == 0.0f && in[19999] == 0.0f) {
                for (float y : outs[0]) ASSERT_LT(std::fabs(y), 1e-6f);
            }
        }
    }
}

}  // namespace
