#include "dsp/param_smoother.h"

#include <cmath>

#include "plugin-framework/proc_data.h"
#include "dsp/time_constant.h"

CParamSmoother::CParamSmoother(CProcData* context) : CDSPModule(context) {}

float* CParamSmoother::SetInput(long index, float* buffer) {
    if (index != 0) return buffer;
    input_ = buffer;
    outputMode_ = buffer ? kWritePlusInput : kWrite;
    return buffer;
}

float* CParamSmoother::SetOutput(long index, float* buffer) {
    if (index == 0) {
        output_ = buffer;
        outputMode_ = input_ ? kWritePlusInput : kWrite;
    } else if (index == 1) {
        output_ = buffer;
        outputMode_ = kMultiply;
    }
    return buffer;
}

void CParamSmoother::Reset() {
    current_ = target_;
    increment_ = 0.0f;
    remaining_ = 0;
    first_ = true;
}

void CParamSmoother::SetTarget(float value, bool immediate) {
    target_ = value;
    if (immediate || !IsEnabled() || first_) current_ = value;
    if (!exponential_) UpdateRamp();
}

void CParamSmoother::SetTime(float ms) {
    time_ = ms;
    UpdateRamp();
}

void CParamSmoother::SetMode(bool exponential) {
    exponential_ = exponential ? 1 : 0;
    UpdateRamp();
}

void CParamSmoother::SetTimeScale(float x) {
    timeScale_ = std::pow((3.0f + x) / 3.0f, 8.0f);
    UpdateRamp();
}

void CParamSmoother::UpdateRamp() {
    const float controlRate = context_->GetSampleRate() * context_->GetControlBlockReciprocal();
    const float time = time_ * timeScale_;
    if (exponential_) {
        coefficient_ = TimeConstant(time, controlRate);
        return;
    }
    coefficient_ = 0.0f;
    const float steps = controlRate * 0.001f * time;
    if (steps >= 1.0f && std::isfinite(steps)) {
        remaining_ = long(steps);
        increment_ = (target_ - current_) / steps;
    } else {
        // No time to ramp over: the target holds from the next step.
        remaining_ = 0;
        increment_ = 0.0f;
        current_ = target_;
    }
}

void CParamSmoother::ProcessGroup(long channels, long index, CDSPModule** group) {
    if (group) {
        for (long i = 1; i < index; ++i) {
            if (group[i]) group[i]->ProcessGroup(channels, i, nullptr);
        }
        index = 0;
    }
    Run(index, channels > 0 ? channels : 1);
}

void CParamSmoother::Run(long offset, long stride) {
    if (!IsEnabled() || output_ == nullptr || output_ == ScratchBuffer()) return;
    const long steps = context_->GetControlSteps(context_->GetBlockLength());
    float* out = output_ + offset;
    const float* in = input_ ? input_ + offset : nullptr;
    auto write = [&](long j, float g) {
        const long at = j * stride;
        switch (outputMode_) {
            case kWritePlusInput: out[at] = g + (in ? in[at] : 0.0f); break;
            case kMultiply: out[at] *= g; break;
            default: out[at] = g; break;
        }
    };
    float g = current_;
    if (coefficient_ != 0.0f) {
        for (long j = 0; j < steps; ++j) {
            g += (target_ - g + 1e-10f) * coefficient_;
            write(j, g);
        }
        current_ = g;
    } else if (remaining_ > 0) {
        if (remaining_ < steps) {
            long j = 0;
            for (; j < remaining_; ++j) {
                g += increment_;
                write(j, g);
            }
            for (; j < steps; ++j) write(j, target_);
            current_ = target_;
            remaining_ = 0;
        } else {
            for (long j = 0; j < steps; ++j) {
                g += increment_;
                write(j, g);
            }
            current_ = g;
            remaining_ -= steps;
        }
    } else {
        for (long j = 0; j < steps; ++j) write(j, target_);
    }
    first_ = false;
}

namespace {

// Built once, on first use, and only read afterwards (a function-local
// static is made under the language's own lock).
struct RampCurve {
    float values[101];
    RampCurve() {
        int k = 0;
        for (int i = 0; i < 8; ++i) values[k++] = float(i) * 0.012505f;
        for (int i = 0; i < 12; ++i) values[k++] = float(0.10004 + double(i) * double(0.03333f));
        for (int i = 0; i < 8; ++i) values[k++] = 0.5f + float(i) * 0.0625f;
        for (int i = 0; i < 8; ++i) values[k++] = 1.0f + float(i) * 0.125f;
        for (int i = 0; i < 40; ++i) values[k++] = 2.0f + float(i) * 0.25f;
        for (int i = 0; i < 25; ++i) values[k++] = 12.0f + float(i);
    }
};

const RampCurve& Curve() {
    static const RampCurve curve;
    return curve;
}

float Mapped(float v) {
    if (!std::isfinite(v)) return 0.0f;
    long k = long(std::fabs(v) * 100.0f + 0.5f);
    if (k > 100) k = 100;
    const float m = Curve().values[k];
    return v < 0.0f ? -m : m;
}

}  // namespace

