// The block form of the input guard against its definition, sample by sample.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/parameter_guards.h"

namespace {

// Not finite is silence; beyond +-limit is held at the limit; the rest,
// signed zeros included, passes bit for bit. Eleven values: two groups of
// four and a tail, run out of place and in place.
TEST(ParameterGuards, BlockFiniteWithinMatchesTheDefinition) {
    const float inf = std::numeric_limits<float>::infinity();
    const float limit = 1000.0f;
    const std::vector<float> in{0.5f,   -0.0f, std::nanf(""), inf,  -inf,    1000.0f,
                                1000.5f, -1e30f, -1000.0f,      3e-3f, -std::nanf("")};
    auto expected = [&](float x) -> float {
        if (!std::isfinite(x)) return 0.0f;
        if (x > limit) return limit;
        if (x < -limit) return -limit;
        return x;
    };
    std::vector<float> out(in.size(), 7.0f), inPlace = in;
    FiniteWithin(in.data(), out.data(), long(in.size()), limit);
    FiniteWithin(inPlace.data(), inPlace.data(), long(in.size()), limit);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const float want = expected(in[i]);
        EXPECT_EQ(std::memcmp(&out[i], &want, sizeof(float)), 0) << i << ": " << out[i] << " for " << in[i];
        EXPECT_EQ(std::memcmp(&inPlace[i], &want, sizeof(float)), 0) << i;
    }
}

}  // namespace
