#include "engine/files/sample_convert.h"

#include <algorithm>
#include <cmath>

namespace {

template <bool kBigEndian>
void Convert16(const uint8_t* src, int32_t channels, int32_t frames, float* left, float* right) {
  constexpr float kScale = 1.0f / 32768.0f;
  for (int32_t f = 0; f < frames; ++f) {
    for (int32_t c = 0; c < channels; ++c) {
      const uint8_t* p = src + (f * channels + c) * 2;
      const auto v = static_cast<int16_t>(kBigEndian ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
      (c == 0 ? left : right)[f] = static_cast<float>(v) * kScale;
    }
  }
}

template <bool kBigEndian>
void Convert24(const uint8_t* src, int32_t channels, int32_t frames, float* left, float* right) {
  constexpr float kScale = 1.0f / 8388608.0f;
  for (int32_t f = 0; f < frames; ++f) {
    for (int32_t c = 0; c < channels; ++c) {
      const uint8_t* p = src + (f * channels + c) * 3;
      const uint32_t top = kBigEndian
          ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8)
          : (uint32_t(p[2]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[0]) << 8);
      const int32_t v = static_cast<int32_t>(top) >> 8;
      (c == 0 ? left : right)[f] = static_cast<float>(v) * kScale;
    }
  }
}

void Convert8(const uint8_t* src, bool signed8, int32_t channels, int32_t frames, float* left,
              float* right) {
  constexpr float kScale = 1.0f / 128.0f;
  for (int32_t f = 0; f < frames; ++f) {
    for (int32_t c = 0; c < channels; ++c) {
      const uint8_t b = src[f * channels + c];
      const int v = signed8 ? static_cast<int8_t>(b) : static_cast<int>(b) - 128;
      (c == 0 ? left : right)[f] = static_cast<float>(v) * kScale;
    }
  }
}

}  // namespace

void ConvertToFloat(const uint8_t* src, int32_t bytesPerSample, bool bigEndian, bool signed8,
                    int32_t channels, int32_t frames, float* left, float* right) {
  if (channels != 2) channels = 1;
  switch (bytesPerSample) {
    case 1: Convert8(src, signed8, channels, frames, left, right); break;
    case 2:
      bigEndian ? Convert16<true>(src, channels, frames, left, right)
                : Convert16<false>(src, channels, frames, left, right);
      break;
    case 3:
      bigEndian ? Convert24<true>(src, channels, frames, left, right)
                : Convert24<false>(src, channels, frames, left, right);
      break;
    default: break;
  }
}

size_t ConvertForFile(const float* samples, int32_t stride, int32_t count, int32_t bytesPerSample, bool bigEndian,
                      bool unsigned8, uint8_t* out) {
  if (bytesPerSample < 1 || bytesPerSample > 3) return 0;
  const double scale = std::ldexp(1.0, 8 * bytesPerSample - 1);
  const double high = scale - 1.0;
  uint8_t* p = out;
  for (int32_t i = 0; i < count; ++i) {
    const double x = static_cast<double>(samples[static_cast<size_t>(i) * stride]) * scale;
    const int32_t v = static_cast<int32_t>(std::clamp(std::round(x), -scale, high));
    if (bytesPerSample == 1) {
      *p++ = static_cast<uint8_t>(unsigned8 ? v + 128 : v);
      continue;
    }
    for (int32_t b = 0; b < bytesPerSample; ++b) {
      const int32_t shift = bigEndian ? 8 * (bytesPerSample - 1 - b) : 8 * b;
      *p++ = static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift);
    }
  }
  return static_cast<size_t>(p - out);
}
