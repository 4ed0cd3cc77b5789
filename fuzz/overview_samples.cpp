// Sample data of audio files as the overview scans it: the first byte picks
// the channel count (1 to 6), the rest is interleaved 16-bit samples in the
// host's order. Each 147-frame block and the whole input must give, channel
// by channel, the smallest negated magnitude and the frame of its first
// sample that a plain per-sample loop gives.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/document/overview/block_magnitude.h"
#include "fuzz/fuzz_support.h"

namespace {

void checkBlock(const int16_t* frames, int64_t frameCount, int channels) {
  int16_t smallest[6] = {};
  SvBlockSmallestMagnitudes(frames, frameCount, channels, smallest);
  for (int c = 0; c < channels; ++c) {
    int32_t expected = 0;
    int64_t first = frameCount;
    for (int64_t f = 0; f < frameCount; ++f) {
      const int32_t v = frames[f * channels + c];
      const int32_t negated = v < 0 ? v : -v;
      if (negated < expected) {
        expected = negated;
        first = f;
      }
    }
    fuzz::Require(smallest[c] == expected, "a block's smallest magnitude is that of its samples");
    if (expected < 0)
      fuzz::Require(SvFirstFrameWithMagnitude(frames, frameCount, channels, c, smallest[c]) == first,
                    "the loudest sample is found at its first frame");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int channels = data[0] % 6 + 1;
  const size_t frameCount = (size - 1) / (2 * static_cast<size_t>(channels));
  std::vector<int16_t> samples(frameCount * static_cast<size_t>(channels));
  if (!samples.empty()) std::memcpy(samples.data(), data + 1, samples.size() * sizeof(int16_t));
  for (size_t start = 0; start < frameCount; start += 147)
    checkBlock(samples.data() + start * static_cast<size_t>(channels),
               static_cast<int64_t>(std::min<size_t>(147, frameCount - start)), channels);
  checkBlock(samples.data(), static_cast<int64_t>(frameCount), channels);
  return 0;
}
