// The harmonic exciter against its definitions: coefficients, the split's
// response, the dry path when no harmonics are asked for, which harmonics
// each colour adds, the limit at full scale, and the range codes.

#include "dsp/harmonic_exciter_dsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "toolkit/foundation/exceptions.h"

namespace {

constexpr double kPi = 3.14159265358979;

std::vector<float> Excite(CHarmonicExciterDSP& dsp, const std::vector<float>& in) {
    std::vector<float> out(in.size());
    dsp.ProcessChannel(in.data(), out.data(), static_cast<long>(in.size()), 0);
    return out;
}

std::vector<float> Sine(double hz, double amplitude, size_t n, double rate = 44100.0) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<float>(amplitude * std::sin(2 * kPi * hz * i / rate));
    return v;
}

// Magnitude of one frequency in the second half of the signal (settled).
double Magnitude(const std::vector<float>& x, double hz, double rate = 44100.0) {
    double re = 0, im = 0;
    const size_t start = x.size() / 2;
    for (size_t i = start; i < x.size(); ++i) {
        re += x[i] * std::cos(2 * kPi * hz * i / rate);
        im += x[i] * std::sin(2 * kPi * hz * i / rate);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(x.size() - start);
}

double Rms(const std::vector<float>& x) {
    double sum = 0;
    for (size_t i = x.size() / 2; i < x.size(); ++i) sum += double(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(x.size() - x.size() / 2));
}

TEST(HarmonicExciterDSP, CoefficientsFollowTheirDefinitions) {
    struct Case { float rate, frequency, harmonics; };
    for (Case c : {Case{44100, 1000, 20}, {48000, 20, 0}, {96000, 20000, 1000}, {22050, 5000, 150}}) {
        CHarmonicExciterDSP dsp(c.rate, 1, 1);
        EXPECT_EQ(dsp.SetParameters(c.frequency, 0, c.harmonics, 1), 0);
        const double w = c.frequency * kPi / c.rate;
        const double hA = 1.0 / (1.0 / std::tan(w) + 1.0);
        EXPECT_NEAR(dsp.GetSplitA(), hA, 1e-5 * std::max(1.0, std::fabs(hA))) << c.frequency;
        EXPECT_NEAR(dsp.GetSplitB(), 2 * hA - 1, 1e-5) << c.frequency;
        const double k = 1.0 / std::tan(2 * kPi * 5000.0 / (8.0 * c.rate));
        const double k0 = 1.0 / (1.2872 * k + 1 + 0.4142 * k * k);
        EXPECT_NEAR(dsp.GetHarmonicGain(), k0 * 4 * c.harmonics * 0.01, 1e-4 * k0 * 4 * c.harmonics * 0.01 + 1e-12);
    }
}

TEST(HarmonicExciterDSP, ResponseOfTheUpperPart) {
    // The split's lower part is a first-order bilinear low-pass: at the split
    // frequency it passes 1/sqrt(2), so the upper part lies at
    // 20 log10(1 - 1/sqrt 2); near the Nyquist frequency the lower part is
    // gone, and far below the split the upper part vanishes.
    const float rate = 44100;
    CHarmonicExciterDSP dsp(rate, 1, 1);
    dsp.SetParameters(2000, 0, 20, 1);
    const double w = 2 * kPi * 2000 / rate;
    EXPECT_NEAR(dsp.GetResponse(std::sin(w), std::cos(w)), 20 * std::log10(1 - std::sqrt(0.5)), 0.01);
    const double nyquist = kPi * 0.999;
    EXPECT_NEAR(dsp.GetResponse(std::sin(nyquist), std::cos(nyquist)), 0.0, 0.01);
    const double low = 2 * kPi * 20 / rate;
    EXPECT_LT(dsp.GetResponse(std::sin(low), std::cos(low)), -35.0f);
}

TEST(HarmonicExciterDSP, WithoutHarmonicsTheOutputIsTheInputTimesTheDryGain) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-1, 1);
    std::vector<float> noise(20000);
    for (float& x : noise) x = uniform(random);
    for (float input : {1.0f, 0.0f}) {
        for (float color : {0.0f, 1.0f}) {
            CHarmonicExciterDSP dsp(44100, 1, 1);
            dsp.SetParameters(1000, color, 0, input);
            const auto out = Excite(dsp, noise);
            for (size_t i = 0; i < noise.size(); ++i)
                ASSERT_NEAR(out[i], noise[i] * input, 1e-6) << "input " << input << " at " << i;
        }
    }
}

