#pragma once
// Interleaved integer samples of a file to planar floats.

#include <cstdint>

// Splits `frames` frames of 1-3 byte samples into left (and right for two
// channels).  16-bit scales by 2^-15, 24-bit by 2^-23, 8-bit by 2^-7 (minus
// 128 first when unsigned).
void ConvertToFloat(const uint8_t* src, int32_t bytesPerSample, bool bigEndian, bool signed8,
                    int32_t channels, int32_t frames, float* left, float* right);
