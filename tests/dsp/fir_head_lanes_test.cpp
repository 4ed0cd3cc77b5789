// The cabinet head's dot products computed side by side against the plain
// per-output form: every width must give the same bits, for any tap count
// and run length, with negative zeros, infinities and huge values in play.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "dsp/fir_head_lanes.h"

namespace {

using dsp::EFirHeadWidth;

std::vector<float> Noise(size_t n, unsigned seed, float scale) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-scale, scale);
    std::vector<float> v(n);
    for (float& x : v) x = d(rng);
    return v;
}

// The plain form written out here: eight running sums over groups of eight
// taps, the leftover taps into the first, the sums added as a tree.
float DirectOutput(const float* taps, long count, const float* x) {
    float s[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    long k = 0;
    for (; k + 8 <= count; k += 8)
        for (int j = 0; j < 8; ++j) s[j] = s[j] + taps[k + j] * x[k + j];
    for (; k < count; ++k) s[0] = s[0] + taps[k] * x[k];
    return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectEveryWidthMatchesTheDirectForm(const std::vector<float>& taps, long count, const std::vector<float>& history,
                                          long frames) {
    std::vector<float> expected(static_cast<size_t>(frames));
    for (long i = 0; i < frames; ++i) expected[size_t(i)] = DirectOutput(taps.data(), count, history.data() + i);
    for (EFirHeadWidth width : {EFirHeadWidth::kOne, EFirHeadWidth::kFour, EFirHeadWidth::kEight, EFirHeadWidth::kBest}) {
        // One guard sample past the run must stay untouched.
        std::vector<float> out(size_t(frames) + 1, 12345.0f);
        dsp::RunFirHead(taps.data(), count, history.data(), out.data(), frames, width);
        for (long i = 0; i < frames; ++i)
            ASSERT_TRUE(SameBits(out[size_t(i)], expected[size_t(i)]))
                << "width " << int(width) << ", taps " << count << ", frames " << frames << ", output " << i << ": "
                << out[size_t(i)] << " against " << expected[size_t(i)];
        ASSERT_EQ(out[size_t(frames)], 12345.0f) << "width " << int(width) << " wrote past the run";
    }
}

TEST(FirHeadLanes, EveryWidthGivesThePlainFormsBitsForAnyTapCountAndRun) {
    const long kLongest = 700;
    for (long count : {1L, 3L, 7L, 8L, 9L, 15L, 17L, 31L, 63L, 64L}) {
        const std::vector<float> taps = Noise(size_t(count), unsigned(count), 1.0f);
        const std::vector<float> history = Noise(size_t(kLongest + count), unsigned(1000 + count), 1.0f);
        for (long frames = 1; frames <= kLongest; frames += (frames < 40 ? 1 : 37))
            ExpectEveryWidthMatchesTheDirectForm(taps, count, history, frames);
    }
}

TEST(FirHeadLanes, SpecialValuesKeepTheirBits) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    struct Case {
        const char* what;
        float tap, sample;
    };
    // One tap and one sample of each pair are planted among ordinary values;
    // the sign of zero and the overflow to infinity must come out the same.
    for (Case c : {Case{"negative zero taps", -0.0f, -0.0f}, Case{"infinite sample", 0.5f, inf},
                   Case{"infinity against a zero tap", 0.0f, -inf}, Case{"not a number", 1.0f, nan},
                   Case{"huge products", huge, huge}, Case{"tiny values", 1e-30f, -1e-30f}}) {
        SCOPED_TRACE(c.what);
        for (long count : {5L, 13L, 64L}) {
            std::vector<float> taps = Noise(size_t(count), 7, 1.0f);
            std::vector<float> history = Noise(size_t(100 + count), 8, 1.0f);
            taps[size_t(count / 2)] = c.tap;
            for (size_t i = 3; i < history.size(); i += 11) history[i] = c.sample;
            ExpectEveryWidthMatchesTheDirectForm(taps, count, history, 100);
            // All taps and samples negative zero: every sum stays negative zero.
            std::vector<float> zeroTaps(size_t(count), -0.0f), zeros(size_t(100 + count), 0.0f);
            ExpectEveryWidthMatchesTheDirectForm(zeroTaps, count, zeros, 29);
        }
    }
}

}  // namespace
