#include "dsp/compressor_feedback.h"

#include <algorithm>
#include <cmath>

#include "dsp/time_constant.h"

namespace {
// Largest resistance the cell reaches: the target at the smallest knee output.
const float kDarkResistance = 37.15f * std::pow(0.001f, -1.2f);
}  // namespace

void CCompressorFeedback::Init() {
    reductionMeter_.SetResetValue(1.0f);
    reductionMeter_.Reset();
}

void CCompressorFeedback::ResetState() {
    feedback_ = 1.0f;
    envelope_ = 0.0f;
    secondState_ = 0.0f;
    currentGain_ = 1.0f;
    reductionMeter_.Reset();
}

long CCompressorFeedback::SetParameter(long type, float value) {
    if (SetSharedParameter(type, value)) return 0;
    switch (type) {
    case kThreshold:
        inverseThreshold_ = std::pow(10.0f, -value / 20.0f);
        UpdateAutoGain();
        rampPending_ = true;
        break;
    case kRatio:
        slope_ = RatioSlope(std::max(value, 1.0f));
        UpdateAutoGain();
        rampPending_ = true;
        break;
    case kAttack:
        attackCoefficient_ = TimeConstant(AttackTime(std::max(value, 0.0f)), SampleRate());
        break;
    case kRelease:
        releaseTime_ = std::max(5.0f, value);
        UpdateReleaseCoefficients();
        break;
    case kKnee:
        kneeConstant_ = (1.0f - std::clamp(value, 0.0f, 1.0f)) * 0.057022f;
        UpdateAutoGain();
        break;
    case kOutputDistortion:
        SetOutputDistortion(static_cast<long>(value));
        break;
    default:
        break;
    }
    return 0;
}

long CCompressorFeedback::GetStaticGain(float* gains, const float* levels, long count) {
    IterateStaticGains(gains, levels, count);
    const float scale = count == 1 ? 1.0f : makeUp_ * autoGain_;
    for (long i = 0; i < count; ++i) gains[i] *= scale;
    if (limiterOn_) ApplyLimiterToCurve(gains, levels, count);
    return 0;
}

void CCompressorFeedback::FinishBlock(float smallest, float lastGain, long n) {
    reductionMeter_.Set(smallest);
    if (limiterOn_) {
        LimitGains(n);
        if (n > 0) lastGain = gainOut_[n - 1];
    }
    if (TakeRamp()) RampGains(currentGain_, lastGain, n);
    currentGain_ = lastGain;
}

CCompressorVCA::CCompressorVCA(CProcData* context) : CCompressorFeedback(context, "CCompressorVCA") {}

float CCompressorVCA::GainOf(float envelope) const { return std::pow(10.0f, -envelope); }

void CCompressorVCA::Process() {
    const long n = BlockLength();
    float f = feedback_, b = envelope_;
    float smallest = reductionMeter_.Get();
    float gain = currentGain_;
    for (long j = 0; j < n; ++j) {
        const float r = slope_ * Knee(DetectorLevel(detector_[j]) * f, kneeConstant_);
        if (b < r) b += (r - b) * attackCoefficient_;
        else b *= 1.0f - (r <= 0.0f ? releaseCoefficient_ : secondReleaseCoefficient_);
        b += 1e-10f;
        gain = GainOf(b);
        gainOut_[j] = gain;
        f = inverseThreshold_ * gain;
        smallest = std::min(smallest, gain);
    }
    feedback_ = f;
    envelope_ = secondState_ = b;
    FinishBlock(smallest, gain, n);
}

void CCompressorVCA::SetGain(float g) {
    g = std::clamp(g, 1e-6f, 1.0f);
    currentGain_ = g;
    envelope_ = secondState_ = -std::log10(g);
}

void CCompressorVCA::IterateStaticGains(float* gains, const float* levels, long count) {
    const float rate = SampleRate();
    const float attack = TimeConstant(2.0f, rate);
    const float release = 1.0f - TimeConstant(6.0f, rate);
    const long perLevel = count == 1 ? 900 : 10;
    float s = 0.0f, g = 1.0f;
    for (long i = 0; i < count; ++i) {
        const float v = std::min(levels[i], 1.0e4f);
        for (long k = 0; k < perLevel * (i + 1); ++k) {
            const float r = slope_ * Knee(inverseThreshold_ * g * v, kneeConstant_);
            if (r > s) s += (r - s) * attack;
            else s *= release;
            g = std::pow(10.0f, -s);
        }
        gains[i] = g;
    }
}

