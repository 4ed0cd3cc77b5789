#pragma once
// The direct-form head of a cabinet response for a run of consecutive
// outputs. Output i is the dot product of the reversed taps with the window
// of `count` history samples that starts at first + i. Each output adds its
// products in one fixed order (eight running sums over the taps in groups of
// eight, the leftover taps into the first sum, the sums paired up as a
// tree), whichever width runs it, so that every width gives the same bits.

namespace dsp {

enum class EFirHeadWidth { kBest, kOne, kFour, kEight };

// Whether the processor runs eight lanes at once.
bool FirHeadHasEightLanes();

// Fills out[0..frames). kOne is the plain per-output form; kEight falls back
// to kFour where the processor lacks it. `out` must not overlap the history.
void RunFirHead(const float* reversed, long count, const float* first, float* out, long frames,
                EFirHeadWidth width = EFirHeadWidth::kBest);

}  // namespace dsp
