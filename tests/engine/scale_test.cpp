#include "engine/scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Every way of writing a gain into a buffer gives, sample by sample and in
// order, dst[i] = src[i * stride] * g (a unity gain copies the sample as it
// is), or that added to dst[i]: for separate buffers, a buffer onto itself,
// a stride and a source that overlaps the destination.
TEST(ScaleSamples, EveryGainStrideAndOverlapGivesTheSampleBySampleResult) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> values;
  for (int i = 0; i < 64; ++i) values.push_back(std::sin(0.37f * static_cast<float>(i)) * 1.3f);
  values[5] = -0.0f;
  values[9] = nan;
  values[17] = std::numeric_limits<float>::denorm_min();
  struct Case {
    float gain;
    bool add;
    int32_t stride;
    int32_t srcAt, dstAt;  // offsets into one shared storage
    int32_t n;
  } cases[] = {{1.0f, false, 1, 0, 70, 37},   {1.0f, true, 1, 0, 70, 37},  {0.8f, false, 1, 0, 70, 37},
               {0.8f, true, 1, 0, 70, 37},    {0.8f, false, 1, 0, 0, 29},  {1.0f, false, 1, 0, 0, 29},
               {-2.5f, true, 1, 3, 3, 30},    {0.8f, false, 2, 0, 70, 21}, {1.0f, true, 3, 0, 70, 13},
               {1.0f, false, 1, 0, 2, 40},    {0.8f, false, 1, 2, 0, 40},  {0.8f, true, 1, 0, 3, 40},
               {1.0f, false, 1, 0, 70, 0}};
  for (const Case& c : cases) {
    std::vector<float> storage(140);
    for (size_t i = 0; i < storage.size(); ++i) storage[i] = values[i % values.size()] * (i < 70 ? 1.0f : 0.25f);
    std::vector<float> want = storage;
    for (int32_t i = 0; i < c.n; ++i) {
      const float s = want[static_cast<size_t>(c.srcAt + i * c.stride)];
      const float scaled = c.gain == 1.0f ? s : s * c.gain;
      float& d = want[static_cast<size_t>(c.dstAt + i)];
      d = c.add ? d + scaled : scaled;
    }
    ScaleSamples(storage.data() + c.srcAt, c.stride, c.gain, storage.data() + c.dstAt, c.add, c.n);
    EXPECT_EQ(std::memcmp(storage.data(), want.data(), storage.size() * sizeof(float)), 0)
        << "gain " << c.gain << (c.add ? " added" : " written") << ", stride " << c.stride << ", from " << c.srcAt
        << " to " << c.dstAt << ", " << c.n << " samples";
  }
}

}  // namespace
