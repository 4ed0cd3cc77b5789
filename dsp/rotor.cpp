#include "dsp/rotor.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/filter_module.h"
#include "dsp/time_constant.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {
std::unique_ptr<float[]> Floats(long count) {
    return std::unique_ptr<float[]>(GCheckAlloc(new (std::nothrow) float[count > 0 ? count : 1]()));
}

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

// ---- motor

CRotorMotor::CRotorMotor(CProcData* context)
    : CDSPModule(context), control_(ZeroBuffer()), stopTolerance_(0.2f * context->GetSampleRateReciprocal()) {
    outputs_[0] = outputs_[1] = ScratchBuffer();
}

float* CRotorMotor::SetOutput(long index, float* buffer) {
    if (index < 0 || index > 1) return buffer;
    outputs_[index] = buffer ? buffer : ScratchBuffer();
    return outputs_[index];
}

float* CRotorMotor::SetControlInput(long index, float* buffer) {
    if (index == 0) control_ = buffer ? buffer : ZeroBuffer();
    return buffer;
}

void CRotorMotor::Reset() {
    phase_ = stopPosition_;
    speed_ = target_;
}

void CRotorMotor::SetSpeed(float hz) { speed_ = target_ = hz * context_->GetSampleRateReciprocal(); }

float CRotorMotor::TimeCoefficient(float seconds) const {
    return TimeConstant(1000.0f * seconds * timeScale_, context_->GetSampleRate());
}

void CRotorMotor::SetMode(long mode) {
    const float rate = context_->GetSampleRate();
    if (mode == kFast) {
        coefficient_ = TimeCoefficient(accelerationTime_);
        target_ = fastHz_ / rate;
    } else if (mode == kSlow) {
        target_ = slowHz_ / rate;
        coefficient_ = TimeCoefficient(speed_ <= target_ ? accelerationTime_ : brakingTime_);
    } else {
        coefficient_ = TimeCoefficient(brakingTime_);
        target_ = 0.0f;
    }
    mode_ = static_cast<int32_t>(mode);
}

void CRotorMotor::SetSlowSpeed(float hz) {
    slowHz_ = hz;
    if (mode_ == kSlow) SetMode(kSlow);
}

void CRotorMotor::SetFastSpeed(float hz) {
    fastHz_ = hz;
    if (mode_ == kFast) SetMode(kFast);
}

void CRotorMotor::SetStopTolerance(float hz) { stopTolerance_ = hz * context_->GetSampleRateReciprocal(); }

float CRotorMotor::Cosine(float phase) {
    const float t = std::fabs(2.0f * phase - 1.0f) - 0.5f;
    const float t2 = t * t;
    return (-5.132741f * t2 + 3.1415927f + 2.265482f * t2 * t2) * t;
}

