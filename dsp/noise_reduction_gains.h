#pragma once
// The per-bin gain rules of the spectral noise reduction, apart from the
// transforms so that they can be checked bin by bin: a gain from each bin's
// power against its threshold, ramps that soften the edges between open
// and lowered bins, and a smoothing over time that opens at once and closes
// slowly. Gains lie in [floor, 1]; a bin is "open" when its gain is exactly 1.

// gains[m] = max(floorGain, min(1, (P - T) / T x transition + 1)) for each
// bin m of `bins`, with P = power[m] and T = threshold[m] (T > 0). A bin at
// or above its threshold is open for any transition >= 0, also when its
// power is infinite; so is every bin when the transition is 0.
void NoiseReductionBinGains(const float* power, const float* threshold, float floorGain, float transition,
                            float* gains, long bins);

// Replaces the gain of every bin that is not open by a ramp from the nearest
// open bin below it, falling by `step` per bin from 1 - step down to
// floorGain (the floor itself when no bin below is open), and raises it to
// the same ramp from the nearest open bin above where that is higher; bin 0
// takes only the ramp from below. The ramp starts at 1 - step also when that
// is below the floor: with step 1 a single bin between two open ones is
// closed completely.
void NoiseReductionSmoothAcrossBins(float* gains, long bins, float floorGain, float step);

// smoothed[m] jumps up to a larger gains[m] and otherwise moves towards it by
// the fraction `coefficient` (1: at once).
void NoiseReductionSmoothOverTime(const float* gains, float* smoothed, long bins, float coefficient);
