#include "dsp/compressor_base.h"

#include <algorithm>
#include <cmath>

#include "dsp/dynamics_kernels.h"
#include "dsp/time_constant.h"
#include "platform/accelerate/vector_ops.h"
#include "plugin-framework/proc_data.h"

CCompressorBase::CCompressorBase(CProcData* context, const char* className)
    : CDSPModule(context),
      detector_(ZeroBuffer()),
      key_(ZeroBuffer()),
      gainOut_(ScratchBuffer()),
      className_(className) {
    activityMeter_.SetResetValue(1.0f);
    activityMeter_.Reset();
}

void CCompressorBase::Reset() {
    previousMakeUp_ = makeUp_;
    previousAutoGain_ = autoGain_;
    limiterEnvelope_ = 0.0f;
    rampPending_ = false;
    gainHeard_ = false;
    outputHeard_ = false;
    ResetState();
}

long CCompressorBase::SetParameter(long, float) { return 0; }

long CCompressorBase::GetStaticGain(float*, const float*, long) { return 0; }

void CCompressorBase::UpdateAutoGain() {
    float g = 1.0f;
    if (autoGainOn_) GetStaticGain(&g, &autoGainLevel_, 1);
    autoGain_ = autoGainOn_ && g > 0.0f && std::isfinite(g) ? 1.0f / g : 1.0f;
}

void CCompressorBase::SetDetectorInput(float* buffer) {
    detector_ = buffer ? buffer : ZeroBuffer();
    key_ = detector_;
}

void CCompressorBase::SetKeyInput(float* buffer) { key_ = buffer ? buffer : ZeroBuffer(); }

void CCompressorBase::SetGainOutput(float* buffer) { gainOut_ = buffer ? buffer : ScratchBuffer(); }

float CCompressorBase::ReadLimiterActivity() {
    const float held = activityMeter_.Get();
    activityMeter_.Set(1.0f);
    return held;
}

void CCompressorBase::SetAutoGainLevel(float dB) {
    autoGainOn_ = !(dB > 0.0f);
    if (autoGainOn_) autoGainLevel_ = std::pow(10.0f, dB / 20.0f);
    UpdateAutoGain();
}

void CCompressorBase::UpdateReleaseCoefficients() {
    const float rate = SampleRate();
    releaseCoefficient_ = TimeConstant(releaseTime_, rate);
    secondReleaseCoefficient_ = TimeConstant(releaseFactor_ * releaseTime_, rate);
}

void CCompressorBase::SetOutputDistortion(long type) {
    // The menu: none, the cubic shape, the seventh-order one, a hard clip.
    static constexpr long kKinds[4] = {kNoShape, kCubicShape, kSeventhOrderShape, kHardClip};
    static constexpr float kOrders[4] = {0.0f, 3.0f, 7.0f, 0.0f};
    const long index = std::clamp(type, 0L, 3L);
    distortionKind_ = kKinds[index];
    const float x = kOrders[index];
    distortionA_ = x / (x - 1.0f);
    distortionB_ = 1.0f - distortionA_;
}

bool CCompressorBase::SetSharedParameter(long type, float value) {
    switch (type) {
    case kReleaseFactor:
        releaseFactor_ = value;
        UpdateReleaseCoefficients();
        return true;
    case kMakeUp:
        makeUp_ = std::pow(10.0f, value / 20.0f);
        rampPending_ = true;
        return true;
    case kAutoGain:
        SetAutoGainLevel(value);
        return true;
    case kLimiterThreshold:
        limiterFactor_ = std::pow(10.0f, -value / 20.0f);
        return true;
    case kLimiterOn:
        limiterOn_ = value > 0.0f;
        return true;
    default:
        return false;
    }
}

float CCompressorBase::Knee(float r, float kneeConstant) {
    const float t = std::max(0.0f, r - 1.0f);
    if (r > 0.6151f && r <= 1.1925f) {
        const float d = r - 0.6151f;
        const float u = d * d * d - kneeConstant;
        if (u > t) return u;
    }
    return t;
}

float CCompressorBase::RatioSlope(float v) {
    const float steep = 0.445f * v - 1.3f;
    const float bent = 0.2695f * std::pow(1.0f + std::pow(std::max(0.0f, v - 1.0f), 1.4f), -2.0f) +
                       0.3325f * v - 0.602f;
    return std::max(0.0f, std::max(steep, bent));
}

