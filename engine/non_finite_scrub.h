#pragma once
// The guard between the processors of a chain: a sample that is not finite
// (a NaN or an infinity) becomes silence before the next stage reads it, so
// that one faulty plug-in cannot poison the filters after it or reach a file.

#include <cstdint>

class CZEPTBuffer;

// Replaces the non-finite samples among `frames` samples `stride` apart with
// 0; answers how many were replaced. Allocates nothing and takes no lock.
int32_t ScrubNonFinite(float* samples, int32_t frames, int32_t stride);

// The same for the current slice of one float buffer; a buffer without data
// or of another type is left alone and counts 0.
int32_t ScrubNonFinite(CZEPTBuffer* buffer, int32_t frames);