void CRotorMotor::Process() {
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

// ---- Doppler delay

CDopplerDelay::CDopplerDelay(CProcData* context, long length) : CDSPModule(context) {
    int32_t ring = 1;
    while (ring < length) ring <<= 1;
    ringLength_ = ring;
    input_ = ZeroBuffer();
    output_ = ScratchBuffer();
    modulationInputs_[0] = modulationInputs_[1] = ZeroBuffer();
}

CDopplerDelay::~CDopplerDelay() = default;

float* CDopplerDelay::SetInput(long index, float* buffer) {
    if (index != 0) return buffer;
    input_ = buffer ? buffer : ZeroBuffer();
    return input_;
}

float* CDopplerDelay::SetOutput(long index, float* buffer) {
    if (index != 0) return buffer;
    output_ = buffer ? buffer : ScratchBuffer();
    return output_;
}

float* CDopplerDelay::SetControlInput(long index, float* buffer) {
    if (index < 0 || index > 1) return buffer;
    modulationInputs_[index] = buffer ? buffer : ZeroBuffer();
    return modulationInputs_[index];
}

void CDopplerDelay::Update() {
    modulation_ = Floats(context_->GetMaxBlock());
    ring_ = Floats(ringLength_);
}

void CDopplerDelay::Reset() {
    if (ring_) std::fill_n(ring_.get(), ringLength_, 0.0f);
    readIndex_ = 0;
    previousPosition_ = 0.0f;
}

void CDopplerDelay::SetDelay(float samples) {
    baseDelay_ = std::clamp(samples, 0.0f, static_cast<float>(ringLength_ - 1));
}

void CDopplerDelay::Process() {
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

// ---- waveguide

CRotorWaveguide::CRotorWaveguide(CProcData* context)
    : CDSPModule(context),
      filterA_(GCheckAlloc(new (std::nothrow) CFilterModule(context))),
      filterB_(GCheckAlloc(new (std::nothrow) CFilterModule(context))),
      input_(ZeroBuffer()),
      ringMemory_(Floats(2 * kMaxLength)) {
    outputs_[0] = outputs_[1] = ScratchBuffer();
    modulationInputs_[0] = modulationInputs_[1] = ZeroBuffer();
    forward_ = ringMemory_.get();
    backward_ = ringMemory_.get() + kMaxLength;
    Reset();
}

CRotorWaveguide::~CRotorWaveguide() = default;

float* CRotorWaveguide::SetInput(long index, float* buffer) {
    if (index != 0) return buffer;
    input_ = buffer ? buffer : ZeroBuffer();
    return input_;
}

float* CRotorWaveguide::SetOutput(long index, float* buffer) {
    if (index < 0 || index > 1) return buffer;
    outputs_[index] = buffer ? buffer : ScratchBuffer();
    return outputs_[index];
}

float* CRotorWaveguide::SetControlInput(long index, float* buffer) {
    if (index < 0 || index > 1) return buffer;
    modulationInputs_[index] = buffer ? buffer : ZeroBuffer();
    return modulationInputs_[index];
}

void CRotorWaveguide::CopyCoefficients() {
    filterA_->GetCoefficients(coefA_);
    filterB_->GetCoefficients(coefB_);
}

void CRotorWaveguide::Update() {
    CopyCoefficients();
    forward_ = ringMemory_.get();
    backward_ = ringMemory_.get() + kMaxLength;
    const long maxBlock = context_->GetMaxBlock();
    work_ = Floats(maxBlock);
    pickupWork_[0] = Floats(maxBlock);
    pickupWork_[1] = Floats(maxBlock);
}

void CRotorWaveguide::Reset() {
    if (ringMemory_) std::fill_n(ringMemory_.get(), 2 * kMaxLength, 0.0f);
    previousPosition_ = 0.0f;
    stateA_[0] = stateA_[1] = stateB_[0] = stateB_[1] = 0.0f;
    forwardIndex_ = backwardIndex_ = 0;
}

void CRotorWaveguide::SetLength(long samples) {
    samples = std::clamp(samples, 0L, kMaxLength);
    float position = 0.0f, pick[2] = {0.0f, 0.0f};
    if (length_ > 1) {
        const float span = static_cast<float>(length_ - 1);
        position = basePosition_ / span;
        pick[0] = static_cast<float>(pickup_[0]) / span;
        pick[1] = static_cast<float>(pickup_[1]) / span;
    }
    length_ = static_cast<int32_t>(samples);
    backward_ = ringMemory_.get() + samples;
    const float span = static_cast<float>(std::max<long>(samples - 1, 0));
    basePosition_ = position * span;
    for (int k = 0; k < 2; ++k) pickup_[k] = static_cast<int32_t>(pick[k] * span + 0.5f);
    Reset();
}

void CRotorWaveguide::SetPosition(float fraction) { basePosition_ = static_cast<float>(length_ - 1) * fraction; }

void CRotorWaveguide::SetPickup(long index, float fraction) {
    // Kept on the path, so that a reading never leaves the rings.
    const float span = static_cast<float>(std::max(length_ - 1, 0));
    const int32_t offset = static_cast<int32_t>(std::clamp(span * fraction + 0.5f, 0.0f, span));
    if (index != 1) pickup_[0] = offset;
    if (index != 0) pickup_[1] = offset;
}

template <typename Fn>
void CRotorWaveguide::ForFilters(long index, Fn fn) {
    if (index != 1) fn(*filterA_);
    if (index != 0) fn(*filterB_);
    CopyCoefficients();
}

void CRotorWaveguide::SetFilterType(long index, long type) {
    ForFilters(index, [&](CFilterModule& f) { f.SetType(type); });
}
void CRotorWaveguide::SetFilterOutputMode(long index, long mode) {
    ForFilters(index, [&](CFilterModule& f) { f.SetOutputMode(mode); });
}
void CRotorWaveguide::SetFilterPrototype(long index, float a, float b) {
    ForFilters(index, [&](CFilterModule& f) { f.SetPrototype(a, b); });
}
void CRotorWaveguide::SetFilterFrequency(long index, float hz) {
    ForFilters(index, [&](CFilterModule& f) { f.SetFrequency(hz); });
}
void CRotorWaveguide::SetFilterQ(long index, float q) {
    ForFilters(index, [&](CFilterModule& f) { f.SetQ(q); });
}
void CRotorWaveguide::SetFilterLevel(long index, float gain) {
    ForFilters(index, [&](CFilterModule& f) { f.SetLevel(gain); });
}
void CRotorWaveguide::SetFilterGain(long index, float dB) {
    ForFilters(index, [&](CFilterModule& f) { f.SetGain(dB); });
}

void CRotorWaveguide::SetAngle(float degrees) {
    weights_[0] = std::sin(degrees * 0.017453292f);
    weights_[1] = std::cos(degrees * 0.017453292f);
}

void CRotorWaveguide::SetOutputGain(long index, float gain) {
    if (index == 0 || index == 1) outputGains_[index] = gain;
}

void CRotorWaveguide::Process() {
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
