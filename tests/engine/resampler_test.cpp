#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/engine_interface.h"
#include "engine/resampler.h"

namespace {

TEST(ResampleChain, StagesHalveLargeRatiosAndReduceTheRest) {
  struct Case {
    int32_t in, out;
    std::vector<std::pair<int32_t, int32_t>> stages;
  } cases[] = {
      {192000, 44100, {{2, 1}, {320, 147}}},
      {22050, 44100, {{1, 2}}},
      {44100, 44100, {{1, 1}}},
      {48000, 44100, {{160, 147}}},
      {384000, 44100, {{2, 1}, {2, 1}, {320, 147}}},
  };
  for (const Case& c : cases) {
    CZEPTResampleChain chain(c.in, c.out);
    ASSERT_EQ(chain.StageCount(), static_cast<int32_t>(c.stages.size())) << c.in;
    for (int32_t i = 0; i < chain.StageCount(); ++i) {
      EXPECT_EQ(chain.Stage(i).P(), c.stages[static_cast<size_t>(i)].first);
      EXPECT_EQ(chain.Stage(i).Q(), c.stages[static_cast<size_t>(i)].second);
    }
  }
}

// The three-point Lagrange interpolation written out for one output.
float Lagrange(const std::vector<float>& x, double u) {
  const auto i = static_cast<long>(std::floor(u));
  const float e = static_cast<float>(u - static_cast<double>(i));
  auto at = [&](long k) { return (k < 0 || k >= static_cast<long>(x.size())) ? 0.0f : x[static_cast<size_t>(k)]; };
  return at(i - 1) * (e * e - e) / 2 + at(i) * (1 - e * e) + at(i + 1) * (e * e + e) / 2;
}

TEST(ResampleChain, InterpolatesAndConvertsInHalvesAsAtOnce) {
  std::vector<float> input(1000);
  for (size_t i = 0; i < input.size(); ++i) input[i] = std::sin(0.05f * static_cast<float>(i));
  const int32_t capacity = 3000;

  CZEPTResampleChain whole(22050, 44100);
  std::vector<float> once(capacity);
  SSampleView in{input.data(), input.data(), 1, 1000, kSampleFloat32, 1.0f};
  SSampleView out{once.data(), once.data(), 1, capacity, kSampleFloat32, 1.0f};
  float peak = 0.0f;
  ASSERT_TRUE(whole.ConvertFloat(in, out, &peak));
  const int32_t producedOnce = out.frames;
  EXPECT_GT(producedOnce, 1990);
  for (int32_t k = 0; k < producedOnce; k += 37) EXPECT_NEAR(once[static_cast<size_t>(k)], Lagrange(input, k * 0.5), 1e-5) << k;
  EXPECT_NEAR(peak, 1.0f, 0.01f);

  CZEPTResampleChain halves(22050, 44100);
  std::vector<float> split(capacity);
  SSampleView firstIn{input.data(), input.data(), 1, 500, kSampleFloat32, 1.0f};
  SSampleView firstOut{split.data(), split.data(), 1, capacity, kSampleFloat32, 1.0f};
  halves.ConvertFloat(firstIn, firstOut, nullptr);
  SSampleView secondIn{input.data() + 500, input.data(), 1, 500, kSampleFloat32, 1.0f};
  SSampleView secondOut{split.data() + firstOut.frames, split.data(), 1, capacity - firstOut.frames, kSampleFloat32, 1.0f};
  halves.ConvertFloat(secondIn, secondOut, nullptr);
  ASSERT_EQ(firstOut.frames + secondOut.frames, producedOnce);
  for (int32_t k = 0; k < producedOnce; ++k) ASSERT_EQ(split[static_cast<size_t>(k)], once[static_cast<size_t>(k)]) << k;
}

TEST(ResampleChain, SixteenBitViewsNeedStrideOneOrTwo) {
  CZEPTResampleChain chain(48000, 44100);
  int16_t samples[30] = {};
  SSampleView in{samples, samples, 3, 10, kSampleInt16, 32768.0f};
  SSampleView out{samples, samples, 1, 30, kSampleInt16, 32768.0f};
  EXPECT_FALSE(chain.Convert16(in, out, nullptr));
  EXPECT_EQ(out.frames, 30);
  EXPECT_GT(chain.OutputSize(1000), 1000 * 147 / 160);
}

TEST(KestinResampler, ConvertsEveryFormatToSixteenBit) {
  // One frame of each format holding the value 0x12 0x34 (0x56); converted at
  // equal rates the first output frame is the upper 16 bits of the sample.
  struct Case {
    int32_t format;
    std::vector<uint8_t> frame;
    std::vector<int16_t> expected;
  } cases[] = {
      {0, {0x80}, {0}},                         {1, {0xFF, 0x00}, {127 * 256, -128 * 256}},
      {2, {0x7F}, {127 * 256}},                 {3, {0x80, 0x01}, {-128 * 256, 256}},
      {4, {0x12, 0x34}, {0x1234}},              {5, {0x12, 0x34, 0xFF, 0xFE}, {0x1234, -2}},
      {6, {0x12, 0x34, 0x56}, {0x1234}},        {7, {0x12, 0x34, 0x56, 0x80, 0x00, 0x00}, {0x1234, -32768}},
      {8, {0x34, 0x12}, {0x1234}},              {9, {0x34, 0x12, 0xFE, 0xFF}, {0x1234, -2}},
      {10, {0x56, 0x34, 0x12}, {0x1234}},       {11, {0x56, 0x34, 0x12, 0x00, 0x00, 0x80}, {0x1234, -32768}},
  };
  for (const Case& c : cases) {
    SKestinResampler* r = KestinNewResampler(44100.0f, c.format, 1);
    const size_t channels = c.expected.size();
    // Three identical frames, so that the interpolation reproduces them.
    std::vector<int16_t> buffer(64, 0);
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    for (int f = 0; f < 3; ++f)
      for (size_t b = 0; b < c.frame.size(); ++b) bytes[f * c.frame.size() + b] = c.frame[b];
    float peak = -1.0f;
    const int64_t produced = KestinResample(r, buffer.data(), 3, 0, &peak);
    ASSERT_GE(produced, 1) << c.format;
    for (size_t ch = 0; ch < channels; ++ch) EXPECT_EQ(buffer[ch], c.expected[ch]) << "format " << c.format;
    EXPECT_GE(peak, 0.0f);
    KestinDeleteResampler(r);
  }
}

TEST(KestinResampler, BadSlotsAndEmptyCallsLeaveTheBufferAlone) {
  SKestinResampler* r = KestinNewResampler(48000.0f, 9, 2);
  std::vector<int16_t> buffer = {1, 2, 3, 4};
  EXPECT_EQ(KestinResample(r, buffer.data(), 2, 2, nullptr), 2);
  EXPECT_EQ(KestinResample(r, buffer.data(), 2, -1, nullptr), 2);
  EXPECT_EQ(KestinResample(r, buffer.data(), 0, 0, nullptr), 0);
  EXPECT_EQ(buffer, (std::vector<int16_t>{1, 2, 3, 4}));
  EXPECT_EQ(KestinResample(nullptr, buffer.data(), 2, 0, nullptr), 2);
  const int64_t input = KestinResamplerInputFrames(r, 4096, 64);
  EXPECT_GT(input, 0);
  EXPECT_EQ(input % 64, 0);
  CZEPTResampleChain chain(48000, 44100);
  EXPECT_LE(chain.OutputSize(input), 4096);
  EXPECT_EQ(KestinResamplerInputFrames(nullptr, 100, 8), 100);
  KestinDeleteResampler(r);
  EXPECT_EQ(KestinNewResampler(std::nanf(""), 5, 1), nullptr);
  EXPECT_EQ(KestinNewResampler(-44100.0f, 5, 1), nullptr);
  EXPECT_EQ(KestinNewResampler(44100.0f, 5, 1 << 30), nullptr);
  KestinDeleteResampler(nullptr);
}

}  // namespace
