#include "platform/accelerate/real_fft.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

namespace {

using platform::accelerate::RealFft;
using platform::accelerate::SplitComplex;

std::vector<double> RandomSignal(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> x(n);
  for (auto& v : x) v = dist(rng);
  return x;
}

// Direct DFT in double precision, written from the definition.
std::vector<std::complex<double>> DirectDft(const std::vector<double>& x) {
  const std::size_t n = x.size();
  std::vector<std::complex<double>> out(n / 2 + 1);
  for (std::size_t k = 0; k <= n / 2; ++k) {
    std::complex<double> sum;
    for (std::size_t j = 0; j < n; ++j) {
      const double angle = -2.0 * M_PI * double(k) * double(j) / double(n);
      sum += x[j] * std::complex<double>(std::cos(angle), std::sin(angle));
    }
    out[k] = sum;
  }
  return out;
}

struct Packed {
  std::vector<float> re, im;
  explicit Packed(std::size_t half) : re(half), im(half) {}
  SplitComplex split() { return {re.data(), im.data()}; }
};

class RealFftSizes : public testing::TestWithParam<unsigned> {};

TEST_P(RealFftSizes, ForwardIsTwiceTheDftInPackedForm) {
  const unsigned log2n = GetParam();
  const std::size_t n = std::size_t{1} << log2n, half = n / 2;
  RealFft fft;
  ASSERT_TRUE(fft.Setup(12));
  const auto x = RandomSignal(n, log2n);
  Packed data(half);
  for (std::size_t i = 0; i < half; ++i) {
    data.re[i] = float(x[2 * i]);
    data.im[i] = float(x[2 * i + 1]);
  }
  ASSERT_TRUE(fft.Forward(data.split(), data.split(), log2n));
  const auto expected = DirectDft(x);
  double peak = 0.0;
  for (const auto& v : expected) peak = std::max(peak, std::abs(v));
  const double tolerance = 1e-5 * 2.0 * peak;
  EXPECT_NEAR(data.re[0], 2.0 * expected[0].real(), tolerance);
  EXPECT_NEAR(data.im[0], 2.0 * expected[half].real(), tolerance);
  for (std::size_t k = 1; k < half; ++k) {
    EXPECT_NEAR(data.re[k], 2.0 * expected[k].real(), tolerance) << "bin " << k;
    EXPECT_NEAR(data.im[k], 2.0 * expected[k].imag(), tolerance) << "bin " << k;
  }
}

TEST_P(RealFftSizes, ForwardFromSamplesInTimeOrderEqualsForwardFromTheSplitForm) {
  const unsigned log2n = GetParam();
  const std::size_t n = std::size_t{1} << log2n, half = n / 2;
  RealFft fft;
  ASSERT_TRUE(fft.Setup(12));
  const auto x = RandomSignal(n, 200 + log2n);
  std::vector<float> samples(x.begin(), x.end());
  Packed split(half), fromSamples(half);
  for (std::size_t i = 0; i < half; ++i) {
    split.re[i] = samples[2 * i];
    split.im[i] = samples[2 * i + 1];
  }
  ASSERT_TRUE(fft.Forward(split.split(), split.split(), log2n));
  ASSERT_TRUE(fft.ForwardSamples(samples.data(), fromSamples.split(), log2n));
  EXPECT_EQ(fromSamples.re, split.re);
  EXPECT_EQ(fromSamples.im, split.im);
  EXPECT_FALSE(fft.ForwardSamples(samples.data(), fromSamples.split(), 13));
}

TEST_P(RealFftSizes, InverseIntoSamplesEqualsInverseThenInterleaving) {
  const unsigned log2n = GetParam();
  const std::size_t n = std::size_t{1} << log2n, half = n / 2;
  RealFft fft;
  ASSERT_TRUE(fft.Setup(12));
  const auto x = RandomSignal(n, 300 + log2n);
  Packed spectrum(half), split(half);
  for (std::size_t i = 0; i < half; ++i) {
    spectrum.re[i] = float(x[2 * i]);
    spectrum.im[i] = float(x[2 * i + 1]);
  }
  const Packed untouched = spectrum;
  std::vector<float> samples(n, -1.0f);
  ASSERT_TRUE(fft.InverseSamples(spectrum.split(), samples.data(), log2n));
  EXPECT_EQ(spectrum.re, untouched.re);
  EXPECT_EQ(spectrum.im, untouched.im);
  ASSERT_TRUE(fft.Inverse(spectrum.split(), split.split(), log2n));
  for (std::size_t i = 0; i < half; ++i) {
    EXPECT_EQ(samples[2 * i], split.re[i]) << i;
    EXPECT_EQ(samples[2 * i + 1], split.im[i]) << i;
  }
  EXPECT_FALSE(fft.InverseSamples(spectrum.split(), samples.data(), 13));
}

TEST_P(RealFftSizes, InverseOfForwardScalesByTwiceTheSize) {
  const unsigned log2n = GetParam();
  const std::size_t n = std::size_t{1} << log2n, half = n / 2;
  RealFft fft;
  ASSERT_TRUE(fft.Setup(12));
  const auto x = RandomSignal(n, 100 + log2n);
  Packed data(half), back(half);
  for (std::size_t i = 0; i < half; ++i) {
    data.re[i] = float(x[2 * i]);
    data.im[i] = float(x[2 * i + 1]);
  }
  ASSERT_TRUE(fft.Forward(data.split(), data.split(), log2n));
  ASSERT_TRUE(fft.Inverse(data.split(), back.split(), log2n));
  for (std::size_t i = 0; i < half; ++i) {
    EXPECT_NEAR(back.re[i], 2.0 * n * x[2 * i], 1e-4 * n);
    EXPECT_NEAR(back.im[i], 2.0 * n * x[2 * i + 1], 1e-4 * n);
  }
}

// The bins path does the same transforms as the packed one, without the
// doubling and packing, so every value is the packed value halved (or, on
// the way back, the same samples) to the bit, and it is the DFT itself.
// Measured and estimated plans are both held to it.
TEST_P(RealFftSizes, BinsAreThePlainDftAndMatchThePackedPathExactly) {
  const unsigned log2n = GetParam();
  const std::size_t n = std::size_t{1} << log2n, half = n / 2;
  for (RealFft::Planning planning : {RealFft::Planning::kEstimated, RealFft::Planning::kMeasuredLargest}) {
    RealFft fft;
    ASSERT_TRUE(fft.Setup(log2n, planning));
    const auto x = RandomSignal(n, log2n + 7);
    std::vector<float> samples(x.begin(), x.end());
    Packed packed(half);
    ASSERT_TRUE(fft.ForwardSamples(samples.data(), packed.split(), log2n));
    ASSERT_TRUE(fft.ForwardSamplesToBins(samples.data(), log2n));
    const std::vector<float> bins(fft.Bins(), fft.Bins() + 2 * (half + 1));
    const auto expected = DirectDft(x);
    double peak = 0.0;
    for (const auto& v : expected) peak = std::max(peak, std::abs(v));
    for (std::size_t k = 0; k <= half; ++k) {
      EXPECT_NEAR(bins[2 * k], expected[k].real(), 1e-5 * peak) << "bin " << k;
      EXPECT_NEAR(bins[2 * k + 1], expected[k].imag(), 1e-5 * peak) << "bin " << k;
    }
    EXPECT_EQ(2.0f * bins[0], packed.re[0]);
    EXPECT_EQ(2.0f * bins[2 * half], packed.im[0]);
    for (std::size_t k = 1; k < half; ++k) {
      EXPECT_EQ(2.0f * bins[2 * k], packed.re[k]) << "bin " << k;
      EXPECT_EQ(2.0f * bins[2 * k + 1], packed.im[k]) << "bin " << k;
    }

    // Back again: junk in the imaginary parts of DC and Nyquist is ignored.
    std::vector<float> viaPacked(n), viaBins(n);
    ASSERT_TRUE(fft.InverseSamples(packed.split(), viaPacked.data(), log2n));
    std::copy(bins.begin(), bins.end(), fft.Bins());
    fft.Bins()[1] = 5.0f;
    fft.Bins()[2 * half + 1] = -3.0f;
    ASSERT_TRUE(fft.InverseBinsToSamples(viaBins.data(), log2n));
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(2.0f * viaBins[i], viaPacked[i]) << "sample " << i;
      EXPECT_NEAR(viaBins[i], double(n) * x[i], 1e-4 * double(n)) << "sample " << i;
    }
  }
}

