#include "dsp/compressor_class_a.h"

#include <algorithm>
#include <cmath>

#include "dsp/class_a_curves.h"
#include "dsp/time_constant.h"

CCompressorClassA::CCompressorClassA(CProcData* context, long curveSet)
    : CCompressorBase(context, "CCompressorClassA"), curveSet_(std::clamp(curveSet, 0L, 2L)) {
    limiterFactor_ = 0.1f;
}

void CCompressorClassA::Init() {
    reductionMeter_.SetResetValue(1.0f);
    reductionMeter_.Reset();
    // A usable (unity) curve from the start, not a silent zero table.
    BuildCurve();
}

void CCompressorClassA::ResetState() {
    envelope_ = secondState_ = 1.0f;
    currentGain_ = 1.0f;
    reductionMeter_.Reset();
    activityMeter_.Reset();
}

// The current gain too: a ramp pending from an earlier parameter change
// starts from the gain the previous model reached.
void CCompressorClassA::SetGain(float g) { envelope_ = secondState_ = currentGain_ = g; }

float CCompressorClassA::GetInputScale() const { return GetClassACurveSet(curveSet_).inputScale; }

long CCompressorClassA::SetParameter(long type, float value) {
    if (SetSharedParameter(type, value)) return 0;
    switch (type) {
    case kThreshold:
        inverseThreshold_ = std::pow(10.0f, -value / 20.0f);
        UpdateAutoGain();
        rampPending_ = true;
        break;
    case kRatio:
        rampPending_ = true;
        break;
    case kCurvePosition:
        curvePosition_ = std::clamp(value, 0.0f, 1.0f);
        BuildCurve();
        UpdateAutoGain();
        break;
    case kAttack:
        attackCoefficient_ = TimeConstant(std::max(value, 0.0f), SampleRate());
        break;
    case kRelease:
        releaseTime_ = std::max(value, 0.0f);
        UpdateReleaseCoefficients();
        break;
    case kCurveSet:
        curveSet_ = std::clamp(static_cast<long>(value), 0L, 2L);
        BuildCurve();
        UpdateAutoGain();
        break;
    default:
        break;
    }
    return 0;
}

void CCompressorClassA::BuildCurve() {
    const TClassACurveSet& set = GetClassACurveSet(curveSet_);
    const float p = curvePosition_ * static_cast<float>(set.columns - 1);
    const int lo = static_cast<int>(std::floor(p));
    const int hi = static_cast<int>(std::ceil(p));
    const float w = p - static_cast<float>(lo);
    for (int r = 0; r < kCurvePoints; ++r)
        curve_[kCurvePoints - 1 - r] = (1.0f - w) * set.outputDb[r][lo] + w * set.outputDb[r][hi];
    if (curveSet_ == 0) curve_[0] = set.outputDb[kCurvePoints - 1][0];
    const float ref = curve_[0];
    for (int i = 0; i < kCurvePoints; ++i)
        curve_[i] = std::pow(10.0f, (curve_[i] - (ref + static_cast<float>(i))) * 0.05f);

    table_[0] = 1.0f;
    for (long i = 1; i < kTableSize; ++i) {
        const float l = std::max(0.0f, 20.0f * std::log10(static_cast<float>(i) / (kTableSize - 1)) + 50.0f);
        const float lf = std::floor(l);
        const int below = std::min(static_cast<int>(lf), kCurvePoints - 1);
        const int above = std::min(static_cast<int>(std::ceil(l)), kCurvePoints - 1);
        const float frac = l - lf;
        table_[i] = curve_[below] * (1.0f - frac) + frac * curve_[above];
    }
    published_.Back() = table_;
    published_.Publish();
}

float CCompressorClassA::LookUp(const Table& table, float a) {
    if (!(a < static_cast<float>(kTableSize - 1))) return table[kTableSize - 1];
    a = std::max(a, 0.0f);
    const long i = static_cast<long>(a);
    return table[i] + (table[i + 1] - table[i]) * (a - static_cast<float>(i));
}

void CCompressorClassA::Process() {
    const long n = BlockLength();
    const Table& table = published_.Front();
    const float scale = static_cast<float>(kTableSize - 1) * inverseThreshold_ * GetInputScale();
    const float m = limiterOn_ ? limiterFactor_ : 0.0f;
    const float knee = 0.9f * table[0];
    float d = envelope_;
    float smallest = reductionMeter_.Get();
    float activity = activityMeter_.Get();
    for (long j = 0; j < n; ++j) {
        const float target = LookUp(table, scale * DetectorLevel(detector_[j]));
        // Without the limiter the ceiling is 1: skip its per-sample work.
        const float ceiling = limiterOn_ ? LimitTarget(key_[j], m) : 1.0f;
        const float coefficient = d > target      ? attackCoefficient_
                                  : target < knee ? releaseCoefficient_
                                                  : secondReleaseCoefficient_;
        d += coefficient * (target - d) + 1e-10f;
        if (d > ceiling) {
            activity = std::max(activity, d / ceiling);
            d = ceiling;
        }
        gainOut_[j] = d;
        smallest = std::min(smallest, d);
    }
    if (TakeRamp()) RampGains(currentGain_, d, n);
    currentGain_ = d;
    envelope_ = d;
    reductionMeter_.Set(smallest);
    if (activity > activityMeter_.Get()) activityMeter_.Set(activity);
}

long CCompressorClassA::GetStaticGain(float* gains, const float* levels, long count) {
    const float scale = count == 1 ? 1.0f : makeUp_ * autoGain_;
    const float m = count == 1 || !limiterOn_ ? 0.0f : limiterFactor_;
    const float index = static_cast<float>(kTableSize - 1) * inverseThreshold_ * GetInputScale();
    for (long i = 0; i < count; ++i) {
        const float e = LookUp(table_, index * levels[i]);
        const float level = m * levels[i] * scale;
        const float ceiling = level < 1.0f ? 1.0f : 1.0f / level;
        gains[i] = std::min(ceiling, e) * scale;
    }
    return 0;
}
