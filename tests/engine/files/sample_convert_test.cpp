#include "engine/files/sample_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// The file's integer for a sample, from its definition: round(x * 2^(bits-1))
// with halves away from zero, clipped to the integer range; a sample that is
// not a number is written as 0.
int32_t Expected(float x, int32_t bytes) {
  const double scale = std::ldexp(1.0, 8 * bytes - 1);
  if (std::isnan(x)) return 0;
  return static_cast<int32_t>(std::clamp(std::round(static_cast<double>(x) * scale), -scale, scale - 1.0));
}

std::vector<uint8_t> ExpectedBytes(const std::vector<float>& samples, int32_t stride, int32_t count, int32_t bytes,
                                   bool bigEndian, bool unsigned8) {
  std::vector<uint8_t> out;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t v = Expected(samples[static_cast<size_t>(i) * stride], bytes);
    if (bytes == 1) {
      out.push_back(static_cast<uint8_t>(unsigned8 ? v + 128 : v));
      continue;
    }
    for (int32_t b = 0; b < bytes; ++b)
      out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * (bigEndian ? bytes - 1 - b : b))));
  }
  return out;
}

// Values at and around every boundary that matters for some sample size:
// full scale and beyond, halves of each size's step and the floats next to
// them, dithered words, zeros of both signs, tiny and non-finite values,
// then noise.
std::vector<float> AwkwardSamples() {
  std::vector<float> v = {0.0f, -0.0f, 1.0f, -1.0f, 1.5f, -1.5f, 1e30f, -1e30f,
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(),
                          -std::numeric_limits<float>::denorm_min(), 0.99999994f, -0.99999994f};
  for (int bits : {8, 16, 24}) {
    const float step = std::ldexp(1.0f, 1 - bits);
    for (float k : {0.0f, 1.0f, 2.0f, 80.0f, 127.0f, 1000.0f, 32766.0f, 8388606.0f}) {
      if (k * step >= 1.0f) continue;
      for (float sign : {1.0f, -1.0f}) {
        const float half = sign * (k + 0.5f) * step;
        v.push_back(half);
        v.push_back(std::nextafter(half, 0.0f));
        v.push_back(std::nextafter(half, 2.0f * half));
        v.push_back(sign * k * step);
      }
    }
  }
  std::mt19937 random(11);
  std::uniform_real_distribution<float> wide(-1.2f, 1.2f);
  std::uniform_int_distribution<int32_t> word(-32768, 32767);
  for (int i = 0; i < 3000; ++i) v.push_back(wide(random));
  for (int i = 0; i < 1000; ++i) v.push_back(static_cast<float>(word(random)) / 32768.0f);
  return v;
}

TEST(FileSamples, EverySizeByteOrderAndStrideMatchesTheDefinition) {
  const std::vector<float> samples = AwkwardSamples();
  struct Format {
    int32_t bytes;
    bool bigEndian;
    bool unsigned8;
  };
  const Format formats[] = {{1, false, false}, {1, false, true}, {2, false, false},
                            {2, true, false},  {3, false, false}, {3, true, false}};
  for (const Format& f : formats) {
    for (int32_t stride : {1, 2, 3}) {
      // Counts that leave every remainder of the groups the conversion works in.
      for (int32_t count : {0, 1, 7, 9, 25, static_cast<int32_t>(samples.size() / stride)}) {
        std::vector<uint8_t> got(static_cast<size_t>(count) * 3 + 16, 0xAA);
        const size_t written = ConvertForFile(samples.data(), stride, count, f.bytes, f.bigEndian, f.unsigned8, got.data());
        const std::vector<uint8_t> want = ExpectedBytes(samples, stride, count, f.bytes, f.bigEndian, f.unsigned8);
        ASSERT_EQ(written, want.size());
        got.resize(written);
        for (size_t i = 0; i < want.size(); ++i)
          ASSERT_EQ(got[i], want[i]) << f.bytes << " bytes, " << (f.bigEndian ? "big" : "little") << " endian, stride "
                                     << stride << ", sample " << i / f.bytes << " = "
                                     << samples[(i / f.bytes) * stride];
      }
    }
  }
}

TEST(FileSamples, SixteenBitFramesSplitIntoChannelsExactly) {
  // Every 16-bit value once, read as stereo and as mono in both byte orders.
  std::vector<uint8_t> little(65536 * 2), big(65536 * 2);
  for (int32_t v = -32768; v < 32768; ++v) {
    const auto u = static_cast<uint16_t>(v);
    const size_t at = static_cast<size_t>(v + 32768) * 2;
    little[at] = static_cast<uint8_t>(u);
    little[at + 1] = static_cast<uint8_t>(u >> 8);
    big[at] = static_cast<uint8_t>(u >> 8);
    big[at + 1] = static_cast<uint8_t>(u);
  }
  for (bool bigEndian : {false, true}) {
    const uint8_t* src = bigEndian ? big.data() : little.data();
    std::vector<float> left(65536), right(65536);
    ConvertToFloat(src, 2, bigEndian, true, 2, 32767, left.data(), right.data());  // an odd frame count
    for (int32_t f = 0; f < 32767; ++f) {
      ASSERT_EQ(left[f], static_cast<float>(2 * f - 32768) / 32768.0f) << f;
      ASSERT_EQ(right[f], static_cast<float>(2 * f + 1 - 32768) / 32768.0f) << f;
    }
    ConvertToFloat(src, 2, bigEndian, true, 1, 65535, left.data(), right.data());
    for (int32_t f = 0; f < 65535; ++f) ASSERT_EQ(left[f], static_cast<float>(f - 32768) / 32768.0f) << f;
  }
}

}  // namespace