// Samples on a 64-byte boundary go straight through the plans, others are
// copied first: both ways give the same values to the bit.
TEST_P(RealFftSizes, AlignedAndUnalignedSamplesGiveTheSameBins) {
  const unsigned log2n = GetParam();
  const std::size_t n = std::size_t{1} << log2n, half = n / 2;
  RealFft fft;
  ASSERT_TRUE(fft.Setup(log2n, RealFft::Planning::kMeasuredLargest));
  const auto x = RandomSignal(n, log2n + 11);
  std::vector<float> storage(2 * n + 32);
  float* aligned = storage.data();
  while (reinterpret_cast<std::uintptr_t>(aligned) % 64 != 0) ++aligned;
  float* unaligned = aligned + n + 1;
  for (std::size_t i = 0; i < n; ++i) aligned[i] = unaligned[i] = float(x[i]);

  ASSERT_TRUE(fft.ForwardSamplesToBins(aligned, log2n));
  const std::vector<float> fromAligned(fft.Bins(), fft.Bins() + 2 * (half + 1));
  ASSERT_TRUE(fft.ForwardSamplesToBins(unaligned, log2n));
  const std::vector<float> fromUnaligned(fft.Bins(), fft.Bins() + 2 * (half + 1));
  EXPECT_EQ(fromAligned, fromUnaligned);
  for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(aligned[i], float(x[i])) << "the input was changed";

  std::copy(fromAligned.begin(), fromAligned.end(), fft.Bins());
  ASSERT_TRUE(fft.InverseBinsToSamples(aligned, log2n));
  std::copy(fromAligned.begin(), fromAligned.end(), fft.Bins());
  ASSERT_TRUE(fft.InverseBinsToSamples(unaligned, log2n));
  for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(aligned[i], unaligned[i]) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Sizes, RealFftSizes, testing::Values(1u, 2u, 5u, 10u, 12u));

