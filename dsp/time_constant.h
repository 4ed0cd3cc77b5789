#pragma once
// The one-pole smoothing coefficient shared by every envelope follower,
// smoother and ballistics computation: a follower y += c (x - y) closes 90 %
// of a step (-20 dB of the remaining distance) in timeMs milliseconds when
// updated rate times per second.

#include <cmath>

inline float TimeConstant(float timeMs, float rate) {
    if (timeMs == 0.0f) return 1.0f;
    return 1.0f - std::exp(-2300.0f / (timeMs * rate));
}
