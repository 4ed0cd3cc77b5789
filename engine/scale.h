#pragma once
// One channel of samples times a gain, written or added into a buffer.

#include <cstdint>

// dst[i] = src[i * stride] * g, or added to dst[i]; a gain of 1 copies
// without multiplying. dst and src are the same buffer or separate ones; a
// partly overlapping pair is taken sample by sample, front to back.
void ScaleSamples(const float* src, int32_t stride, float g, float* dst, bool add, int32_t n);
