#include "platform/accelerate/vector_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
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

// Seven bins cover a whole group of four and a tail: every bin must match
// the per-bin formula to the bit, with the output written over an input.
TEST(VectorOps, ComplexLoopsMatchThePerBinFormulaOverGroupsAndTail) {
  constexpr std::size_t kBins = 7;
  std::vector<float> ar(kBins), ai(kBins), br(kBins), bi(kBins), cr(kBins), ci(kBins);
  for (std::size_t i = 0; i < kBins; ++i) {
    const float x = static_cast<float>(i) + 1.0f;
    ar[i] = std::sin(x), ai[i] = std::cos(3.0f * x), br[i] = 0.1f * x, bi[i] = -1.0f / x;
    cr[i] = std::sqrt(x), ci[i] = -0.3f * x;
  }
  std::vector<float> sumRe(kBins), sumIm(kBins), productRe(kBins), productIm(kBins);
  for (std::size_t i = 0; i < kBins; ++i) {
    sumRe[i] = ar[i] * br[i] + ai[i] * bi[i] + cr[i];
    sumIm[i] = ar[i] * bi[i] - ai[i] * br[i] + ci[i];
    productRe[i] = ar[i] * br[i] - ai[i] * bi[i];
    productIm[i] = ar[i] * bi[i] + ai[i] * br[i];
  }
  ComplexConjMultiplyAdd({ar.data(), ai.data()}, {br.data(), bi.data()}, {cr.data(), ci.data()},
                         {cr.data(), ci.data()}, kBins);
  EXPECT_EQ(cr, sumRe);
  EXPECT_EQ(ci, sumIm);
  ComplexMultiply({ar.data(), ai.data()}, {br.data(), bi.data()}, {br.data(), bi.data()}, kBins);
  EXPECT_EQ(br, productRe);
  EXPECT_EQ(bi, productIm);

  std::vector<float> interleaved(2 * kBins), re(kBins), im(kBins), back(2 * kBins);
  for (std::size_t i = 0; i < interleaved.size(); ++i) interleaved[i] = static_cast<float>(i);
  InterleavedToSplit(interleaved.data(), {re.data(), im.data()}, kBins);
  for (std::size_t i = 0; i < kBins; ++i) {
    EXPECT_EQ(re[i], static_cast<float>(2 * i));
    EXPECT_EQ(im[i], static_cast<float>(2 * i + 1));
  }
  SplitToInterleaved({re.data(), im.data()}, back.data(), kBins);
  EXPECT_EQ(back, interleaved);
}

// The accumulation over several spectra runs eight, four and one bin at a
// time: every bin must be the per-bin formula applied term after term, to
// the bit, whatever group its index falls in.
TEST(VectorOps, ConjugateAccumulationMatchesThePerBinFormulaInEveryGroup) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> dist(-2.0f, 2.0f);
  for (std::size_t terms : {1u, 2u, 5u, 16u}) {
    for (std::size_t bins : {1u, 3u, 4u, 7u, 8u, 9u, 12u, 15u, 16u, 17u, 65u}) {
      std::vector<std::vector<float>> parts(4 * terms, std::vector<float>(bins));
      for (auto& part : parts)
        for (float& v : part) v = dist(rng);
      std::vector<SplitComplex> a, b;
      for (std::size_t t = 0; t < terms; ++t) {
        a.push_back({parts[4 * t].data(), parts[4 * t + 1].data()});
        b.push_back({parts[4 * t + 2].data(), parts[4 * t + 3].data()});
      }
      std::vector<float> re(bins), im(bins);
      for (std::size_t i = 0; i < bins; ++i) re[i] = dist(rng), im[i] = dist(rng);
      std::vector<float> expectedRe = re, expectedIm = im;
      for (std::size_t i = 0; i < bins; ++i)
        for (std::size_t t = 0; t < terms; ++t) {
          const float ar = a[t].realp[i], ai = a[t].imagp[i], br = b[t].realp[i], bi = b[t].imagp[i];
          const float productRe = ar * br, productIm = ar * bi;
          expectedRe[i] = (productRe + ai * bi) + expectedRe[i];
          expectedIm[i] = (productIm - ai * br) + expectedIm[i];
        }
      ComplexConjMultiplyAccumulate(a.data(), b.data(), terms, {re.data(), im.data()}, bins);
      EXPECT_EQ(re, expectedRe) << terms << " terms, " << bins << " bins";
      EXPECT_EQ(im, expectedIm) << terms << " terms, " << bins << " bins";
    }
  }
}

}  // namespace
