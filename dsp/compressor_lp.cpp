#include "dsp/compressor_lp.h"

#include <algorithm>
#include <cmath>

#include "dsp/time_constant.h"

CCompressorLP::CCompressorLP(CProcData* context) : CCompressorBase(context, "CCompressorLP") {
    table_.fill(1.0f);
    published_.Fill(table_);
}

void CCompressorLP::Init() {
    reductionMeter_.SetResetValue(1.0f);
    reductionMeter_.Reset();
    detectorCoefficient_ = TimeConstant(160.0f, SampleRate());
}

void CCompressorLP::ResetState() {
    envelope_ = 1.0f;
    secondState_ = 1.0f;
    detectorState_ = 0.0f;
    currentGain_ = 1.0f;
    reductionMeter_.Reset();
    activityMeter_.Reset();
    cachedRatio_ = cachedKnee_ = cachedThreshold_ = -1.0f;
    BuildTable();
}

void CCompressorLP::SetGain(float g) {
    envelope_ = secondState_ = currentGain_ = g;
    // From an empty detector the peak follower catches the present level at
    // the first sample; a full-scale start would pull the gain down for the
    // detector's 160 ms fall.
    detectorState_ = 0.0f;
}

long CCompressorLP::SetParameter(long type, float value) {
    switch (type) {
    case kThreshold: thresholdDb_ = value; rampPending_ = true; break;
    case kRatio: ratio_ = std::max(value, 1e-3f); rampPending_ = true; break;
    case kAttack: attackMs_ = std::max(value, 0.0f); break;
    case kRelease: releaseMs_ = std::max(value, 0.0f); break;
    case kReleaseFactor: releaseFactor_ = std::max(value, 0.0f); break;
    case kMakeUp: makeUpDb_ = value; rampPending_ = true; break;
    case kKnee: knee_ = std::clamp(value, 0.0f, 1.0f); break;
    case kRms: {
        // Continue the detector smoothly in the new domain.
        const bool rms = value != 0.0f;
        if (rms && !rms_) detectorState_ *= detectorState_;
        if (!rms && rms_) detectorState_ = std::sqrt(std::max(detectorState_, 0.0f));
        rms_ = rms;
        break;
    }
    case kAutoGain: autoGainDb_ = value; break;
    case kUnused12: noEffect_ = value; break;
    case kOutputDistortion: SetOutputDistortion(static_cast<long>(value)); break;
    case kLimiterThreshold: limiterFactor_ = std::pow(10.0f, -value / 20.0f); break;
    case kLimiterOn: limiterOn_ = value > 0.0f; break;
    default: return 0;
    }
    BuildTable();
    return 0;
}

void CCompressorLP::BuildTable() {
    const float rate = SampleRate();
    float threshold = std::pow(10.0f, thresholdDb_ / 20.0f);
    if (knee_ != 0.0f) {
        const float depth = ratio_ >= 1.0f ? 1.0f - 1.0f / ratio_ : 1.0f - ratio_;
        threshold *= depth / (knee_ + 1.0f);
    }
    kneeThreshold_ = threshold;
    makeUp_ = std::pow(10.0f, makeUpDb_ / 20.0f);
    // Below 1 the ratio expands: the release shapes the rise, the attack the fall.
    const bool compress = ratio_ >= 1.0f;
    const float rise = compress ? attackMs_ : releaseMs_;
    const float fall = compress ? releaseMs_ : attackMs_;
    attackCoefficient_ = TimeConstant(rise, rate);
    releaseCoefficient_ = TimeConstant(fall, rate);
    secondReleaseCoefficient_ = TimeConstant(fall * releaseFactor_, rate);
    detectorCoefficient_ = TimeConstant(160.0f, rate);

    if (ratio_ != cachedRatio_ || knee_ != cachedKnee_ || thresholdDb_ != cachedThreshold_) {
        cachedRatio_ = ratio_;
        cachedKnee_ = knee_;
        cachedThreshold_ = thresholdDb_;
        const float scaled = threshold * static_cast<float>(kTableSize - 1);
        const long n = std::clamp(static_cast<long>(scaled), 0L, kTableSize - 1);
        for (long i = 0; i <= n; ++i) table_[i] = 1.0f;
        for (long i = n + 1; i < kTableSize; ++i) {
            const float x = static_cast<float>(i) / scaled;
            if (compress) {
                const float under = 1.0f - std::pow(x, -(1.0f - 1.0f / ratio_));
                table_[i] = 1.0f - std::pow(std::max(under, 0.0f), 1.0f + knee_);
            } else {
                const float over = std::pow(x, (1.0f - ratio_) / (1.0f + knee_)) - 1.0f;
                table_[i] = std::pow(std::max(over, 0.0f), 1.0f + knee_) + 1.0f;
            }
        }
        published_.Back() = table_;
        published_.Publish();
    }

    if (autoGainDb_ <= 0.0f) {
        const long index = std::clamp(
            static_cast<long>(std::pow(10.0f, autoGainDb_ / 20.0f) * (kTableSize - 1)), 0L, kTableSize - 1);
        autoGain_ = 1.0f / table_[index];
        if (rms_) autoGain_ *= 0.5f / ratio_ + 0.5f;
    } else {
        autoGain_ = 1.0f;
    }
    tableValid_ = true;
}

