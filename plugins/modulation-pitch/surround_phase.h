#pragma once
// How the modulation effects spread their LFO phases over surround
// speakers: by angle ("circular"), by a seeded random value per channel, or
// by the left-right or front-rear position. Offsets are in the caller's
// phase units, given as the units of half an LFO cycle.

#include <cstdint>

enum class SurroundPhaseMode : long { kCircular = 0, kRandom = 1, kLeftRight = 2, kFrontRear = 3 };

// One value in -1..1 per channel from the 32-bit generator seeded with `seed`.
void SeededChannelValues(uint32_t seed, long channels, float* values);

// Writes each channel's offset for `mode` and the phase spread in degrees;
// an unknown mode leaves `offsets` as they are. Angles above 360 (the LFE
// channel) count as 0.
void SurroundPhaseOffsets(long mode, float phaseDegrees, const float* angles, const float* randomValues, long channels,
                          float halfCycle, float* offsets);

// The phase mode and the seed as the shells hand them on: the value plus
// one half, truncated towards zero. "new random" (-1), which the menu only
// passes through on its way back to "random", thus arrives as 0.
inline long WholeSurroundSetting(float value) { return static_cast<long>(value + 0.5f); }
