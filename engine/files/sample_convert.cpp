#include "engine/files/sample_convert.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/simd.h"

namespace {

#if SENVOLA_X86_AVX2
// Whole groups of eight 16-bit frames (sixteen mono samples); answers the
// frames done.
template <bool kBigEndian>
SENVOLA_AVX2 int32_t Convert16GroupsAvx2(const uint8_t* src, int32_t channels, int32_t frames, float* left,
                                         float* right) {
  const __m256 scale = _mm256_set1_ps(1.0f / 32768.0f);
  int32_t f = 0;
  if (channels == 2) {
    for (; f + 8 <= frames; f += 8) {
      __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + f * 4));
      if (kBigEndian) x = _mm256_or_si256(_mm256_slli_epi16(x, 8), _mm256_srli_epi16(x, 8));
      // Each 32-bit element is one frame: left in its low half, right in its high half.
      const __m256i l = _mm256_srai_epi32(_mm256_slli_epi32(x, 16), 16);
      const __m256i r = _mm256_srai_epi32(x, 16);
      _mm256_storeu_ps(left + f, _mm256_mul_ps(_mm256_cvtepi32_ps(l), scale));
      _mm256_storeu_ps(right + f, _mm256_mul_ps(_mm256_cvtepi32_ps(r), scale));
    }
  } else {
    for (; f + 8 <= frames; f += 8) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + f * 2));
      if (kBigEndian) x = _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
      _mm256_storeu_ps(left + f, _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(x)), scale));
    }
  }
  return f;
}
#endif

#if defined(__SSE2__)
// Eight 16-bit samples of the given byte order, as they lie in memory.
template <bool kBigEndian>
__m128i Load8Shorts(const uint8_t* p) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return kBigEndian ? _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8)) : x;
}

// Whole groups of eight samples; answers the frames done.
template <bool kBigEndian>
int32_t Convert16Groups(const uint8_t* src, int32_t channels, int32_t frames, float* left, float* right) {
  const __m128 scale = _mm_set1_ps(1.0f / 32768.0f);
  int32_t f = 0;
  if (channels == 2) {
    for (; f + 4 <= frames; f += 4) {
      const __m128i x = Load8Shorts<kBigEndian>(src + f * 4);
      // Left samples are the even shorts, right the odd ones; both sign-extended.
      const __m128i l = _mm_srai_epi32(_mm_slli_epi32(x, 16), 16);
      const __m128i r = _mm_srai_epi32(x, 16);
      _mm_storeu_ps(left + f, _mm_mul_ps(_mm_cvtepi32_ps(l), scale));
      _mm_storeu_ps(right + f, _mm_mul_ps(_mm_cvtepi32_ps(r), scale));
    }
  } else {
    for (; f + 8 <= frames; f += 8) {
      const __m128i x = Load8Shorts<kBigEndian>(src + f * 2);
      const __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16);
      const __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(x, x), 16);
      _mm_storeu_ps(left + f, _mm_mul_ps(_mm_cvtepi32_ps(low), scale));
      _mm_storeu_ps(left + f + 4, _mm_mul_ps(_mm_cvtepi32_ps(high), scale));
    }
  }
  return f;
}
#endif

