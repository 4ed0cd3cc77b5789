#include "toolkit/foundation/value_noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

TEST(ValueNoise, PermutationHoldsEveryByteOnce) {
    std::set<int> seen(std::begin(CValueNoise::kPermutation), std::end(CValueNoise::kPermutation));
    EXPECT_EQ(seen.size(), 256u);
    EXPECT_EQ(CValueNoise::kPermutation[0], 225);
    EXPECT_EQ(CValueNoise::kPermutation[127], 202);
    EXPECT_EQ(CValueNoise::kPermutation[255], 52);
}

TEST(ValueNoise, WholeNumbersGiveLatticeValuesAndTheCurveIsPeriodic) {
    CValueNoise noise(0);
    for (int n : {-3, 0, 1, 17, 254, 255}) {
        EXPECT_FLOAT_EQ(noise.Noise1(static_cast<float>(n)), CValueNoise::LatticeValue(n + 1)) << n;
        EXPECT_NEAR(noise.Noise1(n + 0.37f), noise.Noise1(n + 256.37f), 1e-4) << n;
    }
    EXPECT_NEAR(ValueNoise1(0.3f), ValueNoise1(1.3f), 1e-3);
}

TEST(ValueNoise, MiddleOfASegmentIsTheCatmullRomOfItsFourLatticeValues) {
    CValueNoise noise(5);
    // Noise1(-0.5) is segment 255: from value 0 to value 1, framed by 255 and 2.
    const float p[4] = {CValueNoise::LatticeValue(255), CValueNoise::LatticeValue(0),
                        CValueNoise::LatticeValue(1), CValueNoise::LatticeValue(2)};
    const float expected = (-p[0] + 9 * p[1] + 9 * p[2] - p[3]) / 16;
    EXPECT_NEAR(noise.Noise1(-0.5f), expected, 1e-6);
    const float overshoot[4] = {-1, 1, 1, -1};
    EXPECT_FLOAT_EQ(CatmullRom(overshoot, 0.5f), 1.25f);
}

TEST(ValueNoise, StaysWithinTheSplineOvershootAndValuesWithinOne) {
    CValueNoise noise(12345);
    float lo = 0, hi = 0;
    for (int i = 0; i < 256; ++i) {
        EXPECT_LE(std::fabs(CValueNoise::LatticeValue(i)), 1.0f);
    }
    for (int i = 0; i < 256 * 16; ++i) {
        const float v = noise.Noise1(i / 16.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, -1.25f);
    EXPECT_LE(hi, 1.25f);
    EXPECT_LT(lo, -0.5f);  // a real spread, not a constant
    EXPECT_GT(hi, 0.5f);
}

TEST(ValueNoise, TwoDimensionalCacheGivesTheSameValues) {
    CValueNoise noise(3);
    const float y = 7.25f;
    const float a = noise.Noise2(10.2f, y);
    const float b = noise.Noise2(10.7f, y);  // same cell, served from the cache
    noise.Noise2(99.0f, 1.0f);  // evict
    EXPECT_EQ(noise.Noise2(10.7f, y), b);
    noise.Noise2(99.0f, 1.0f);
    EXPECT_EQ(noise.Noise2(10.2f, y), a);
    // At whole x the value is the column for that lattice point.
    const int ix = 10, iy = 7;
    const int row = (iy + CValueNoise::kPermutation[ix & 0xFF]) & 0xFF;
    CValueNoise reference(3);
    EXPECT_NEAR(noise.Noise2(10.0f, y), reference.Noise1(row + 0.25f), 1e-6);
}

}  // namespace

namespace {

TEST(ValueNoise, VastAndNaNArgumentsStayOnTheLattice) {
    CValueNoise noise(0);
    // 2^30 is a whole multiple of the 256-cell period.
    EXPECT_EQ(noise.Noise1(1073741824.0f), noise.Noise1(0.0f));
    EXPECT_EQ(noise.Noise2(-1073741824.0f, 3e9f), noise.Noise2(0.0f, std::fmod(3e9f, 256.0f)));
    EXPECT_EQ(noise.Noise1(std::nanf("")), noise.Noise1(0.0f));
    EXPECT_TRUE(std::isfinite(noise.Noise2(std::nanf(""), -3.4e38f)));
    EXPECT_EQ(noise.Noise1(-INFINITY), noise.Noise1(0.0f));
}

}  // namespace
