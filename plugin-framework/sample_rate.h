#pragma once
// The sample rate an effect builds its DSP with. A shell learns the host's
// rate only after it may already have been asked to build, so a rate that is
// not yet set (zero) or not usable falls back to the common CD rate.

#include <cmath>

inline constexpr float kFallbackSampleRate = 44100.0f;

// `rate` when it is positive, else the fallback (NaN falls back too).
inline float RateOrFallback(float rate) { return rate > 0.0f ? rate : kFallbackSampleRate; }

// As RateOrFallback, and an infinite rate falls back as well: for DSP that
// divides by the rate or sizes buffers from it.
inline float FiniteRateOrFallback(float rate) {
    return rate > 0.0f && std::isfinite(rate) ? rate : kFallbackSampleRate;
}
