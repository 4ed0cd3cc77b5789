#pragma once

#include <cstddef>

#include "platform/accelerate/split_complex.h"

// Element-wise float operations. Plain loops that the compiler vectorises;
// every output may alias an input of the same index.
namespace platform::accelerate {

void Fill(float value, float* out, std::size_t n);
void Clear(float* out, std::size_t n);
void Copy(const float* in, float* out, std::size_t n);
void Add(const float* a, const float* b, float* out, std::size_t n);
// out = a - b.
void Subtract(const float* a, const float* b, float* out, std::size_t n);
void Multiply(const float* a, const float* b, float* out, std::size_t n);
void ScalarMultiply(const float* a, float scalar, float* out, std::size_t n);
// out = a * scalar + b.
void ScalarMultiplyAdd(const float* a, float scalar, const float* b, float* out, std::size_t n);
// out[i] = start + i * step.
void Ramp(float start, float step, float* out, std::size_t n);

// d = conj(a) * b + c, element by element (no packed element-0 handling).
void ComplexConjMultiplyAdd(const SplitComplex& a, const SplitComplex& b, const SplitComplex& c,
                            const SplitComplex& d, std::size_t n);

// d += conj(a[t]) * b[t] for t = 0, 1, ... terms - 1 in turn, element by
// element: the same sums as that many ComplexConjMultiplyAdd calls with d as
// c, with d read and written once.
void ComplexConjMultiplyAccumulate(const SplitComplex* a, const SplitComplex* b, std::size_t terms,
                                   const SplitComplex& d, std::size_t n);
// d = a * b (no packed element-0 handling).
void ComplexMultiply(const SplitComplex& a, const SplitComplex& b, const SplitComplex& d,
                     std::size_t n);

// Interleaved (re, im, re, im, ...) of pairs complex values to split form and back.
void InterleavedToSplit(const float* interleaved, const SplitComplex& split, std::size_t pairs);
void SplitToInterleaved(const SplitComplex& split, float* interleaved, std::size_t pairs);

}  // namespace platform::accelerate
