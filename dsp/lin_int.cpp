#include "dsp/lin_int.h"

#include <cmath>

void CLinInt::SetValue(float newTarget, long stepCount) {
    steps = stepCount;
    target = newTarget;
    if (stepCount > 0) {
        increment = (1.0f / static_cast<float>(stepCount)) * (newTarget - current);
    } else {
        current = newTarget;
        increment = 0.0f;
    }
    start = current;
    counter = 0;
}

CLinIntWrap::CLinIntWrap(float lowerBound, float upperBound)
    : lower(lowerBound), upper(upperBound), range(upperBound - lowerBound),
      halfRange((upperBound - lowerBound) * 0.5f) {}

void CLinIntWrap::SetValueWrap(float newTarget, long stepCount, float factor) {
    // A target that is not a number, or a range that is not positive, could
    // never be brought onto the circle: keep the ramp as it is.
    if (std::isnan(newTarget) || !(range > 0.0f) || std::isinf(newTarget)) return;
    steps = stepCount;
    // Far targets are first brought near the circle in one step, so that
    // the wrapping loops below stay short.
    if (std::fabs(newTarget - lower) > 64.0f * range) {
        newTarget = lower + std::fmod(newTarget - lower, range);
    }
    while (newTarget < lower) newTarget += range;
    while (newTarget > upper) newTarget -= range;
    target = newTarget;
    if (stepCount > 0) {
        const float d = newTarget - current;
        if (d > range * 0.5f) {
            increment = factor * (d - range);
        } else if (d < -(range * 0.5f)) {
            increment = factor * (d + range);
        } else {
            increment = d * factor;
        }
    } else {
        current = newTarget;
        increment = 0.0f;
    }
    start = current;
    counter = 0;
}
