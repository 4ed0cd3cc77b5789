#include "dsp/float_vec.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FloatVec, RampExcludesItsEndAndSubtractWorksInPlace) {
    std::vector<float> out(4, -1.0f);
    CFloatVec::Ramp(0.0f, 1.0f, out.data(), 4);
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    CFloatVec::Ramp(5.0f, 6.0f, out.data(), 0);
    EXPECT_EQ(out[0], 0.0f);
    std::vector<float> a{3, 2, 1}, b{1, 1, 1};
    CFloatVec::Subtract(a.data(), b.data(), a.data(), 3);
    EXPECT_EQ(a, (std::vector<float>{2, 1, 0}));
}

}  // namespace
