#include "dsp/control_interpolator.h"

#include <algorithm>
#include <cmath>

#include "plugin-framework/proc_data.h"

namespace {

// A zero input would make the reciprocal ramp infinite: it is held at the
// value that stands for "no reciprocal yet".
float Reciprocal(float value, float largest) {
    const float r = 1.0f / value;
    return std::isfinite(r) ? std::clamp(r, -largest, largest) : largest;
}

}  // namespace

CControlInterpolator::CControlInterpolator(CProcData* context)
    : CDSPModule(context), output_(ScratchBuffer()), input_(ZeroBuffer()) {}

float* CControlInterpolator::SetInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index == 0) input_ = effective;
    return effective;
}

float* CControlInterpolator::SetOutput(long index, float* buffer) {
    if (index == 0) return output_ = buffer ? buffer : ScratchBuffer();
    if (index == 1) return reciprocalOutput_ = buffer;
    return buffer;
}

void CControlInterpolator::Reset() {
    value_ = 0.0f;
    reciprocal_ = kLargestReciprocal;
}

void CControlInterpolator::Process() {
    if (!IsEnabled()) return;
    const long frames = context_->GetBlockLength();
    const long m = context_->GetControlBlock();
    const long steps = context_->GetControlSteps(frames);
    long p = 0;
    for (long j = 0; j < steps; ++j) {
        const long end = std::min(frames, (j + 1) * m);
        const float target = input_[j];
        const float step = 1.0f / static_cast<float>(end - p);
        const float dv = (target - value_) * step;
        const long start = p;
        for (long k = start; k < end; ++k) output_[k] = value_ += dv;
        // Rounding must not keep the ramp off the value it promises to reach.
        value_ = output_[end - 1] = target;
        if (reciprocalOutput_) {
            const float goal = Reciprocal(target, kLargestReciprocal);
            const float dr = (goal - reciprocal_) * step;
            for (long k = start; k < end; ++k) reciprocalOutput_[k] = reciprocal_ += dr;
            reciprocal_ = reciprocalOutput_[end - 1] = goal;
        }
        p = end;
    }
}
