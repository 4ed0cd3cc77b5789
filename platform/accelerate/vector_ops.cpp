#include "platform/accelerate/vector_ops.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VECTOR_OPS_AVX 1
#else
#define VECTOR_OPS_AVX 0
#endif

namespace platform::accelerate {

// Where SSE2 is there, the element-wise loops run four at a time and finish
// with the plain loop; each lane does the same operations in the same order,
// so results match the plain loop to the bit, and an output may be one of
// the inputs (each group is read before it is written).

void Fill(float value, float* out, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128 values = _mm_set1_ps(value);
  for (; i + 4 <= n; i += 4) _mm_storeu_ps(out + i, values);
#endif
  for (; i < n; ++i) out[i] = value;
}

void Clear(float* out, std::size_t n) { Fill(0.0f, out, n); }

void Copy(const float* in, float* out, std::size_t n) {
  if (in == out) return;
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) _mm_storeu_ps(out + i, _mm_loadu_ps(in + i));
#endif
  for (; i < n; ++i) out[i] = in[i];
}

void Add(const float* a, const float* b, float* out, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) _mm_storeu_ps(out + i, _mm_add_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i)));
#endif
  for (; i < n; ++i) out[i] = a[i] + b[i];
}

void Subtract(const float* a, const float* b, float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = a[i] - b[i];
}

void Multiply(const float* a, const float* b, float* out, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) _mm_storeu_ps(out + i, _mm_mul_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i)));
#endif
  for (; i < n; ++i) out[i] = a[i] * b[i];
}

void ScalarMultiply(const float* a, float scalar, float* out, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128 factor = _mm_set1_ps(scalar);
  for (; i + 4 <= n; i += 4) _mm_storeu_ps(out + i, _mm_mul_ps(_mm_loadu_ps(a + i), factor));
#endif
  for (; i < n; ++i) out[i] = a[i] * scalar;
}

void ScalarMultiplyAdd(const float* a, float scalar, const float* b, float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = a[i] * scalar + b[i];
}

void Ramp(float start, float step, float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = start + static_cast<float>(i) * step;
}

// The complex loops below run four bins at a time where SSE2 is there.
// Each lane computes the same products and sums, in the same order, as the
// plain loop that finishes the last few bins, so the results are the same
// to the bit. Loads of a bin come before its stores, which keeps an output
// that is also an input (d may be c) correct.

void ComplexConjMultiplyAdd(const SplitComplex& a, const SplitComplex& b, const SplitComplex& c,
                            const SplitComplex& d, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    const __m128 ar = _mm_loadu_ps(a.realp + i), ai = _mm_loadu_ps(a.imagp + i);
    const __m128 br = _mm_loadu_ps(b.realp + i), bi = _mm_loadu_ps(b.imagp + i);
    const __m128 re = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ar, br), _mm_mul_ps(ai, bi)), _mm_loadu_ps(c.realp + i));
    const __m128 im = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(ar, bi), _mm_mul_ps(ai, br)), _mm_loadu_ps(c.imagp + i));
    _mm_storeu_ps(d.realp + i, re);
    _mm_storeu_ps(d.imagp + i, im);
  }
#endif
  for (; i < n; ++i) {
    const float ar = a.realp[i], ai = a.imagp[i], br = b.realp[i], bi = b.imagp[i];
    const float re = ar * br + ai * bi + c.realp[i];
    const float im = ar * bi - ai * br + c.imagp[i];
    d.realp[i] = re;
    d.imagp[i] = im;
  }
}

#if VECTOR_OPS_AVX
namespace {

// Settled once, before main runs, so that no audio thread asks the processor.
const bool kCpuHasAvx = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx") != 0;
}();

// Eight bins at a time with the operations of the four-wide loop (AVX has
// no fused multiply-add, so each product is rounded before its sum, as
// there). Returns the bins done.
__attribute__((target("avx"))) std::size_t ComplexConjMultiplyAccumulateAvx(const SplitComplex* a,
                                                                            const SplitComplex* b,
                                                                            std::size_t terms,
                                                                            const SplitComplex& d,
                                                                            std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256 re = _mm256_loadu_ps(d.realp + i), im = _mm256_loadu_ps(d.imagp + i);
    for (std::size_t t = 0; t < terms; ++t) {
      const __m256 ar = _mm256_loadu_ps(a[t].realp + i), ai = _mm256_loadu_ps(a[t].imagp + i);
      const __m256 br = _mm256_loadu_ps(b[t].realp + i), bi = _mm256_loadu_ps(b[t].imagp + i);
      re = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ar, br), _mm256_mul_ps(ai, bi)), re);
      im = _mm256_add_ps(_mm256_sub_ps(_mm256_mul_ps(ar, bi), _mm256_mul_ps(ai, br)), im);
    }
    _mm256_storeu_ps(d.realp + i, re);
    _mm256_storeu_ps(d.imagp + i, im);
  }
  _mm256_zeroupper();
  return i;
}

}  // namespace
#endif