CCompressorFET::CCompressorFET(CProcData* context) : CCompressorVCA(context) { className_ = "CCompressorFET"; }

float CCompressorFET::FetGain(float b) {
    const float p = b + 1.0f;
    const float p2 = p * p;
    return (0.665397f / (p2 * p2) + 0.08f) * 1.341567f;
}

void CCompressorFET::SetGain(float g) {
    currentGain_ = g;
    envelope_ = secondState_ =
        2.0195f * std::pow(std::max(1e-5f, 25.0f * g / 1.341567f - 2.0f), -0.25f) - 1.0f;
}

void CCompressorFET::IterateStaticGains(float* gains, const float* levels, long count) {
    const float attack = TimeConstant(2.0f, SampleRate());
    float s = 0.0f, g = 1.0f;
    for (long i = 0; i < count; ++i) {
        const float v = std::min(levels[i], 1.0e4f);
        for (int k = 0; k < 30; ++k) {
            const float r = slope_ * Knee(inverseThreshold_ * g * v, kneeConstant_);
            s += (r - s) * attack;
            g = FetGain(s);
        }
        gains[i] = g;
    }
}

CCompressorOpto::CCompressorOpto(CProcData* context) : CCompressorFeedback(context, "CCompressorOpto") {}

void CCompressorOpto::Init() {
    CCompressorFeedback::Init();
    fallingCoefficient_ = TimeConstant(0.2f, SampleRate());
    risingCoefficient_ = TimeConstant(10.0f, SampleRate());
}

void CCompressorOpto::ResetState() {
    CCompressorFeedback::ResetState();
    // A dark cell passes the signal at unity gain; starting from a short
    // would mute the first milliseconds after every reset.
    resistance_ = kDarkResistance;
    previousKnee_ = 0.0f;
}

long CCompressorOpto::SetParameter(long type, float value) {
    if (type == kRms) {
        rampPending_ = true;
        return 0;
    }
    return CCompressorFeedback::SetParameter(type, value);
}

float CCompressorOpto::CellResistance(float q) { return 37.15f * std::pow(std::max(q, 0.001f), -1.2f); }

void CCompressorOpto::Process() {
    const long n = BlockLength();
    float f = feedback_, b = envelope_, r = resistance_, q = previousKnee_;
    float smallest = reductionMeter_.Get();
    float gain = currentGain_;
    for (long j = 0; j < n; ++j) {
        const float level = DetectorLevel(detector_[j]) * f;
        if (b < level) b += (level - b) * attackCoefficient_;
        else b *= 1.0f - (q <= 0.0f ? releaseCoefficient_ : secondReleaseCoefficient_);
        b += 1e-10f;
        q = slope_ * Knee(b, kneeConstant_);
        const float target = CellResistance(q);
        r += (target - r) * (r > target ? fallingCoefficient_ : risingCoefficient_);
        gain = r / (r + 100.0f);
        gainOut_[j] = gain;
        f = inverseThreshold_ * gain;
        smallest = std::min(smallest, gain);
    }
    feedback_ = f;
    envelope_ = secondState_ = b;
    resistance_ = r;
    previousKnee_ = q;
    FinishBlock(smallest, gain, n);
}

void CCompressorOpto::SetGain(float g) {
    g = std::clamp(g, 0.0f, 1.0f);
    currentGain_ = g;
    // At unity gain the cell is dark: its largest resistance, not a short.
    resistance_ = g < 1.0f ? std::min(100.0f * g / (1.0f - g), kDarkResistance) : kDarkResistance;
    envelope_ = secondState_ = g * inverseThreshold_;
}

void CCompressorOpto::IterateStaticGains(float* gains, const float* levels, long count) {
    const float attack = TimeConstant(2.0f, SampleRate());
    float s = 0.0f, g = 1.0f;
    for (long i = 0; i < count; ++i) {
        const float v = std::min(levels[i], 1.0e4f);
        for (int k = 0; k < 30; ++k) {
            s += (inverseThreshold_ * g * v - s) * attack;
            const float resistance = CellResistance(slope_ * Knee(s, kneeConstant_));
            g = resistance / (resistance + 100.0f);
        }
        gains[i] = g;
    }
}
