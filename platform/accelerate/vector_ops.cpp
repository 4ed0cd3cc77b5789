#include "platform/accelerate/vector_ops.h"

namespace platform::accelerate {

void Fill(float value, float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = value;
}

void Clear(float* out, std::size_t n) { Fill(0.0f, out, n); }

void Copy(const float* in, float* out, std::size_t n) {
  if (in == out) return;
  for (std::size_t i = 0; i < n; ++i) out[i] = in[i];
}

void Add(const float* a, const float* b, float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = a[i] + b[i];
}

void Subtract(const float* a, const float* b, float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = a[i] - b[i];
}

void Multiply(const float* a, const float* b, float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = a[i] * b[i];
}

void ScalarMultiply(const float* a, float scalar, float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = a[i] * scalar;
}

void ScalarMultiplyAdd(const float* a, float scalar, const float* b, float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = a[i] * scalar + b[i];
}

void Ramp(float start, float step, float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = start + static_cast<float>(i) * step;
}

void ComplexConjMultiplyAdd(const SplitComplex& a, const SplitComplex& b, const SplitComplex& c,
                            const SplitComplex& d, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const float ar = a.realp[i], ai = a.imagp[i], br = b.realp[i], bi = b.imagp[i];
    const float re = ar * br + ai * bi + c.realp[i];
    const float im = ar * bi - ai * br + c.imagp[i];
    d.realp[i] = re;
    d.imagp[i] = im;
  }
}

void ComplexMultiply(const SplitComplex& a, const SplitComplex& b, const SplitComplex& d,
                     std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const float ar = a.realp[i], ai = a.imagp[i], br = b.realp[i], bi = b.imagp[i];
    d.realp[i] = ar * br - ai * bi;
    d.imagp[i] = ar * bi + ai * br;
  }
}

void InterleavedToSplit(const float* interleaved, const SplitComplex& split, std::size_t pairs) {
  for (std::size_t i = 0; i < pairs; ++i) {
    split.realp[i] = interleaved[2 * i];
    split.imagp[i] = interleaved[2 * i + 1];
  }
}

void SplitToInterleaved(const SplitComplex& split, float* interleaved, std::size_t pairs) {
  for (std::size_t i = 0; i < pairs; ++i) {
    interleaved[2 * i] = split.realp[i];
    interleaved[2 * i + 1] = split.imagp[i];
  }
}

}  // namespace platform::accelerate
