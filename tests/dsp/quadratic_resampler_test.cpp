#include "dsp/quadratic_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<float> Ramp(int n, float scale = 1.0f) {
    std::vector<float> v(n);
    for (int i = 0; i < n; ++i) v[i] = scale * static_cast<float>(i * i % 17) - 3.0f;
    return v;
}

TEST(QuadraticResampler, EqualRatesCopyTheInput) {
    const std::vector<float> in = Ramp(40);
    std::vector<float> out(100, -99.0f);
    CQuadraticResampler r;
    EXPECT_EQ(r.Process(out.data(), 100, 1.0, in.data(), 40, 1.0, 0, 1, nullptr, nullptr), 38);
    for (int i = 0; i < 38; ++i) EXPECT_EQ(out[i], in[i]) << i;
    EXPECT_EQ(out[38], -99.0f);
}

TEST(QuadraticResampler, DoublingInterleavesQuadraticMidpoints) {
    const std::vector<float> in = Ramp(20);
    std::vector<float> out(64);
    CQuadraticResampler r;
    const long n = r.Process(out.data(), 64, 2.0, in.data(), 20, 1.0, 0, 1, nullptr, nullptr);
    ASSERT_GE(n, 30);
    // Output 2k sits on input k; output 2k+1 between k and k+1 with the
    // previous input k-1 as third point (k-1 is 0 before the stream).
    for (int k = 0; 2 * k + 1 < n; ++k) {
        EXPECT_FLOAT_EQ(out[2 * k], in[k]) << k;
        const float prev = k > 0 ? in[k - 1] : 0.0f;
        EXPECT_NEAR(out[2 * k + 1], -0.125f * prev + 0.75f * in[k] + 0.375f * in[k + 1], 1e-5) << k;
    }
}

TEST(QuadraticResampler, ContinuesAStreamOnlyWithTheMatchingTag) {
    // A slow sine at ratio 1.5 in one call and in two calls must agree.
    std::vector<float> in(400);
    for (int i = 0; i < 400; ++i) in[i] = static_cast<float>(std::sin(0.05 * i));
    std::vector<float> whole(1000), parts(1000);
    CQuadraticResampler a, b;
    const long n = a.Process(whole.data(), 1000, 1.5, in.data(), 400, 1.0, 7, 1, nullptr, nullptr);
    const long first = b.Process(parts.data(), 1000, 1.5, in.data(), 200, 1.0, 7, 1, nullptr, nullptr);
    const long second = b.Process(parts.data() + first, 1000, 1.5, in.data() + 200, 200, 1.0,
                                  7 + first, 1, nullptr, nullptr);
    EXPECT_EQ(first + second, n);
    for (long i = 0; i < n; ++i) EXPECT_NEAR(parts[i], whole[i], 1e-6) << i;
    // Any other tag restarts: the first output is the first input again.
    float restart = 0;
    b.Process(&restart, 1, 1.5, in.data() + 100, 10, 1.0, 3, 1, nullptr, nullptr);
    EXPECT_EQ(restart, in[100]);
}

TEST(QuadraticResampler, HandlesStridedStereoSeparateOrSummed) {
    std::vector<float> frames(2 * 30);
    for (int i = 0; i < 30; ++i) {
        frames[2 * i] = static_cast<float>(i);
        frames[2 * i + 1] = static_cast<float>(100 - i);
    }
    std::vector<float> left(40), right(40), mono(40);
    CQuadraticResampler split, summed;
    const long n = split.Process(left.data(), 40, 1.0, frames.data(), 30, 1.0, 0, 2, right.data(),
                                 frames.data() + 1);
    EXPECT_EQ(n, 28);
    EXPECT_EQ(summed.Process(mono.data(), 40, 1.0, frames.data(), 30, 1.0, 0, 2, nullptr,
                             frames.data() + 1), 28);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(left[i], i);
        EXPECT_EQ(right[i], 100 - i);
        EXPECT_EQ(mono[i], 50.0f);
    }
}

TEST(QuadraticResampler, OnlyTheQuadraticModeProcesses) {
    float in[8] = {1, 2, 3, 4, 5, 6, 7, 8}, out[8] = {};
    CQuadraticResampler r;
    r.SetMode(1);  // ignored: still quadratic
    EXPECT_GT(r.Process(out, 8, 1.0, in, 8, 1.0, 0, 1, nullptr, nullptr), 0);
}

}  // namespace
