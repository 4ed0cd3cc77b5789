// The FIR designs and the filter built on the partitioned convolver.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "dsp/fir_filter.h"
#include "plugin-framework/proc_data.h"
#include "tests/dsp/response_support.h"

namespace {

std::vector<float> Noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (auto& v : x) v = dist(rng);
    return x;
}

TEST(FirFilter, LimitsItsSizesAndDelaysByOnePartition) {
    CProcData context(8192);
    CFIRFilter big(&context, 1, 14, 0);
    EXPECT_EQ(big.GetLatency(), 4096);
    EXPECT_EQ(big.GetLength(), 4096);

    CFIRFilter filter(&context, 1, 8, 9);  // 512 taps, 128-frame partitions
    const auto taps = Noise(512, 4);
    filter.SetImpulse(0, long(taps.size()), taps.data(), false);
    filter.Reset();
    std::vector<float> in(1024, 0.0f), out(1024);
    in[0] = 1.0f;
    for (long pos = 0; pos < 1024; pos += 100) {
        const long frames = std::min(100L, 1024 - pos);
        context.BeginBlock(frames, pos);
        filter.SetInput(0, in.data() + pos);
        filter.SetOutput(0, out.data() + pos);
        filter.Process();
    }
    for (long n = 0; n < 1024; ++n) {
        const float expected = n >= 128 && n < 128 + 512 ? taps[n - 128] : 0.0f;
        ASSERT_NEAR(out[n], expected, 1e-5f) << n;
    }
}

TEST(FirDesign, ImpulseIsPaddedOrCut) {
    CFIRDesign design(44100.0f, 3);
    const float five[] = {1, 2, 3, 4, 5};
    design.SetImpulse(5, five, false);
    EXPECT_EQ(std::vector<float>(design.GetImpulse(), design.GetImpulse() + 8),
              (std::vector<float>{1, 2, 3, 4, 5, 0, 0, 0}));
    const auto many = Noise(20, 5);
    design.SetImpulse(20, many.data(), false);
    EXPECT_EQ(std::vector<float>(design.GetImpulse(), design.GetImpulse() + 8),
              std::vector<float>(many.begin(), many.begin() + 8));
}

// The low-pass taps are the sinc times the chosen window, normalised to
// unity gain at DC and symmetric about L/2 - 1.
TEST(FirDesign, LowpassFollowsItsWindows) {
    const long k = 6, L = 64, c = L / 2 - 1;
    const float divisor = 3.0f;
    CFIRDesign design(44100.0f, k);

    auto sinc = [&](long i) { const double x = double(i) * M_PI / divisor; return std::sin(x) / x; };
    auto hann = [&](long i) { return 0.5 * std::cos(2.0 * M_PI * double(i) / double(L)) + 0.5; };
    // Dolph-Chebyshev window from its definition: the inverse DFT of the
    // Chebyshev polynomial response, evaluated in double precision.
    const double r = std::pow(10.0, -80.0 / 20.0);
    const long N = c, M = 2 * N;
    const double K = double(M + 1), x0 = std::cosh(std::acosh(1.0 / r) / double(M));
    auto chebyshev = [&](long n) {
        double sum = 1.0;
        for (long i = 1; i <= N; ++i) {
            const double x = x0 * std::cos(double(i) * M_PI / K);
            const double T = std::fabs(x) > 1 ? std::cosh(double(M) * std::acosh(x)) : std::cos(double(M) * std::acos(x));
            sum += 2.0 * r * T * std::cos(2.0 * M_PI * double(i * n) / K);
        }
        return sum / K;
    };

    for (bool useChebyshev : {false, true}) {
        design.DesignLowpass(divisor, false, useChebyshev, -80.0f);
        const float* taps = design.GetImpulse();
        std::vector<double> expected(L, 0.0);
        double sum = 0.0;
        for (long i = -(L / 2 - 1); i <= L / 2 - 1; ++i) {
            const double window = useChebyshev ? chebyshev(i) / chebyshev(0) : hann(i);
            expected[c + i] = window * (i == 0 ? 1.0 : sinc(std::labs(i)));
            sum += expected[c + i];
        }
        double tapSum = 0.0;
        for (long i = 0; i < L; ++i) {
            EXPECT_NEAR(taps[i], expected[i] / sum, 2e-5) << (useChebyshev ? "chebyshev " : "hann ") << i;
            tapSum += taps[i];
        }
        EXPECT_NEAR(tapSum, 1.0, 1e-5);
        EXPECT_EQ(taps[L - 1], 0.0f);
        for (long i = 1; i < L / 2; ++i) EXPECT_EQ(taps[c - i], taps[c + i]);
    }
    design.DesignLowpass(1.0f, false, false, 0.0f);
    for (long i = 0; i < L; ++i) EXPECT_NEAR(design.GetImpulse()[i], i == c ? 1.0f : 0.0f, 1e-6f);
}

std::vector<float> MagnitudeDb(const float* taps, long count, const std::vector<double>& hz, double rate) {
    std::vector<float> impulse(taps, taps + count), out;
    for (double f : hz) out.push_back(float(dsp_test::Db(dsp_test::MeasuredMagnitude(impulse, f, rate))));
    return out;
}

TEST(FirDesign, FlatResponseGivesCentredImpulse) {
    const long k = 8, L = 256;
    CFIRDesign design(48000.0f, k);
    const float freqs[] = {0.0f, 24000.0f}, values[] = {1.0f, 1.0f};
    design.DesignFromResponse(2, freqs, values, false);
    const float* taps = design.GetImpulse();
    long peak = 0;
    for (long i = 1; i < L; ++i) {
        if (std::fabs(taps[i]) > std::fabs(taps[peak])) peak = i;
    }
    EXPECT_EQ(peak, L / 2);
    for (float db : MagnitudeDb(taps, L, {200, 2000, 10000, 20000}, 48000.0)) EXPECT_NEAR(db, 0.0f, 0.1f);
    // Flat up to and including half the rate: a pure delay, nothing beside it.
    EXPECT_NEAR(taps[L / 2], 1.0f, 1e-5f);
    for (long i = 0; i < L; ++i)
        if (i != L / 2) EXPECT_NEAR(taps[i], 0.0f, 1e-5f) << i;
}

TEST(FirDesign, MinimumPhaseKeepsMagnitudeAndMovesEnergyForward) {
    const long k = 9, L = 512;
    CFIRDesign design(48000.0f, k);
    const float freqs[] = {0, 4000, 6000, 24000}, values[] = {1, 1, 0.1f, 0.1f};
    design.DesignFromResponse(4, freqs, values, false);
    std::vector<float> linear(design.GetImpulse(), design.GetImpulse() + L);
    design.DesignFromResponse(4, freqs, values, true);
    std::vector<float> minimum(design.GetImpulse(), design.GetImpulse() + L);
    const std::vector<double> hz{500, 3000, 5000, 8000, 15000};
    const auto a = MagnitudeDb(linear.data(), L, hz, 48000.0), b = MagnitudeDb(minimum.data(), L, hz, 48000.0);
    for (std::size_t i = 0; i < hz.size(); ++i) EXPECT_NEAR(b[i], a[i], 0.2) << hz[i];
    double head = 0.0, total = 0.0;
    for (long i = 0; i < L; ++i) {
        total += double(minimum[i]) * minimum[i];
        if (i < L / 8) head += double(minimum[i]) * minimum[i];
    }
    EXPECT_GT(head / total, 0.9);
}

}  // namespace
