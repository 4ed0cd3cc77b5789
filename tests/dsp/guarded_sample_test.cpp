// The recursions' input guard against its definition: silence for a sample
// that is not finite, else the sample held within 1e6 by fmin and fmax.
#include "dsp/guarded_sample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

float Definition(float x) {
    if (!std::isfinite(x)) return 0.0f;
    return std::fmax(-1.0e6f, std::fmin(1.0e6f, x));
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(GuardedSample, GivesWhatTheLibrarysMinimumAndMaximumGiveToTheBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float cases[] = {0.0f,
                           -0.0f,
                           0.5f,
                           -0.75f,
                           std::numeric_limits<float>::denorm_min(),
                           -std::numeric_limits<float>::denorm_min(),
                           1.0e6f,
                           -1.0e6f,
                           std::nextafter(1.0e6f, inf),
                           std::nextafter(-1.0e6f, -inf),
                           std::nextafter(1.0e6f, 0.0f),
                           3.0e38f,
                           -std::numeric_limits<float>::max(),
                           inf,
                           -inf,
                           std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::signaling_NaN()};
    for (float x : cases) EXPECT_TRUE(SameBits(GuardedSample(x), Definition(x))) << x;
}

TEST(GuardedSample, SweepOfMagnitudesAroundTheLimitMatchesTheDefinition) {
    for (float x = 1.0e-3f; x < 1.0e9f; x *= 1.37f)
        for (float v : {x, -x}) ASSERT_TRUE(SameBits(GuardedSample(v), Definition(v))) << v;
}

}  // namespace
