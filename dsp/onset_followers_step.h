#pragma once
// One sample through an onset channel's three envelope followers: `fast`
// takes a rise at once and falls by `release`, `average` follows both ways,
// `slow` takes fast's rise at once and falls by its own release. The plain
// per-channel loop and the single channel stepped after the lanes share it,
// so that the two cannot drift apart. The fused form regroups each fall as
// old x (1 - c) + (new x c + guard), one multiply-add from one sample to the
// next; the separate form rounds every product and sum apart, as the lanes
// of its form do.

#include <cmath>

#include "dsp/transient_block_offsets.h"

namespace transient_lanes {

struct TFollowerRates {
    float release, secondRelease, averageCoefficient;
    // 1 - each of them: the fused form's weights of the old values.
    float keepFast, keepSlow, keepAverage;
};

// What a step takes from the sample alone: its magnitude and, in the fused
// form, the new-sample terms of fast and average (x c + guard). They depend
// on no follower, so a caller may work them out for many samples at once.
struct TFollowerInput {
    float x, fastTerm, averageTerm;
};

template <bool fused>
[[gnu::always_inline]] inline TFollowerInput FollowerInputOf(float x, const TFollowerRates& r) {
    if constexpr (fused)
        return {x, std::fma(x, r.release, kGuard), std::fma(x, r.averageCoefficient, kGuard)};
    else
        return {x, 0.0f, 0.0f};
}

template <bool fused>
[[gnu::always_inline]] inline void StepFollowers(const TFollowerInput& in, const TFollowerRates& r, float& fast,
                                                 float& average, float& slow) {
    const float x = in.x;
    if constexpr (fused) {
        fast = x > fast ? x : std::fma(fast, r.keepFast, in.fastTerm);
        average = std::fma(average, r.keepAverage, in.averageTerm);
        slow = fast > slow ? fast : std::fma(slow, r.keepSlow, std::fma(fast, r.secondRelease, kGuard));
    } else {
        fast = x > fast ? x : fast + (x - fast) * r.release + kGuard;
        average += (x - average) * r.averageCoefficient + kGuard;
        slow = fast > slow ? fast : slow + (fast - slow) * r.secondRelease + kGuard;
    }
}

// x is the sample's magnitude.
template <bool fused>
[[gnu::always_inline]] inline void StepFollowers(float x, const TFollowerRates& r, float& fast, float& average,
                                                 float& slow) {
    StepFollowers<fused>(FollowerInputOf<fused>(x, r), r, fast, average, slow);
}

}  // namespace transient_lanes
