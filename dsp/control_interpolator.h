#pragma once
// Turns one value per control step into one value per sample: a linear ramp
// from the last value to each step's input that arrives exactly at the
// step's end, continuous across blocks. A second, optional output ramps the
// reciprocal of the values the same way.

#include "dsp/dsp_module.h"

class CControlInterpolator : public CDSPModule {
public:
    explicit CControlInterpolator(CProcData* context);

    // Index 0: one value per control step.
    float* SetInput(long index, float* buffer) override;
    // Index 0: the value ramp; 1: the reciprocal ramp (null switches it off).
    float* SetOutput(long index, float* buffer) override;
    void Reset() override;
    void Process() override;

    float GetValue() const { return value_; }

private:
    float* output_;
    float* reciprocalOutput_ = nullptr;
    float* input_;
    float value_ = 0.0f;
    float reciprocal_ = kLargestReciprocal;

    static constexpr float kLargestReciprocal = 1.0e10f;
};
