#pragma once
// Guards the DSP objects share at their edges: parameter setters bring every
// value into its range and report whether any had to be moved; NaN counts as
// out of range and becomes the minimum, so nothing undefined reaches a loop.
// Samples that are not finite enter the lines as silence, and delay lines
// are sized in powers of two so their indexes wrap with a mask.

#include <cmath>
#include <cstdint>

// Brings value into [low, high]; sets `clamped` when it had to.
inline float ClampInto(float value, float low, float high, bool& clamped) {
    if (value >= low && value <= high) return value;
    clamped = true;
    return value > high ? high : low;  // NaN: the minimum
}

// The same, for setters that clamp many values and report once.
class TClampReport {
public:
    float operator()(float value, float minimum, float maximum) { return ClampInto(value, minimum, maximum, clamped_); }
    bool Any() const { return clamped_; }

private:
    bool clamped_ = false;
};

// Input as a delay line may store it: anything not finite is silence.
inline float FiniteOrSilence(float x) { return std::isfinite(x) ? x : 0.0f; }

// Input as an analyser measures it: anything not finite is silence, and a
// sample beyond +-limit is held there, so that no filter state overflows.
inline float FiniteWithin(float x, float limit) {
    if (!std::isfinite(x)) return 0.0f;
    return x > limit ? limit : (x < -limit ? -limit : x);
}

// The smallest power of two not below n; 1 for n <= 0.
inline int32_t PowerOfTwoAtLeast(long n) {
    int32_t length = 1;
    while (length < n) length <<= 1;
    return length;
}
