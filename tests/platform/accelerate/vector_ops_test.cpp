#include "platform/accelerate/vector_ops.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform::accelerate;

TEST(VectorOps, ElementWiseArithmeticInPlace) {
  std::vector<float> a{1, 2, 3, 4, 5}, b{5, 4, 3, 2, 1};
  Subtract(a.data(), b.data(), a.data(), a.size());
  EXPECT_EQ(a, (std::vector<float>{-4, -2, 0, 2, 4}));
  Multiply(a.data(), b.data(), b.data(), a.size());
  EXPECT_EQ(b, (std::vector<float>{-20, -8, 0, 4, 4}));
  ScalarMultiplyAdd(a.data(), 0.5f, b.data(), b.data(), a.size());
  EXPECT_EQ(b, (std::vector<float>{-22, -9, 0, 5, 6}));
  Ramp(1.0f, 0.25f, a.data(), 4);
  EXPECT_EQ(a, (std::vector<float>{1, 1.25f, 1.5f, 1.75f, 4}));
}

TEST(VectorOps, ComplexConjugateMultiplyAdd) {
  // conj(1 + 2i) * (3 + 4i) + (1 + 1i) = (3 + 8) + (4 - 6)i + 1 + i = 12 - i
  float ar[] = {1}, ai[] = {2}, br[] = {3}, bi[] = {4}, cr[] = {1}, ci[] = {1};
  ComplexConjMultiplyAdd({ar, ai}, {br, bi}, {cr, ci}, {cr, ci}, 1);
  EXPECT_EQ(cr[0], 12.0f);
  EXPECT_EQ(ci[0], -1.0f);
  ComplexMultiply({ar, ai}, {br, bi}, {br, bi}, 1);  // (1 + 2i)(3 + 4i) = -5 + 10i
  EXPECT_EQ(br[0], -5.0f);
  EXPECT_EQ(bi[0], 10.0f);
}

TEST(VectorOps, InterleavedAndSplitRoundTrip) {
  const std::vector<float> interleaved{1, 2, 3, 4, 5, 6};
  std::vector<float> re(3), im(3), back(6);
  InterleavedToSplit(interleaved.data(), {re.data(), im.data()}, 3);
  EXPECT_EQ(re, (std::vector<float>{1, 3, 5}));
  EXPECT_EQ(im, (std::vector<float>{2, 4, 6}));
  SplitToInterleaved({re.data(), im.data()}, back.data(), 3);
  EXPECT_EQ(back, interleaved);
}

}  // namespace
