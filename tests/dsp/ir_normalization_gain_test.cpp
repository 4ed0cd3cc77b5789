#include "dsp/ir_normalization_gain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

double Lifted(double correctionDb) { return std::pow(10.0, (correctionDb + 10.1) / 20.0); }

TEST(IRNormalizationGain, SilenceAndCancellingChannelsGetTheRateCorrectionAlone) {
    // Correction by rate: breakpoints, interpolation between them and the end
    // values held outside the table.
    struct Case { float rate; double correctionDb; } cases[] = {
        {44100.0f, 0.0},
        {32000.0f, 2.0 * (44100.0 - 32000.0) / 20100.0},  // about 1.204 dB
        {50000.0f, -0.4 - 2.4 * 2000.0 / 40200.0},
        {5512.5f, 5.4},
        {130000.0f, -3.2},
        {400000.0f, -3.2},
        {0.0f, 5.0},
    };
    std::vector<float> zeros(5000, 0.0f);
    for (const auto& c : cases) {
        const float* silent[2] = {zeros.data(), zeros.data()};
        EXPECT_NEAR(IRNormalizationGain(silent, 2, long(zeros.size()), c.rate), Lifted(c.correctionDb), 1e-4) << c.rate;
    }
    EXPECT_NEAR(IRNormalizationGain(nullptr, 0, 0, 44100.0f), 3.199, 1e-3);

    std::vector<float> a(9000), b(9000);
    for (size_t n = 0; n < a.size(); ++n) b[n] = -(a[n] = std::sin(0.01f * n));
    const float* cancelling[2] = {a.data(), b.data()};
    EXPECT_NEAR(IRNormalizationGain(cancelling, 2, long(a.size()), 44100.0f), Lifted(0.0), 1e-4);
}

TEST(IRNormalizationGain, FoldsTheResponseOntoWindowsOf4096SamplesAt44k) {
    // A unit impulse: both folds hold one 1, so the spread is sqrt(2).
    std::vector<float> impulse(100, 0.0f);
    impulse[0] = 1.0f;
    const float* one[1] = {impulse.data()};
    EXPECT_NEAR(IRNormalizationGain(one, 1, 100, 44100.0f), Lifted(0.0) / std::sqrt(2.0), 1e-5);  // about 2.262

    // Two windows of a constant 1: the plain fold holds 2 everywhere, the
    // alternating one 0, so the spread is sqrt(4096 x 4) = 128.
    std::vector<float> constant(2 * 4096, 1.0f);
    const float* flat[1] = {constant.data()};
    EXPECT_NEAR(IRNormalizationGain(flat, 1, long(constant.size()), 44100.0f), Lifted(0.0) / 128.0, 1e-6);

    // At 88.2 kHz the window doubles: the same samples fall into one window
    // whose two folds hold 1 each, spread sqrt(8192 x 2) = 128.
    EXPECT_NEAR(IRNormalizationGain(flat, 1, long(constant.size()), 88200.0f), Lifted(-2.8) / 128.0, 1e-6);

    // A partial last window: 4096 + 100 samples of 1 give 2 on 100 places
    // and 1 on the rest in the plain fold, 0 and 1 in the alternating one.
    const long partial = 4096 + 100;
    const double spread = std::sqrt(100 * 4.0 + 3996 * 1.0 + 3996 * 1.0);
    EXPECT_NEAR(IRNormalizationGain(flat, 1, partial, 44100.0f), Lifted(0.0) / spread, 1e-6);
}

TEST(IRNormalizationGain, DamagedRatesGiveAFiniteGain) {
    std::vector<float> impulse(10, 0.0f);
    impulse[0] = 1.0f;
    const float* one[1] = {impulse.data()};
    for (float rate : {NAN, INFINITY, -44100.0f, 1.0e30f}) EXPECT_TRUE(std::isfinite(IRNormalizationGain(one, 1, 10, rate))) << rate;
}

}  // namespace
