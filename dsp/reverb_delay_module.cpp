#include "dsp/reverb_delay_module.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"
#include "dsp/parameter_guards.h"

namespace {

constexpr float kAntiDenormal = 1e-10f;

float Held(float value, float low, float high) {
    if (std::isnan(value)) return 0.0f;
    return std::clamp(value, low, high);
}

}  // namespace

CReverbDelayModule::CReverbDelayModule(CProcData* context, long length)
    : CDSPModule(context), input_(ZeroBuffer()), output_(ScratchBuffer()), length_(PowerOfTwoAtLeast(length)) {
    line_.reset(GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(length_)]()));
    delay_ = length_ - 1;
}

CReverbDelayModule::~CReverbDelayModule() = default;

float* CReverbDelayModule::SetInput(long index, float* buffer) {
    if (index != 0) return nullptr;
    return input_ = buffer ? buffer : ZeroBuffer();
}

float* CReverbDelayModule::SetOutput(long index, float* buffer) {
    if (index != 0) return nullptr;
    return output_ = buffer ? buffer : ScratchBuffer();
}

void CReverbDelayModule::Clear() {
    std::memset(line_.get(), 0, sizeof(float) * static_cast<size_t>(length_));
    readIndex_ = 0;
}

void CReverbDelayModule::SetDamping(float b) { damping_ = Held(b, 0.0f, 1.0f); }

// A delay of 0 would write behind the read position and act as the whole
// line; at least one sample keeps the delay what it says.
void CReverbDelayModule::SetDelay(long samples) { delay_ = std::clamp(samples, 1L, length_); }

void CReverbDelayModule::SetFeedback(float g) {
    g = Held(g, -1.0f, 1.0f);
    feedback_ = g;
    if (mode_ == kAllPass) {
        inputGain_ = 1.0f - g * g;
        directGain_ = -g;
    } else {
        inputGain_ = g;
    }
}

void CReverbDelayModule::SetDirectGain(float f) {
    if (mode_ == kComb) directGain_ = Held(f, -1.0f, 1.0f);
}

void CReverbDelayModule::Process() {
    if (!IsEnabled()) return;
    const long frames = context_->GetBlockLength();
    float* line = line_.get();
    const uint32_t mask = static_cast<uint32_t>(length_ - 1);
    const uint32_t delay = static_cast<uint32_t>(delay_);
    const float* in = input_;
    float* out = output_;
    uint32_t a = readIndex_;
    if (damping_ > 0.0f) {
        const float keep = 1.0f - damping_;
        float previous = line[(a - 1) & mask];
        for (long i = 0; i < frames; ++i) {
            const float current = line[a & mask];
            const float o = keep * current + damping_ * previous;
            const float x = in[i] + kAntiDenormal;
            line[(a + delay) & mask] = feedback_ * o + inputGain_ * x;
            out[i] = o + accumulate_ * out[i] + directGain_ * x;
            ++a;
            previous = current;
        }
    } else {
        for (long i = 0; i < frames; ++i) {
            const float o = line[a & mask];
            const float x = in[i] + kAntiDenormal;
            line[(a + delay) & mask] = feedback_ * o + inputGain_ * x;
            out[i] = o + accumulate_ * out[i] + directGain_ * x;
            ++a;
        }
    }
    readIndex_ = a & mask;
}