void ComplexConjMultiplyAccumulate(const SplitComplex* a, const SplitComplex* b, std::size_t terms,
                                   const SplitComplex& d, std::size_t n) {
  std::size_t i = 0;
#if VECTOR_OPS_AVX
  if (kCpuHasAvx) i = ComplexConjMultiplyAccumulateAvx(a, b, terms, d, n);
#endif
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    __m128 re = _mm_loadu_ps(d.realp + i), im = _mm_loadu_ps(d.imagp + i);
    for (std::size_t t = 0; t < terms; ++t) {
      const __m128 ar = _mm_loadu_ps(a[t].realp + i), ai = _mm_loadu_ps(a[t].imagp + i);
      const __m128 br = _mm_loadu_ps(b[t].realp + i), bi = _mm_loadu_ps(b[t].imagp + i);
      re = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ar, br), _mm_mul_ps(ai, bi)), re);
      im = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(ar, bi), _mm_mul_ps(ai, br)), im);
    }
    _mm_storeu_ps(d.realp + i, re);
    _mm_storeu_ps(d.imagp + i, im);
  }
#endif
  for (; i < n; ++i) {
    float re = d.realp[i], im = d.imagp[i];
    for (std::size_t t = 0; t < terms; ++t) {
      const float ar = a[t].realp[i], ai = a[t].imagp[i], br = b[t].realp[i], bi = b[t].imagp[i];
      re = ar * br + ai * bi + re;
      im = ar * bi - ai * br + im;
    }
    d.realp[i] = re;
    d.imagp[i] = im;
  }
}

void ComplexMultiply(const SplitComplex& a, const SplitComplex& b, const SplitComplex& d,
                     std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    const __m128 ar = _mm_loadu_ps(a.realp + i), ai = _mm_loadu_ps(a.imagp + i);
    const __m128 br = _mm_loadu_ps(b.realp + i), bi = _mm_loadu_ps(b.imagp + i);
    _mm_storeu_ps(d.realp + i, _mm_sub_ps(_mm_mul_ps(ar, br), _mm_mul_ps(ai, bi)));
    _mm_storeu_ps(d.imagp + i, _mm_add_ps(_mm_mul_ps(ar, bi), _mm_mul_ps(ai, br)));
  }
#endif
  for (; i < n; ++i) {
    const float ar = a.realp[i], ai = a.imagp[i], br = b.realp[i], bi = b.imagp[i];
    d.realp[i] = ar * br - ai * bi;
    d.imagp[i] = ar * bi + ai * br;
  }
}

// A group of pairs is read whole before its halves are written, so a real
// half that starts at the interleaved data works as with the plain loop.
void InterleavedToSplit(const float* interleaved, const SplitComplex& split, std::size_t pairs) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= pairs; i += 4) {
    const __m128 low = _mm_loadu_ps(interleaved + 2 * i), high = _mm_loadu_ps(interleaved + 2 * i + 4);
    _mm_storeu_ps(split.realp + i, _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm_storeu_ps(split.imagp + i, _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
  }
#endif
  for (; i < pairs; ++i) {
    split.realp[i] = interleaved[2 * i];
    split.imagp[i] = interleaved[2 * i + 1];
  }
}

void SplitToInterleaved(const SplitComplex& split, float* interleaved, std::size_t pairs) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= pairs; i += 4) {
    const __m128 re = _mm_loadu_ps(split.realp + i), im = _mm_loadu_ps(split.imagp + i);
    _mm_storeu_ps(interleaved + 2 * i, _mm_unpacklo_ps(re, im));
    _mm_storeu_ps(interleaved + 2 * i + 4, _mm_unpackhi_ps(re, im));
  }
#endif
  for (; i < pairs; ++i) {
    interleaved[2 * i] = split.realp[i];
    interleaved[2 * i + 1] = split.imagp[i];
  }
}

}  // namespace platform::accelerate
