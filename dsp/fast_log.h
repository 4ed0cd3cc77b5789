#pragma once
// The fast logarithm of the level displays: the float's exponent plus a
// parabola through its mantissa, exact at mantissas 1 and 2. A zero power
// reads as about -382 dB.

#include <cstdint>
#include <cstring>

inline float FastLog2Bits(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int exponent = static_cast<int>((bits >> 23) & 0xFF) - 127;
    const uint32_t mantissaBits = (bits & 0x007FFFFFu) | 0x3F800000u;
    float m;
    std::memcpy(&m, &mantissaBits, sizeof m);
    return static_cast<float>(exponent) + m - 0.9150375f - 0.33985f * (m - 1.5f) * (m - 1.5f);
}

// 10 log10 of a power.
inline float FastPowerDb(float power) { return 3.0103002f * FastLog2Bits(power); }