template <bool kBigEndian>
void Convert16(const uint8_t* src, int32_t channels, int32_t frames, float* left, float* right) {
  constexpr float kScale = 1.0f / 32768.0f;
  int32_t f = 0;
#if SENVOLA_X86_AVX2
  if (kCpuHasAvx2) {
    f = Convert16GroupsAvx2<kBigEndian>(src, channels, frames, left, right);
    src += static_cast<size_t>(f) * channels * 2;
    left += f;
    right += f;
    frames -= f;
    f = 0;
  }
#endif
#if defined(__SSE2__)
  f = Convert16Groups<kBigEndian>(src, channels, frames, left, right);
#endif
  for (; f < frames; ++f) {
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

namespace {

// round(x * scale), halves away from zero, limited to [-scale, scale - 1];
// not-a-number gives 0.  Worked in float, where every step is exact: the
// scale is a power of two, the limits are integers below 2^24 and the
// fraction x - trunc(x) of such a value is representable.
int32_t FileInteger(float x, float scale, float high) {
  float d = x * scale;
  if (d != d) d = 0.0f;
  d = std::min(std::max(d, -scale), high);
  const auto whole = static_cast<int32_t>(d);
  const float fraction = d - static_cast<float>(whole);
  return whole + (fraction >= 0.5f) - (fraction <= -0.5f);
}

#if defined(__SSE2__)
// Four samples; kUnitStride lets the common case load them at once.
template <bool kUnitStride>
inline __m128 Load4(const float* samples, int32_t stride) {
  if (kUnitStride) return _mm_loadu_ps(samples);
  return _mm_setr_ps(samples[0], samples[stride], samples[2 * stride], samples[3 * stride]);
}

// FileInteger for four samples. Halves away from zero come from adding the
// float just below a half, with the sample's sign, and truncating: within the
// clipped range the rounded sum passes the next integer exactly when the
// fraction is a half or more, and a whole number stays whole. (Adding 0.5
// itself would carry 0.49999997 up to 1.)
template <bool kUnitStride>
inline __m128i FileIntegers4(const float* samples, int32_t stride, __m128 scale, __m128 low, __m128 high) {
  __m128 d = _mm_mul_ps(Load4<kUnitStride>(samples, stride), scale);
  d = _mm_and_ps(d, _mm_cmpord_ps(d, d));
  d = _mm_min_ps(_mm_max_ps(d, low), high);
  const __m128 belowHalf = _mm_or_ps(_mm_and_ps(d, _mm_set1_ps(-0.0f)), _mm_set1_ps(0x1.fffffep-2f));
  return _mm_cvttps_epi32(_mm_add_ps(d, belowHalf));
}
#endif

// Converts up to kIntegerRun samples to file integers at a time.
constexpr int32_t kIntegerRun = 1024;

void FileIntegers(const float* samples, int32_t stride, int32_t count, float scale, int32_t* out) {
  const float high = scale - 1.0f;
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128 s = _mm_set1_ps(scale), lo = _mm_set1_ps(-scale), hi = _mm_set1_ps(high);
  for (; i + 4 <= count; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     FileIntegers4<false>(samples + static_cast<size_t>(i) * stride, stride, s, lo, hi));
#endif
  for (; i < count; ++i) out[i] = FileInteger(samples[static_cast<size_t>(i) * stride], scale, high);
}

template <int32_t kBytes, bool kBigEndian>
uint8_t* StoreIntegers(const int32_t* values, int32_t count, bool unsigned8, uint8_t* p) {
  for (int32_t i = 0; i < count; ++i) {
    const auto v = static_cast<uint32_t>(values[i]);
    if constexpr (kBytes == 1) {
      *p++ = static_cast<uint8_t>(unsigned8 ? v + 128 : v);
    } else {
      for (int32_t b = 0; b < kBytes; ++b) *p++ = static_cast<uint8_t>(v >> (kBigEndian ? 8 * (kBytes - 1 - b) : 8 * b));
    }
  }
  return p;
}

#if SENVOLA_X86_AVX2
// Where the processor has AVX2, contiguous 16-bit samples go sixteen at a
// time, each through the same operations as in FileIntegers4.
SENVOLA_AVX2 inline __m256i FileIntegers16Bit8(const float* samples) {
  __m256 d = _mm256_mul_ps(_mm256_loadu_ps(samples), _mm256_set1_ps(32768.0f));
  d = _mm256_and_ps(d, _mm256_cmp_ps(d, d, _CMP_ORD_Q));
  d = _mm256_min_ps(_mm256_max_ps(d, _mm256_set1_ps(-32768.0f)), _mm256_set1_ps(32767.0f));
  const __m256 belowHalf = _mm256_or_ps(_mm256_and_ps(d, _mm256_set1_ps(-0.0f)), _mm256_set1_ps(0x1.fffffep-2f));
  return _mm256_cvttps_epi32(_mm256_add_ps(d, belowHalf));
}

// Answers the samples done, moving p past their bytes.
template <bool kBigEndian>
SENVOLA_AVX2 int32_t Convert16Avx2(const float* samples, int32_t count, uint8_t*& p) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    // The pack works in halves (a0-3 b0-3, a4-7 b4-7); the permutation puts
    // the four groups back in order.
    __m256i packed = _mm256_packs_epi32(FileIntegers16Bit8(samples + i), FileIntegers16Bit8(samples + i + 8));
    packed = _mm256_permute4x64_epi64(packed, 0xD8);
    if (kBigEndian) packed = _mm256_or_si256(_mm256_slli_epi16(packed, 8), _mm256_srli_epi16(packed, 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), packed);
    p += 32;
  }
  return i;
}
#endif

// The common case, 16-bit samples, eight at a time straight to bytes.
template <bool kBigEndian, bool kUnitStride>
uint8_t* Convert16ForFile(const float* samples, int32_t stride, int32_t count, uint8_t* p) {
  int32_t i = 0;
#if SENVOLA_X86_AVX2
  if (kUnitStride && kCpuHasAvx2) i = Convert16Avx2<kBigEndian>(samples, count, p);
#endif
#if defined(__SSE2__)
  const __m128 s = _mm_set1_ps(32768.0f), lo = _mm_set1_ps(-32768.0f), hi = _mm_set1_ps(32767.0f);
  for (; i + 8 <= count; i += 8) {
    const float* at = samples + static_cast<size_t>(i) * stride;
    // In range already, so the saturating pack keeps every value.
    __m128i packed = _mm_packs_epi32(FileIntegers4<kUnitStride>(at, stride, s, lo, hi),
                                     FileIntegers4<kUnitStride>(at + 4 * stride, stride, s, lo, hi));
    if (kBigEndian) packed = _mm_or_si128(_mm_slli_epi16(packed, 8), _mm_srli_epi16(packed, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), packed);
    p += 16;
  }
#endif
  int32_t tail[8];
  const int32_t rest = count - i;
  FileIntegers(samples + static_cast<size_t>(i) * stride, stride, rest, 32768.0f, tail);
  return StoreIntegers<2, kBigEndian>(tail, rest, false, p);
}

template <int32_t kBytes, bool kBigEndian>
uint8_t* ConvertRunsForFile(const float* samples, int32_t stride, int32_t count, bool unsigned8, uint8_t* p) {
  constexpr float kScale = static_cast<float>(1 << (8 * kBytes - 1));
  int32_t values[kIntegerRun];
  for (int32_t done = 0; done < count;) {
    const int32_t n = std::min(kIntegerRun, count - done);
    FileIntegers(samples + static_cast<size_t>(done) * stride, stride, n, kScale, values);
    p = StoreIntegers<kBytes, kBigEndian>(values, n, unsigned8, p);
    done += n;
  }
  return p;
}

}  // namespace

size_t ConvertForFile(const float* samples, int32_t stride, int32_t count, int32_t bytesPerSample, bool bigEndian,
                      bool unsigned8, uint8_t* out) {
  if (bytesPerSample < 1 || bytesPerSample > 3 || count < 0) return 0;
  uint8_t* end = out;
  switch (bytesPerSample) {
    case 1: end = ConvertRunsForFile<1, false>(samples, stride, count, unsigned8, out); break;
    case 2:
      if (stride == 1)
        end = bigEndian ? Convert16ForFile<true, true>(samples, 1, count, out)
                        : Convert16ForFile<false, true>(samples, 1, count, out);
      else
        end = bigEndian ? Convert16ForFile<true, false>(samples, stride, count, out)
                        : Convert16ForFile<false, false>(samples, stride, count, out);
      break;
    default:
      end = bigEndian ? ConvertRunsForFile<3, true>(samples, stride, count, false, out)
                      : ConvertRunsForFile<3, false>(samples, stride, count, false, out);
      break;
  }
  return static_cast<size_t>(end - out);
}
