#pragma once
// Samples between a file's bytes and the engine's floats.

#include <cstddef>
#include <cstdint>

// Splits `frames` frames of 1-3 byte samples into left (and right for two
// channels).  16-bit scales by 2^-15, 24-bit by 2^-23, 8-bit by 2^-7 (minus
// 128 first when unsigned).
void ConvertToFloat(const uint8_t* src, int32_t bytesPerSample, bool bigEndian, bool signed8,
                    int32_t channels, int32_t frames, float* left, float* right);

// Writes samples to a file's bytes: round(x * 2^(bits - 1)), halves away
// from zero, clipped to the integer range, so that samples read from a file of
// the same size come back unchanged; not-a-number is written as 0; 8-bit WAVE
// samples are unsigned. Answers the bytes written.
size_t ConvertForFile(const float* samples, int32_t stride, int32_t count, int32_t bytesPerSample, bool bigEndian,
                      bool unsigned8, uint8_t* out);