TEST(RealFft, RefusesSizesItWasNotSetUpFor) {
  RealFft fft;
  Packed data(8);
  data.re.assign(8, 1.0f);
  EXPECT_FALSE(fft.Forward(data.split(), data.split(), 4));  // no set-up yet
  EXPECT_EQ(fft.Bins(), nullptr);
  EXPECT_FALSE(fft.ForwardSamplesToBins(data.re.data(), 1));
  EXPECT_FALSE(fft.Setup(0));
  EXPECT_FALSE(fft.Setup(RealFft::kMaxLog2n + 1));
  ASSERT_TRUE(fft.Setup(3));
  EXPECT_EQ(fft.MaxLog2n(), 3u);
  EXPECT_FALSE(fft.Forward(data.split(), data.split(), 4));
  EXPECT_FALSE(fft.Inverse(data.split(), data.split(), 0));
  EXPECT_FALSE(fft.ForwardSamplesToBins(data.re.data(), 4));
  EXPECT_FALSE(fft.InverseBinsToSamples(data.re.data(), 0));
  for (float v : data.re) EXPECT_EQ(v, 1.0f);
}

// Sizes that no other test here plans, so that FFTW has learnt nothing of
// them by measuring and a plan made straight with it takes the same
// algorithm as the shared one.
constexpr unsigned kSharedLog2n = 13;