namespace {

// Linear interpolation between the table's entries; levels at or past full
// scale take the last entry. Inline: it runs once per sample.
inline float Interpolate(const float* table, float level) {
    constexpr long kLast = CCompressorLP::kTableSize - 1;
    float a = level * static_cast<float>(kLast);
    if (!(a < static_cast<float>(kLast))) return table[kLast];
    a = std::max(a, 0.0f);
    const long i = static_cast<long>(a);
    return table[i] + (table[i + 1] - table[i]) * (a - static_cast<float>(i));
}

}  // namespace

float CCompressorLP::LookUp(const Table& table, float level) { return Interpolate(table.data(), level); }

void CCompressorLP::Process() {
    const long n = BlockLength();
    const Table& table = published_.Front();
    float e;
    if (rms_) e = limiterOn_ ? Follow<true, true>(table, n) : Follow<true, false>(table, n);
    else e = limiterOn_ ? Follow<false, true>(table, n) : Follow<false, false>(table, n);
    if (TakeRamp()) RampGains(currentGain_, e, n);
    currentGain_ = e;
}

// Every member the loop reads is held in a local: the stores to the gain
// buffer could otherwise alias the float members and force a reload of each
// of them on every sample.
template <bool Rms, bool Limiter>
float CCompressorLP::Follow(const Table& table, long n) {
    const float* detector = detector_;
    const float* key = key_;
    float* gains = gainOut_;
    const float* entries = table.data();
    const float limiterFactor = limiterFactor_;
    const float detectorCoefficient = detectorCoefficient_;
    const float attack = attackCoefficient_;
    const float release = releaseCoefficient_;
    const float secondRelease = secondReleaseCoefficient_;
    const bool compress = ratio_ >= 1.0f;
    const float knee = 0.9f * entries[0];
    float f = detectorState_;
    float e = envelope_;
    float smallest = reductionMeter_.Get();
    float activity = activityMeter_.Get();
    for (long j = 0; j < n; ++j) {
        float level = DetectorLevel(detector[j]);
        if constexpr (Rms) {
            f += (level * level - f) * detectorCoefficient + 1e-10f;
            level = f > 0.0f ? std::sqrt(f) : 0.0f;
        } else {
            // Rises at once, falls with the detector's time constant.
            if (level <= f) level = f + (level - f) * detectorCoefficient;
            f = level;
        }
        const float target = Interpolate(entries, level);
        const float coefficient = e > target        ? attack
                                  : target < knee   ? release
                                                    : secondRelease;
        e += coefficient * (target - e) + 1e-10f;
        // Without the limiter the ceiling is 1.
        const float ceiling = Limiter ? LimitTarget(key[j], limiterFactor) : 1.0f;
        if (compress && ceiling < e) {
            activity = std::max(activity, e / ceiling);
            e = ceiling;
        }
        gains[j] = e;
        smallest = std::min(smallest, e);
    }
    envelope_ = e;
    detectorState_ = f;
    reductionMeter_.Set(smallest);
    if (activity > activityMeter_.Get()) activityMeter_.Set(activity);
    return e;
}

long CCompressorLP::GetStaticGain(float* gains, const float* levels, long count) {
    if (!tableValid_) {
        std::fill_n(gains, count, 1.0f);
        return 0;
    }
    const float scale = count == 1 ? 1.0f : makeUp_ * autoGain_;
    const float m = limiterOn_ ? limiterFactor_ : 0.0f;
    for (long i = 0; i < count; ++i) {
        float e = LookUp(table_, levels[i]);
        if (ratio_ >= 1.0f) {
            const float level = m * levels[i] * scale;
            e = std::min(e, level < 1.0f ? 1.0f : 1.0f / level);
        }
        gains[i] = e * scale;
    }
    return 0;
}
