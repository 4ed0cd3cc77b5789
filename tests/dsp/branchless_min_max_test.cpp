// MinOf and MaxOf give std::min's and std::max's exact answers, the
// argument order on ties and NaN included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "dsp/branchless_min_max.h"

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(BranchlessMinMax, AgreesWithTheStandardOnesBitForBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {std::nanf(""), -std::nanf(""), inf, -inf, 0.0f, -0.0f, 1.0f, -1.0f,
                            1e-40f, -1e-40f, 3e38f, 0.5f, std::nextafter(1.0f, 2.0f)};
    for (float a : values)
        for (float b : values) {
            EXPECT_TRUE(SameBits(MinOf(a, b), std::min(a, b))) << a << " " << b;
            EXPECT_TRUE(SameBits(MaxOf(a, b), std::max(a, b))) << a << " " << b;
        }
}

}  // namespace