const float* CRampModule::CurveTable() { return Curve().values; }

CRampModule::CRampModule(CProcData* context) : CDSPModule(context), input_(OnesBuffer()) {
    Curve();  // built here, off the audio thread
}

CRampModule::~CRampModule() = default;

float* CRampModule::SetInput(long, float* buffer) { return input_ = buffer ? buffer : OnesBuffer(); }

float* CRampModule::SetOutput(long index, float* buffer) {
    if (index < 0 || index >= kOutputs) return buffer;
    outputs_[index] = buffer;
    outputCount_ = 0;
    while (outputCount_ < kOutputs && outputs_[outputCount_]) ++outputCount_;
    return buffer;
}

float* CRampModule::SetControlInput(long index, float* buffer) {
    if (index == 0) modulation_ = buffer;
    if (index == 1) addInput_ = buffer;
    return buffer;
}

float* CRampModule::GetInput() const { return input_ == OnesBuffer() ? nullptr : input_; }

float* CRampModule::GetControlInput(long index) const {
    return index == 0 ? modulation_ : index == 1 ? addInput_ : nullptr;
}

float* CRampModule::GetOutput(long index) const {
    return index >= 0 && index < kOutputs ? outputs_[index] : nullptr;
}

void CRampModule::Remap() {
    mappedStart_ = mapping_ == 1 ? Mapped(start_) : start_;
    mappedEnd_ = mapping_ == 1 ? Mapped(end_) : end_;
    span_ = mappedEnd_ - mappedStart_;
}

void CRampModule::SetStart(float value) { start_ = value; Remap(); }
void CRampModule::SetEnd(float value) { end_ = value; Remap(); }

void CRampModule::SetMapping(unsigned long mapping) {
    if (mapping > 1) return;
    mapping_ = long(mapping);
    Remap();
}

void CRampModule::SetMode(unsigned long mode) {
    if (mode <= 2) outputMode_ = long(mode);
}

void CRampModule::SetOutputGain(long index, float gain) {
    if (index >= 1 && index < kOutputs) gains_[index] = gain;
}

void CRampModule::Process() {
    if (!IsEnabled() || outputCount_ == 0) return;
    ProcessRange(context_->GetControlSteps(context_->GetBlockLength()), 1, 0);
}

void CRampModule::ProcessGroup(long channels, long index, CDSPModule** group) {
    if (!IsEnabled()) return;
    if (group) {
        for (long i = 1; i < index; ++i) {
            if (group[i]) group[i]->ProcessGroup(channels, i, nullptr);
        }
        index = 0;
    }
    ProcessRange(context_->GetControlSteps(context_->GetBlockLength()), channels > 0 ? channels : 1, index);
}

void CRampModule::ProcessFrame() {
    if (!IsEnabled() || outputCount_ == 0) return;
    ProcessRange(1, 1, 0);
}

void CRampModule::ProcessFrameGroup(long channels, long index, CDSPModule** group) {
    if (!IsEnabled()) return;
    if (group) {
        for (long i = 1; i < index; ++i) {
            if (auto* ramp = dynamic_cast<CRampModule*>(group[i])) ramp->ProcessFrameGroup(channels, i, nullptr);
        }
        index = 0;
    }
    ProcessRange(1, channels > 0 ? channels : 1, index);
}

void CRampModule::ProcessRange(long steps, long stride, long offset) {
    const bool modulated = modulation_ && span_ != 0.0f;
    const float e = modulated && invert_ ? mappedEnd_ : mappedStart_;
    const float d = invert_ ? -span_ : span_;
    long mode = outputMode_;
    if (mode == 1 && !addInput_) mode = 0;
    if (mode == 1 && outputCount_ == 1 && outputs_[0] == addInput_) mode = 2;
    for (long i = 0; i < outputCount_; ++i) {
        const float g = gains_[i];
        float* out = outputs_[i] + offset;
        for (long k = 0; k < steps; ++k) {
            const long at = k * stride;
            const float in = input_[offset + at];
            const float v = modulated ? (d * g * modulation_[offset + at] + e * g) * in : e * g * in;
            if (mode == 0) {
                out[at] = v;
            } else if (mode == 1) {
                out[at] = v + addInput_[offset + at];
            } else {
                out[at] += v;
            }
        }
    }
}
