// The fuzz stage: its shaper on settled DC, the tone filter's corner, the
// clamping of its parameters, its silence before the first parameters and
// its behaviour on bad and extreme input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/fuzz_distortion.h"

namespace {

// The shaper as defined: -1 at or below u = -1, (u + 1)^2 - 1 above that,
// never more than 1.
double ExpectedShape(double u) {
    if (u <= -1.0) return -1.0;
    return std::min(1.0, (u + 1.0) * (u + 1.0) - 1.0);
}

std::vector<float> Process(CFuzzDistortion& fuzz, const std::vector<float>& in) {
    std::vector<float> source = in, out(in.size());
    float* ins[] = {source.data()};
    float* outs[] = {out.data()};
    TBufferList list{0, static_cast<int32_t>(in.size()), ins, outs};
    fuzz.ProcessBlock(list);
    return out;
}

double Amplitude(const std::vector<float>& v, size_t from) {
    double peak = 0.0;
    for (size_t i = from; i < v.size(); ++i) peak = std::max(peak, std::fabs(double(v[i])));
    return peak;
}

TEST(FuzzDistortion, SettledDcFollowsTheShaperTimesTheLevel) {
    struct Case {
        float driveDb, dc, levelDb;
    } cases[] = {
        {0, 0.2f, 0},     // quadratic region: 2u + u^2
        {0, -0.5f, -6},   // negative side, still above -1
        {6, -0.8f, 0},    // drive pushes it past -1: hard -1
        {0, 0.5f, 0},     // above sqrt(2) - 1: flat at 1
        {-20, 0.3f, 12},  // little drive, raised level
        {20, 0.0f, 0},    // silence stays (almost) silent
    };
    for (const Case& c : cases) {
        CFuzzDistortion fuzz(44100, 1);
        ASSERT_EQ(fuzz.SetParameters(c.driveDb, 3000, c.levelDb), 0);
        fuzz.Reset();
        const std::vector<float> out = Process(fuzz, std::vector<float>(20000, c.dc));
        // The tone low pass passes DC at unity once it has settled.
        const double drive = std::pow(10.0, c.driveDb / 20.0), level = std::pow(10.0, c.levelDb / 20.0);
        const double expected = ExpectedShape(drive * (double(c.dc) + 1e-10)) * level;
        EXPECT_NEAR(out.back(), expected, 1e-4 * std::max(1.0, std::fabs(expected)))
            << "drive " << c.driveDb << " dc " << c.dc;
    }
}

TEST(FuzzDistortion, ShaperSaturatesAtTheDefinedPoints) {
    EXPECT_EQ(CFuzzDistortion::Shape(-1.0f), -1.0f);
    EXPECT_EQ(CFuzzDistortion::Shape(-7.0f), -1.0f);
    EXPECT_EQ(CFuzzDistortion::Shape(0.4143f), 1.0f);
    EXPECT_EQ(CFuzzDistortion::Shape(1e30f), 1.0f);
    EXPECT_FLOAT_EQ(CFuzzDistortion::Shape(0.25f), float(ExpectedShape(0.25)));
    EXPECT_FLOAT_EQ(CFuzzDistortion::Shape(-0.6f), float(ExpectedShape(-0.6)));
}

TEST(FuzzDistortion, ShaperMatchesTheFormulaInFloatAcrossItsCorners) {
    // The shaper as written from its definition, branch and all, in float:
    // the stage's form must give the same bits everywhere, including just
    // either side of both corners and on non-finite values.
    auto straight = [](float u) {
        if (u < -1.0f) return -1.0f;
        const float v = u + 1.0f;
        return std::min(1.0f, v * v - 1.0f);
    };
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> inputs = {std::nanf(""), inf, -inf, 3e38f, -3e38f, 0.0f, -0.0f, 1e-40f, -1e-40f};
    for (float corner : {-1.0f, 0.41421356f}) {
        float below = corner, above = corner;
        for (int i = 0; i < 64; ++i) {
            inputs.push_back(below = std::nextafter(below, -inf));
            inputs.push_back(above = std::nextafter(above, inf));
        }
        inputs.push_back(corner);
    }
    for (int i = -40000; i <= 40000; ++i) inputs.push_back(float(i) * 1e-4f);
    for (float u : inputs) {
        const float expected = straight(u), got = CFuzzDistortion::Shape(u);
        ASSERT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected))) << u << " " << got;
    }
}

TEST(FuzzDistortion, ToneFrequencyIsTheLowPassCorner) {
    // Little drive and a tiny signal keep the shaper linear (s ~ 2u), so
    // the output shows the tone filter alone: -3 dB at its frequency.
    const float rate = 44100, tone = 2000;
    auto gainAt = [&](double hz) {
        CFuzzDistortion fuzz(rate, 1);
        fuzz.SetParameters(-20, tone, 0);
        fuzz.Reset();
        std::vector<float> in(44100);
        for (size_t i = 0; i < in.size(); ++i) in[i] = float(1e-3 * std::sin(2.0 * M_PI * hz * double(i) / rate));
        return Amplitude(Process(fuzz, in), 22050) / (2.0 * 0.1 * 1e-3);
    };
    EXPECT_NEAR(gainAt(40), 1.0, 0.01);
    EXPECT_NEAR(gainAt(tone), std::sqrt(0.5), 0.01);
    EXPECT_LT(gainAt(15000), 0.2);
}

