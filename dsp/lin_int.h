#pragma once
// Values that move linearly from their current value to a target over a
// given number of steps, so that gains and coefficients change without
// clicks. Users advance them in their own sample loops.

class CLinInt {
public:
    float target = 0.0f;
    float current = 0.0f;
    float increment = 0.0f;
    float start = 0.0f;
    long counter = 0;
    long steps = 0;

    // New target reached after `steps` advances; 0 or fewer jumps at once.
    void SetValue(float newTarget, long stepCount);

    // counter += 1; current = start + counter x increment (not clamped).
    void Advance() {
        ++counter;
        current = start + static_cast<float>(counter) * increment;
    }
    // As Advance, but holds the target once the steps are taken.
    void AdvanceClamped() {
        ++counter;
        current = counter < steps ? start + static_cast<float>(counter) * increment : target;
    }
    void Rewind() {
        current = start;
        counter = 0;
    }
    void Jump(float value) {
        target = current = start = value;
        increment = 0.0f;
        counter = 0;
    }
};

// The same on a circle [lower, upper]: the ramp takes the shorter way round.
class CLinIntWrap : public CLinInt {
public:
    CLinIntWrap(float lowerBound, float upperBound);

    // `factor` is the reciprocal of the step count. The current value is not
    // wrapped: a ramp may run past a bound.
    void SetValueWrap(float newTarget, long stepCount, float factor);

    float lower;
    float upper;
    float range;
    float halfRange;
};
