#pragma once
// The sample a recursive filter takes: silence for one that is not a
// number or infinite, and at most 120 dB over full scale, since anything
// larger would poison the filter's state for good.

#include <cmath>

constexpr float kGuardedSampleLimit = 1.0e6f;

inline float GuardedSample(float x) {
    if (!std::isfinite(x)) return 0.0f;
    // Finite here, so plain comparisons give what fmin and fmax give (signed
    // zeros included) without a library call per sample.
    if (x < -kGuardedSampleLimit) return -kGuardedSampleLimit;
    return x > kGuardedSampleLimit ? kGuardedSampleLimit : x;
}