TEST(HarmonicExciterDSP, ColourOneAddsTheSecondHarmonicColourTwoTheThird) {
    const auto tone = Sine(3000, 0.5, 1 << 15);
    double second[2], third[2];
    for (int color : {0, 1}) {
        CHarmonicExciterDSP dsp(44100, 1, 1);
        dsp.SetParameters(1000, static_cast<float>(color), 100, 0);  // only the generated part
        const auto out = Excite(dsp, tone);
        second[color] = Magnitude(out, 6000);
        third[color] = Magnitude(out, 9000);
    }
    EXPECT_GT(second[0], 5 * third[0]);
    EXPECT_GT(third[1], 5 * second[1]);
}

TEST(HarmonicExciterDSP, LevelStopsGrowingAtFullScale) {
    double quiet = 0, loud = 0, louder = 0;
    for (auto [amplitude, level] : {std::pair{0.05, &quiet}, {2.0, &loud}, {8.0, &louder}}) {
        CHarmonicExciterDSP dsp(44100, 1, 1);
        dsp.SetParameters(1000, 1, 200, 0);
        *level = Rms(Excite(dsp, Sine(5000, amplitude, 1 << 14)));
    }
    EXPECT_GT(loud, 10 * quiet);       // below full scale the level follows the input
    EXPECT_LT(louder, 1.25 * loud);    // four times the input, almost the same level
}

TEST(HarmonicExciterDSP, OutOfRangeValuesAreClampedAndReported) {
    struct Case { float frequency, color, harmonics, input; int16_t code; float shape, dry; };
    const float nan = std::nanf("");
    const Case cases[] = {
        {1000, 0, 20, 1, 0, 0, 1},       {1000, 1, 20, 0, 0, -1, 0},   {1000, 0.5f, 20, 0.5f, 0, -0.5f, 1},
        {10, 0, 20, 1, 1005, 0, 1},      {30000, 0, 20, 1, 1005, 0, 1}, {1000, 3, 20, 1, 1005, -1, 1},
        {1000, -2, 20, 1, 1005, 0, 1},   {1000, 0, 2000, 1, 1005, 0, 1}, {1000, 0, -5, 1, 1005, 0, 1},
        {1000, 0, 20, 4, 1005, 0, 1},    {1000, 0, 20, -1, 1005, 0, 0},  {nan, nan, nan, nan, 1005, 0, 0},
    };
    for (const Case& c : cases) {
        CHarmonicExciterDSP dsp(44100, 2, 2);
        EXPECT_EQ(dsp.SetParameters(c.frequency, c.color, c.harmonics, c.input), c.code) << c.frequency;
        EXPECT_EQ(dsp.GetShape(), c.shape) << c.color;
        EXPECT_EQ(dsp.GetDryGain(), c.dry) << c.input;
        EXPECT_TRUE(std::isfinite(dsp.GetSplitA()) && std::isfinite(dsp.GetHarmonicGain()));
    }
}

TEST(HarmonicExciterDSP, RefusesChannelCountsItCannotServe) {
    for (auto [in, out] : {std::pair{0L, 0L}, {1L, 2L}, {2L, 1L}, {3L, 3L}})
        EXPECT_THROW(CHarmonicExciterDSP(44100, in, out), GSysMemoryException) << in << "->" << out;
}

TEST(HarmonicExciterDSP, ResetClearsTheChannelState) {
    const auto tone = Sine(4000, 0.8, 4096);
    CHarmonicExciterDSP dsp(44100, 1, 1);
    dsp.SetParameters(1000, 0, 100, 1);
    const auto first = Excite(dsp, tone);
    Excite(dsp, Sine(7000, 0.3, 1000));
    dsp.Reset();
    EXPECT_EQ(Excite(dsp, tone), first);
}

}  // namespace
