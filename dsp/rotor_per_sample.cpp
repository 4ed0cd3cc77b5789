// The rotor modules' plain per-sample forms, kept beside the block forms in
// rotor.cpp as the reference those must match bit for bit.
#include <algorithm>
#include <cmath>

#include "dsp/rotor.h"
#include "plugin-framework/proc_data.h"

namespace {
// Adds v into four ring cells from k with a linear-interpolation kernel
// whose width follows the speed of the position (factor w).
// Callers pass k below two ring lengths; the four cells wrap at most once,
// and most of the time not at all.
void InjectKernel(float* ring, long length, long k, float f, float w, float v) {
    const float weights[4] = {1.0f - w * (1.0f + f), 1.0f - w * f, 1.0f - w * (1.0f - f), 1.0f - w * (2.0f - f)};
    if (k >= length) k -= length;
    if (k >= length) k -= length;
    if (k + 3 < length) {
        for (int j = 0; j < 4; ++j) ring[k + j] += v * std::max(0.0f, weights[j]);
        return;
    }
    for (int j = 0; j < 4; ++j) {
        long at = k + j;
        while (at >= length) at -= length;
        ring[at] += v * std::max(0.0f, weights[j]);
    }
}
}  // namespace

void CRotorMotor::ProcessPerSample() {
    if (!IsEnabled()) return;
    const long frames = context_->GetBlockLength();
    const bool armed = stopAtPosition_ && stopTolerance_ > target_;
    for (long i = 0; i < frames; ++i) {
        const float out1 = Cosine(phase_) * depth_;
        float quarter = phase_ + 0.25f;
        if (quarter >= 1.0f) quarter -= 1.0f;
        const float out0 = Cosine(quarter) * depth_;
        outputs_[1][i] = out1;
        outputs_[0][i] = out0;
        speed_ = speed_ + (target_ - speed_) * coefficient_;
        if (armed && speed_ < stopTolerance_) {
            speed_ = stopTolerance_;  // crawl on to the stop position
            if (std::fabs(phase_ - stopPosition_) < stopTolerance_) {
                for (long j = i + 1; j < frames; ++j) {
                    outputs_[1][j] = out1;
                    outputs_[0][j] = out0;
                }
                speed_ = 0.0f;
                return;
            }
        }
        phase_ += speed_;
        if (phase_ >= 1.0f) phase_ -= 1.0f;
    }
}

void CDopplerDelay::ProcessPerSample() {
    if (!IsEnabled() || !ring_) return;
    const long frames = context_->GetBlockLength();
    const float top = static_cast<float>(ringLength_ - 3);
    for (long i = 0; i < frames; ++i)
        modulation_[i] = modulationInputs_[0][i] * weight0 + modulationInputs_[1][i] * weight1;
    for (long i = 0; i < frames; ++i) {
        const float m = modulation_[i];
        const float p = std::clamp(depth * m + baseDelay_, 0.0f, top);
        const float a = 1.0f - (m + 1.0f) * (m + 1.0f) * (m + 1.0f) * amplitudeDepth;
        // The gain is applied here, never to the input buffer: other modules
        // (the second Doppler path of a cabinet) read the same buffer.
        const float v = (1.0f - (1.0f - a) * amplitudeShape) * a * (input_[i] * inputGain + 1e-10f);
        const float w = 1.0f / (p - previousPosition_ + 1.0f);
        const float f = p - std::floor(p);
        InjectKernel(ring_.get(), ringLength_, static_cast<long>(p) + readIndex_, f, w, v);
        output_[i] += ring_[readIndex_];
        ring_[readIndex_] = 0.0f;
        if (++readIndex_ >= ringLength_) readIndex_ = 0;
        previousPosition_ = p;
    }
}

void CRotorWaveguide::ProcessPerSample() {
    if (!IsEnabled() || !ringMemory_ || !work_ || length_ < 4) return;
    const long frames = context_->GetBlockLength();
    const long L = length_;
    for (long i = 0; i < frames; ++i) {
        const float m = modulationInputs_[0][i] * weights_[0] + modulationInputs_[1][i] * weights_[1];
        work_[i] = input_[i] * (1.0f - amplitudeDepth_ * m * m);
    }
    auto junction = [](float x, const float* c, float* s) {
        const float u = x - c[4] * s[0] - c[3] * s[1];
        const float y = c[0] * u + c[1] * s[0] + c[2] * s[1] + c[5] * x;
        s[1] = s[0];
        s[0] = u;
        return y;
    };
    for (long i = 0; i < frames; ++i) {
        const float v = work_[i] + 1e-10f;
        const float p = std::clamp(basePosition_ + depth_ * modulationInputs_[0][i], 0.0f, static_cast<float>(L - 3));
        const float motion = p - previousPosition_;
        const float f = p - std::floor(p);
        const long k = static_cast<long>(p);
        InjectKernel(forward_, L, forwardIndex_ + k, f, 1.0f / (motion + 1.0f), v);
        InjectKernel(backward_, L, backwardIndex_ + 1 + k, f, 1.0f / (1.0f - motion), v);
        const float x1 = forward_[forwardIndex_];
        const float x2 = backward_[backwardIndex_];
        backward_[backwardIndex_] = junction(x1, coefA_, stateA_);
        forward_[forwardIndex_] = junction(x2, coefB_, stateB_);
        for (int pick = 0; pick < 2; ++pick) {
            // Both indexes lie below L and the pickups within it: one
            // subtraction wraps them, without a division per sample.
            long forwardAt = forwardIndex_ + pickup_[pick], backwardAt = backwardIndex_ + pickup_[pick];
            if (forwardAt >= L) forwardAt -= L;
            if (backwardAt >= L) backwardAt -= L;
            pickupWork_[pick][i] = forward_[forwardAt] + backward_[backwardAt];
        }
        if (++forwardIndex_ >= L) forwardIndex_ = 0;
        if (--backwardIndex_ < 0) backwardIndex_ = static_cast<int32_t>(L - 1);
        previousPosition_ = p;
    }
    for (int pick = 0; pick < 2; ++pick)
        for (long i = 0; i < frames; ++i) outputs_[pick][i] += pickupWork_[pick][i] * outputGains_[pick];
}