float CCompressorBase::LimitTarget(float key, float limiterFactor) const {
    const float level = DetectorLevel(key) * limiterFactor * (autoGain_ * makeUp_);
    const float ceiling = level < 1.0f ? 1.0f : 1.0f / level;
    const float v = 1.58f * level;
    const float u = v < 1.0f ? 0.0f : 1.0f - 1.0f / v;
    return std::min(1.0f - u * u, ceiling);
}

void CCompressorBase::LimitGains(long n) {
    float l = limiterEnvelope_;
    float smallest = reductionMeter_.Get();
    float activity = activityMeter_.Get();
    for (long j = 0; j < n; ++j) {
        const float target = LimitTarget(key_[j], limiterFactor_);
        l += (target - l + 1e-10f) * (target < l ? 1.0f : releaseCoefficient_);
        float g = gainOut_[j];
        if (g > l) {
            activity = std::max(activity, g / l);
            g = l;
            gainOut_[j] = g;
        }
        smallest = std::min(smallest, g);
    }
    limiterEnvelope_ = l;
    reductionMeter_.Set(smallest);
    if (activity > activityMeter_.Get()) activityMeter_.Set(activity);
}

void CCompressorBase::RampGains(float from, float to, long n) {
    rampPending_ = false;
    const float step = (to - from) / static_cast<float>(n > 0 ? n : 1);
    for (long j = 0; j < n; ++j) gainOut_[j] = from + static_cast<float>(j + 1) * step;
}

bool CCompressorBase::TakeRamp() {
    const bool ramp = rampPending_ && gainHeard_;
    rampPending_ = false;
    gainHeard_ = true;
    return ramp;
}

void CCompressorBase::ApplyLimiterToCurve(float* gains, const float* levels, long count) const {
    const float scale = count == 1 ? 1.0f : makeUp_ * autoGain_;
    const float m = count == 1 ? 0.0f : limiterFactor_;
    for (long i = 0; i < count; ++i) {
        const float level = m * levels[i] * scale;
        const float ceiling = level < 1.0f ? 1.0f : 1.0f / level;
        gains[i] = std::min(gains[i], ceiling * scale);
    }
}

void CCompressorBase::ProcessOutput(float* audio) {
    const long n = BlockLength();
    const float target = autoGain_ * makeUp_;
    if (!outputHeard_) {
        // The first block after a reset starts at the present gains.
        previousAutoGain_ = autoGain_;
        previousMakeUp_ = makeUp_;
        outputHeard_ = true;
    }
    if (autoGain_ != previousAutoGain_ || makeUp_ != previousMakeUp_) {
        const float from = previousAutoGain_ * previousMakeUp_;
        const float step = (target - from) / static_cast<float>(n > 0 ? n : 1);
        for (long j = 0; j < n; ++j) audio[j] *= from + static_cast<float>(j + 1) * step;
        previousAutoGain_ = autoGain_;
        previousMakeUp_ = makeUp_;
        if (limiterOn_)
            for (long j = 0; j < n; ++j) audio[j] = std::clamp(audio[j], -1.0f, 1.0f);
    } else {
        platform::accelerate::ScalarMultiply(audio, target, audio, static_cast<std::size_t>(n));
    }
    const float a = distortionA_, b = distortionB_;
    switch (distortionKind_) {
    case kHardClip:
        for (long j = 0; j < n; ++j) audio[j] = std::clamp(audio[j], -1.0f, 1.0f);
        break;
    case kCubicShape:
        for (long j = 0; j < n; ++j) {
            const float y = std::min(1.0f, std::max(-1.0f, audio[j]));
            audio[j] = y * (b * y * y + a);
        }
        break;
    case kSeventhOrderShape:
        for (long j = 0; j < n; ++j) {
            const float y = audio[j];
            if (std::fabs(y) > 1.0f) {
                audio[j] = y > 0.0f ? 1.0f : -1.0f;
            } else {
                const float y2 = y * y;
                audio[j] = y * (b * y2 * y2 * y2 + a);
            }
        }
        break;
    default:
        break;
    }
}

long CCompressorBase::BlockLength() const { return context_->GetBlockLength(); }

float CCompressorBase::SampleRate() const { return context_->GetSampleRate(); }