// A forward and inverse transform made straight with FFTW, the way a plan
// of one's own would run: the values the shared plans must give to the bit.
struct DirectTransforms {
  std::vector<float> bins, samples;
};
DirectTransforms ThroughFftw(const std::vector<float>& signal) {
  const int n = int(signal.size());
  float* in = fftwf_alloc_real(std::size_t(n));
  fftwf_complex* spectrum = fftwf_alloc_complex(std::size_t(n) / 2 + 1);
  fftwf_plan forward = fftwf_plan_dft_r2c_1d(n, in, spectrum, FFTW_ESTIMATE);
  fftwf_plan inverse = fftwf_plan_dft_c2r_1d(n, spectrum, in, FFTW_ESTIMATE);
  std::copy(signal.begin(), signal.end(), in);
  fftwf_execute(forward);
  DirectTransforms out;
  out.bins.assign(&spectrum[0][0], &spectrum[0][0] + 2 * (n / 2 + 1));
  fftwf_execute(inverse);
  out.samples.assign(in, in + n);
  fftwf_destroy_plan(forward);
  fftwf_destroy_plan(inverse);
  fftwf_free(in);
  fftwf_free(spectrum);
  return out;
}

DirectTransforms ThroughRealFft(RealFft& fft, const std::vector<float>& signal, unsigned log2n) {
  DirectTransforms out;
  EXPECT_TRUE(fft.ForwardSamplesToBins(signal.data(), log2n));
  out.bins.assign(fft.Bins(), fft.Bins() + signal.size() + 2);
  out.samples.resize(signal.size());
  EXPECT_TRUE(fft.InverseBinsToSamples(out.samples.data(), log2n));
  return out;
}

TEST(RealFftSharedPlans, ASecondObjectPlansNothingAndComputesWhatItsOwnPlanWould) {
  RealFft first, second;
  ASSERT_TRUE(first.Setup(kSharedLog2n));
  const std::size_t plans = RealFft::SharedPlanCount();
  ASSERT_TRUE(second.Setup(kSharedLog2n));
  EXPECT_EQ(RealFft::SharedPlanCount(), plans);
  // A smaller size is one the first set-up planned already.
  RealFft smaller;
  ASSERT_TRUE(smaller.Setup(kSharedLog2n - 3));
  EXPECT_EQ(RealFft::SharedPlanCount(), plans);

  const std::size_t n = std::size_t{1} << kSharedLog2n;
  const auto x = RandomSignal(n, 41);
  const std::vector<float> signal(x.begin(), x.end());
  const DirectTransforms expected = ThroughFftw(signal);
  for (RealFft* fft : {&first, &second}) {
    const DirectTransforms got = ThroughRealFft(*fft, signal, kSharedLog2n);
    // The DC and Nyquist bins' imaginary parts are zero in both.
    EXPECT_EQ(got.bins, expected.bins);
    EXPECT_EQ(got.samples, expected.samples);
  }
  // Each object keeps its own buffers: the first one's bins are its own.
  ASSERT_TRUE(first.ForwardSamplesToBins(signal.data(), kSharedLog2n));
  ASSERT_TRUE(second.ForwardSamplesToBins(std::vector<float>(n, 0.0f).data(), kSharedLog2n));
  EXPECT_EQ(std::vector<float>(first.Bins(), first.Bins() + n + 2), expected.bins);
}

// Set-ups on several threads at once share the plans safely; what each
// thread computes is what one thread alone computes.
TEST(RealFftSharedPlans, ThreadsSettingUpAtOnceComputeWhatOneThreadDoes) {
  constexpr unsigned kLog2n = 14;
  const std::size_t n = std::size_t{1} << kLog2n;
  const auto x = RandomSignal(n, 43);
  const std::vector<float> signal(x.begin(), x.end());
  const DirectTransforms expected = ThroughFftw(signal);
  constexpr int kThreads = 6;
  std::vector<DirectTransforms> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      RealFft fft;
      if (fft.Setup(kLog2n)) results[std::size_t(t)] = ThroughRealFft(fft, signal, kLog2n);
    });
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(results[std::size_t(t)].bins, expected.bins) << "thread " << t;
    EXPECT_EQ(results[std::size_t(t)].samples, expected.samples) << "thread " << t;
  }
}

}  // namespace
