#include "engine/scale.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/simd.h"

namespace {

#if SENVOLA_X86_AVX2
// Eight samples at a time where the processor has AVX2; answers the samples done.
template <bool kUnity, bool kAdd>
SENVOLA_AVX2 int32_t ScaleAvx2(const float* src, float g, float* dst, int32_t n) {
  const __m256 gain = _mm256_set1_ps(g);
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256 x = _mm256_loadu_ps(src + i);
    if (!kUnity) x = _mm256_mul_ps(x, gain);
    if (kAdd) x = _mm256_add_ps(_mm256_loadu_ps(dst + i), x);
    _mm256_storeu_ps(dst + i, x);
  }
  return i;
}
#endif

// The loop for one gain and one way of writing, four samples at a time
// where they line up, with the same operations per sample.
template <bool kUnity, bool kAdd>
void Scale(const float* src, int32_t stride, float g, float* dst, int32_t n, bool vectors) {
  int32_t i = 0;
#if SENVOLA_X86_AVX2
  if (vectors && kCpuHasAvx2) i = ScaleAvx2<kUnity, kAdd>(src, g, dst, n);
#endif
#if defined(__SSE2__)
  if (vectors) {
    const __m128 gain = _mm_set1_ps(g);
    for (; i + 4 <= n; i += 4) {
      __m128 x = _mm_loadu_ps(src + i);
      if (!kUnity) x = _mm_mul_ps(x, gain);
      if (kAdd) x = _mm_add_ps(_mm_loadu_ps(dst + i), x);
      _mm_storeu_ps(dst + i, x);
    }
  }
#endif
  for (; i < n; ++i) {
    const float s = kUnity ? src[i * stride] : src[i * stride] * g;
    dst[i] = kAdd ? dst[i] + s : s;
  }
}

}  // namespace

void ScaleSamples(const float* src, int32_t stride, float g, float* dst, bool add, int32_t n) {
  if (n <= 0) return;
  const bool separate = src + n <= dst || dst + n <= src;
  const bool vectors = stride == 1 && (separate || src == dst);
  const bool unity = g == 1.0f;
  if (unity && !add && stride == 1 && (separate || src == dst)) {
    // A plain copy, which a buffer onto itself does not need.
    if (separate) std::memcpy(dst, src, sizeof(float) * static_cast<size_t>(n));
    return;
  }
  if (unity)
    add ? Scale<true, true>(src, stride, g, dst, n, vectors) : Scale<true, false>(src, stride, g, dst, n, vectors);
  else
    add ? Scale<false, true>(src, stride, g, dst, n, vectors) : Scale<false, false>(src, stride, g, dst, n, vectors);
}
