#include "plugins/modulation-pitch/mid_side_direction_dsp.h"

#include <bit>
#include <cmath>
#include <numbers>

#include "dsp/time_constant.h"
#include "plugin-framework/sample_rate.h"
#include "plugins/modulation-pitch/clean_sample.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kTiny = 1e-10f;
constexpr float kRampMs = 20.0f;

}  // namespace

CMidSideDirectionDSP::CMidSideDirectionDSP(float sampleRate, long inputs, long outputs)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, outputs, nullptr, 0),
      sampleRate_(FiniteRateOrFallback(sampleRate)) {
    if (outputs != 2 || inputs < 1 || inputs > 2) throw GSysMemoryException();
    SetDirection(0.0f, 0.0f, 1.0f);
}

long CMidSideDirectionDSP::SetDirection(float mode, float angleDegrees, float spread) {
    long result = 0;
    if (!(mode >= 0.0f && mode <= 1.0f)) {
        mode = mode > 1.0f ? 1.0f : 0.0f;
        result = kModeClamped;
    }
    leftRight_ = mode == 0.0f;

    float angle = 0.0f;
    if (angleDegrees > 180.0f) angle = std::numbers::pi_v<float>;
    else if (angleDegrees < -180.0f) angle = -std::numbers::pi_v<float>;
    else if (std::isnan(angleDegrees)) angle = 0.0f;
    else angle = angleDegrees * 0.017453292f;
    if (!(angleDegrees >= -180.0f && angleDegrees <= 180.0f)) result = kAngleClamped;
    targetSin_ = std::sin(angle);
    targetCos_ = std::cos(angle);

    if (!(spread >= 0.0f && spread <= 2.0f)) {
        spread = spread > 2.0f ? 2.0f : 0.0f;
        result = kSpreadClamped;
    }
    if (spread < 1.0f) {
        sideGain_ = spread;
        midGain_ = 1.0f;
    } else {
        sideGain_ = 1.0f;
        midGain_ = 1.0f - 0.7f * (spread - 1.0f);
    }

    rampLeft_ = static_cast<int32_t>(sampleRate_ * kRampMs * 0.01f);
    rampCoefficient_ = TimeConstant(kRampMs, sampleRate_);
    return result;
}

long CMidSideDirectionDSP::Reset() {
    currentSin_ = targetSin_;
    currentCos_ = targetCos_;
    rampLeft_ = 0;
    return 0;
}

long CMidSideDirectionDSP::ProcessList(TBufferList& list) { return ProcessStereo(list); }

long CMidSideDirectionDSP::ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR,
                                             long frames) {
    if (!inL || !inR || !outL || !outR || frames <= 0) return 0;
    const bool ramping = rampLeft_ > 0;
    float sine = ramping ? currentSin_ : targetSin_;
    float cosine = ramping ? currentCos_ : targetCos_;
    for (long i = 0; i < frames; ++i) {
        const float l = CleanSample(inL[i]) + kTiny;
        const float r = CleanSample(inR[i]) + kTiny;
        const float mid = leftRight_ ? l + r : l;
        const float side = leftRight_ ? l - r : r;
        if (ramping) {
            sine += (targetSin_ - sine) * rampCoefficient_;
            cosine += (targetCos_ - cosine) * rampCoefficient_;
        }
        const float turned = (side * cosine + mid * sine) * sideGain_;
        outL[i] = (mid * midGain_ + turned) * 0.5f;
        outR[i] = (mid * midGain_ - turned) * 0.5f;
    }
    if (ramping) {
        rampLeft_ -= static_cast<int32_t>(frames);
        // Once the glide is over the targets are used as they are, and the
        // next glide starts from them.
        currentSin_ = rampLeft_ > 0 ? sine : targetSin_;
        currentCos_ = rampLeft_ > 0 ? cosine : targetCos_;
    }
    return frames;
}
