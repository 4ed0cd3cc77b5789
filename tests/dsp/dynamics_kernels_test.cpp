// The compressor engine's block loops against plain per-sample loops written
// here: every length around the four-sample step, unaligned starts, and
// samples that are NaN, infinite, negative zero or denormal.

#include "dsp/dynamics_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/accelerate/vector_ops.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDenormal = std::numeric_limits<float>::denorm_min();

constexpr long kLengths[] = {0, 1, 3, 4, 5, 7, 8, 9, 13, 64, 67};

// Ordinary samples with the awkward ones spread over the lanes; `seed`
// shifts where they fall.
std::vector<float> Samples(long n, int seed) {
    static constexpr float kAwkward[] = {kNaN, -kInf, -0.0f, kDenormal, kInf, -2.5f};
    std::vector<float> x(n + 1);  // one more, for an unaligned start
    for (long j = 0; j < n + 1; ++j) {
        x[j] = std::sin(0.37f * static_cast<float>(j + seed)) * static_cast<float>(1 + j % 5);
        if ((j + seed) % 5 == 0) x[j] = kAwkward[(j + seed) % 6];
    }
    return x;
}

uint32_t Bits(float x) { return std::bit_cast<uint32_t>(x); }

void ExpectSameBits(const std::vector<float>& expected, const std::vector<float>& actual, long n) {
    for (long j = 0; j < n; ++j) ASSERT_EQ(Bits(expected[j]), Bits(actual[j])) << "sample " << j << " of " << n;
}

float PlainPeak(const float* x, long n) {
    float peak = 0.0f;
    for (long j = 0; j < n; ++j) peak = std::max(peak, std::fabs(x[j]));
    return peak;
}

TEST(DynamicsKernels, PeakScaleAndMultiplyMatchThePlainLoops) {
    for (long n : kLengths) {
        for (int seed : {0, 1, 2, 3}) {
            const std::vector<float> x = Samples(n, seed), g = Samples(n, seed + 7);
            const float* in = x.data() + 1;
            EXPECT_EQ(Bits(dsp::PeakMagnitude(in, n)), Bits(PlainPeak(in, n))) << n;

            std::vector<float> expected(n), actual(n, 9.0f);
            for (long j = 0; j < n; ++j) expected[j] = in[j] * 0.3f;
            const float peak = dsp::ScaleWithPeak(in, 0.3f, actual.data(), n);
            ExpectSameBits(expected, actual, n);
            EXPECT_EQ(Bits(peak), Bits(PlainPeak(expected.data(), n))) << n;

            std::fill(actual.begin(), actual.end(), 9.0f);
            platform::accelerate::ScalarMultiply(in, 0.3f, actual.data(), static_cast<std::size_t>(n));
            ExpectSameBits(expected, actual, n);

            for (long j = 0; j < n; ++j) expected[j] = in[j] * g[j + 1];
            actual.assign(in, in + n);
            platform::accelerate::Multiply(actual.data(), g.data() + 1, actual.data(), static_cast<std::size_t>(n));  // in place
            ExpectSameBits(expected, actual, n);
        }
    }
}

TEST(DynamicsKernels, MaxMagnitudeKeepsStdMaxTreatmentOfNaN) {
    for (long n : kLengths) {
        const std::vector<float> x = Samples(n, 0), acc = Samples(n, 2);
        std::vector<float> expected(n), actual(acc.begin() + 1, acc.end());
        for (long j = 0; j < n; ++j) expected[j] = std::max(std::fabs(acc[j + 1]), std::fabs(x[j + 1]));
        dsp::MaxMagnitude(x.data() + 1, actual.data(), n);
        ExpectSameBits(expected, actual, n);
    }
    // The rule itself, lane by lane: a NaN in the new samples is passed
    // over, a NaN already accumulated stays.
    std::vector<float> acc = {kNaN, 0.5f, -3.0f, kNaN};
    const std::vector<float> x = {0.25f, kNaN, 2.0f, kNaN};
    dsp::MaxMagnitude(x.data(), acc.data(), 4);
    EXPECT_TRUE(std::isnan(acc[0]));
    EXPECT_EQ(acc[1], 0.5f);
    EXPECT_EQ(acc[2], 3.0f);
    EXPECT_TRUE(std::isnan(acc[3]));
}

TEST(DynamicsKernels, ClearNonFiniteLeavesOnlyFiniteSamplesAndTheirPeak) {
    for (long n : kLengths) {
        for (int seed : {0, 1, 2, 3}) {
            const std::vector<float> x = Samples(n, seed);
            std::vector<float> expected(x.begin() + 1, x.end()), actual = expected;
            for (float& v : expected)
                if (!std::isfinite(v)) v = 0.0f;
            const float peak = dsp::ClearNonFiniteWithPeak(actual.data(), n);
            ExpectSameBits(expected, actual, n);
            EXPECT_EQ(Bits(peak), Bits(PlainPeak(expected.data(), n))) << n;
        }
    }
}

}  // namespace
