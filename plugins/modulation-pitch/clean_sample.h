#pragma once
// The imaging effects' guard on what enters them: a NaN or infinite sample
// becomes silence and a finite one is held within a ceiling far above full
// scale, so that no sum or filter state inside can overflow to infinity and
// one bad sample cannot poison the state that follows it.

#include "dsp/parameter_guards.h"

constexpr float kSampleCeiling = 1.0e6f;

inline float CleanSample(float x) {
    x = FiniteOrSilence(x);
    return x > kSampleCeiling ? kSampleCeiling : (x < -kSampleCeiling ? -kSampleCeiling : x);
}