TEST(FuzzDistortion, ParametersOutOfRangeAreClampedAndReported) {
    CFuzzDistortion reference(44100, 1);
    ASSERT_EQ(reference.SetParameters(100, 20, 40), 0);
    CFuzzDistortion fuzz(44100, 1);
    EXPECT_EQ(fuzz.SetParameters(150, 10, 50), CFuzzDistortion::kClamped);
    EXPECT_EQ(fuzz.GetDriveGain(), reference.GetDriveGain());
    EXPECT_EQ(fuzz.GetToneCoefficient(), reference.GetToneCoefficient());
    EXPECT_EQ(fuzz.GetLevelGain(), reference.GetLevelGain());

    struct Case {
        float drive, tone, level;
        uint16_t status;
    } cases[] = {
        {0, 1000, 0, 0},
        {-20, 20000, -100, 0},
        {-21, 1000, 0, CFuzzDistortion::kClamped},
        {0, 20001, 0, CFuzzDistortion::kClamped},
        {0, 1000, -101, CFuzzDistortion::kClamped},
        {std::nanf(""), 1000, 0, CFuzzDistortion::kClamped},
        {0, std::numeric_limits<float>::infinity(), 0, CFuzzDistortion::kClamped},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fuzz.SetParameters(c.drive, c.tone, c.level), c.status) << c.drive << " " << c.tone << " " << c.level;
        EXPECT_TRUE(std::isfinite(fuzz.GetDriveGain()));
        EXPECT_TRUE(std::isfinite(fuzz.GetToneCoefficient()));
    }
}

TEST(FuzzDistortion, ToneStaysBelowHalfALowSampleRate) {
    // At 32 kHz a 20 kHz tone would put the filter's pole outside the unit
    // circle: it is held at 0.49 x the rate and the output stays bounded.
    CFuzzDistortion fuzz(32000, 1);
    EXPECT_EQ(fuzz.SetParameters(20, 20000, 0), CFuzzDistortion::kClamped);
    const double w = M_PI * 0.49;
    EXPECT_NEAR(fuzz.GetToneCoefficient(), std::tan(w) / (1.0 + std::tan(w)), 1e-5);
    fuzz.Reset();
    std::vector<float> in(32000);
    for (size_t i = 0; i < in.size(); ++i) in[i] = (i / 37) % 2 ? 1.0f : -1.0f;
    // A first-order low pass with a stable pole never exceeds twice its
    // input; an unstable one would have run away within the second.
    EXPECT_LE(Amplitude(Process(fuzz, in), 0), 2.0);
}

TEST(FuzzDistortion, SilentUntilTheFirstParameters) {
    // Straight after construction, without a reset: neither the shaped nor
    // the dry signal may come through.
    CFuzzDistortion fuzz(44100, 2);
    std::vector<float> l(4096, 0.7f), r(4096, -0.7f), outL(4096, 1.0f), outR(4096, 1.0f);
    float* ins[] = {l.data(), r.data()};
    float* outs[] = {outL.data(), outR.data()};
    TBufferList list{0, 4096, ins, outs};
    fuzz.ProcessBlock(list);
    for (int i = 0; i < 4096; ++i) {
        ASSERT_LT(std::fabs(outL[i]), 1e-20f) << i;
        ASSERT_LT(std::fabs(outR[i]), 1e-20f) << i;
    }
}

TEST(FuzzDistortion, ResetJumpsToTheTargetsWithoutAGlide) {
    CFuzzDistortion fuzz(44100, 1);
    fuzz.SetParameters(6, 1000, -3);
    fuzz.Reset();
    const std::vector<float> out = Process(fuzz, {0.1f});
    // The first sample already runs at the target drive, tone and level.
    const double g = double(fuzz.GetToneCoefficient());
    const double shaped = ExpectedShape(double(fuzz.GetDriveGain()) * (0.1 + 1e-10));
    EXPECT_NEAR(out[0], shaped * g * fuzz.GetLevelGain(), 1e-6);

    // Without a reset the drive glides up from nothing.
    CFuzzDistortion gliding(44100, 1);
    gliding.SetParameters(6, 1000, -3);
    EXPECT_LT(std::fabs(Process(gliding, {0.1f})[0]), 1e-5);
}

TEST(FuzzDistortion, InPlaceMatchesSeparateBuffers) {
    std::vector<float> in(1000);
    for (size_t i = 0; i < in.size(); ++i) in[i] = float(0.8 * std::sin(0.03 * double(i)));
    CFuzzDistortion a(44100, 1), b(44100, 1);
    a.SetParameters(12, 5000, -6);
    b.SetParameters(12, 5000, -6);
    const std::vector<float> separate = Process(a, in);
    std::vector<float> shared = in;
    float* ins[] = {shared.data()};
    float* outs[] = {shared.data()};
    TBufferList list{0, 1000, ins, outs};
    b.ProcessBlock(list);
    EXPECT_EQ(shared, separate);
}

TEST(FuzzDistortion, BadAndExtremeInputStaysFinite) {
    CFuzzDistortion fuzz(44100, 1);
    fuzz.SetParameters(100, 20000, 40);
    fuzz.Reset();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> in = {std::nanf(""), inf, -inf, 3e38f, -3e38f, 1.0f, -1.0f, 0.0f};
    in.resize(4096, 1.0f);
    const std::vector<float> out = Process(fuzz, in);
    // The shaper never leaves -1..1 and the low pass cannot overshoot twice
    // that, so the level (40 dB) bounds the output.
    for (float v : out) {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_LE(std::fabs(v), 2.0f * 100.0f);
    }
}

}  // namespace
