#include "platform/audiotoolbox/rate_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using platform::audiotoolbox::ConvertSampleRate;

TEST(RateConversion, AToneKeepsItsPitchAndLevelAcrossRates) {
    struct Case { double from, to; } cases[] = {{44100, 48000}, {48000, 44100}, {96000, 44100}, {22050, 88200}};
    for (const auto& c : cases) {
        const long frames = long(c.from);  // one second
        std::vector<float> in(frames * 2);
        for (long n = 0; n < frames; ++n) {
            in[2 * n] = float(0.5 * std::sin(2 * M_PI * 1000.0 * n / c.from));
            in[2 * n + 1] = float(0.25 * std::cos(2 * M_PI * 3000.0 * n / c.from));
        }
        std::vector<float> out;
        ASSERT_TRUE(ConvertSampleRate(in.data(), frames, 2, c.from, c.to, out));
        ASSERT_EQ(long(out.size()), 2 * long(c.to));
        // Away from the ends, each channel is its tone at the new rate.
        double worst = 0;
        for (long n = long(c.to) / 10; n < long(c.to) * 9 / 10; ++n) {
            worst = std::max(worst, std::fabs(out[2 * n] - 0.5 * std::sin(2 * M_PI * 1000.0 * n / c.to)));
            worst = std::max(worst, std::fabs(out[2 * n + 1] - 0.25 * std::cos(2 * M_PI * 3000.0 * n / c.to)));
        }
        EXPECT_LT(worst, 1e-3) << c.from << " to " << c.to;
    }
}

TEST(RateConversion, EqualRatesCopyAndBadRatesFail) {
    const std::vector<float> in = {0.1f, -0.2f, 0.3f};
    std::vector<float> out = {9.0f};
    ASSERT_TRUE(ConvertSampleRate(in.data(), 3, 1, 48000, 48000, out));
    EXPECT_EQ(out, in);
    for (double bad : {0.0, -44100.0, double(NAN), double(INFINITY)}) {
        std::string error;
        EXPECT_FALSE(ConvertSampleRate(in.data(), 3, 1, bad, 48000, out, &error)) << bad;
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(ConvertSampleRate(in.data(), 3, 1, 48000, bad, out)) << bad;
    }
    EXPECT_FALSE(ConvertSampleRate(nullptr, 3, 1, 44100, 48000, out));
    EXPECT_FALSE(ConvertSampleRate(in.data(), 3, 0, 44100, 48000, out));
    ASSERT_TRUE(ConvertSampleRate(in.data(), 0, 1, 44100, 48000, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
