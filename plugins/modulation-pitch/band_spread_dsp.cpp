#include "plugins/modulation-pitch/band_spread_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "plugin-framework/sample_rate.h"
#include "plugins/modulation-pitch/clean_sample.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kTiny = 1e-10f;
constexpr double kTwoPi = 6.28318530718;

// Clamps into [lo, hi]; a NaN takes `fallback`. Either marks `clamped`.
float Bounded(float value, float lo, float hi, float fallback, bool& clamped) {
    if (std::isnan(value)) {
        clamped = true;
        return fallback;
    }
    if (value >= lo && value <= hi) return value;
    clamped = true;
    return value > hi ? hi : lo;
}

}  // namespace

CBandSpreadDSP::CBandSpreadDSP(float sampleRate, long inputs, long outputs)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, outputs, nullptr, 0),
      sampleRate_(FiniteRateOrFallback(sampleRate)) {
    if (outputs != 2 || inputs < 1 || inputs > 2) throw GSysMemoryException();
    SetBands(200.0f, 2000.0f, 8.0f, 100.0f, 100.0f);
}

long CBandSpreadDSP::SetBands(float lowHz, float highHz, float order, float lowIntensity, float highIntensity) {
    bool clamped = false;
    lowHz = Bounded(lowHz, 20.0f, 20000.0f, 20.0f, clamped);
    highHz = Bounded(highHz, 20.0f, 20000.0f, 20000.0f, clamped);
    const long bands = static_cast<long>(Bounded(order, 2.0f, static_cast<float>(kMaxBands), 2.0f, clamped));
    const double low = Bounded(lowIntensity, -100.0f, 100.0f, 0.0f, clamped) * 0.01;
    const double high = Bounded(highIntensity, -100.0f, 100.0f, 0.0f, clamped) * 0.01;
    if (lowHz == highHz) lowHz *= 0.95f;

    const double lowest = std::min(lowHz, highHz), highest = std::max(lowHz, highHz);
    const double ratio = std::pow(highest / lowest, 1.0 / static_cast<double>(bands));
    for (long k = 0; k < bands; ++k) {
        const double centre = lowest * std::pow(ratio, static_cast<double>(k));
        // A band wide enough to reach past the rate would give a negative
        // radius; held at 0 the section stays stable.
        const double radius = std::max(0.0, 1.0 - 0.5 * (ratio - 1.0) * centre * kTwoPi / sampleRate_);
        const double a2 = radius * radius;
        const double sign = k % 2 ? -1.0 : 1.0;
        const double intensity = low + (high - low) * static_cast<double>(k) / static_cast<double>(bands - 1);
        Band& band = bands_[static_cast<size_t>(k)];
        band.gain = static_cast<float>((1.0 - a2) * 0.5 * sign * intensity);
        band.a2 = static_cast<float>(a2);
        band.a1 = static_cast<float>(-(1.0 + a2) * std::cos(centre * kTwoPi / sampleRate_));
    }
    sections_ = bands - 1;
    tail_ = static_cast<long>(0.5f * sampleRate_);
    return clamped ? kClampedResult : 0;
}

long CBandSpreadDSP::Reset() {
    memory_.fill(0.0f);
    return 0;
}

long CBandSpreadDSP::ProcessList(TBufferList& list) { return ProcessStereo(list); }

long CBandSpreadDSP::ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    if (!inL || !inR || !outL || !outR || frames <= 0) return 0;
    for (long i = 0; i < frames; ++i) {
        const float left = CleanSample(inL[i]) + kTiny;
        const float right = CleanSample(inR[i]) + kTiny;
        const float sum = left + right;
        float spread = 0.0f;
        for (long k = sections_ - 1; k >= 0; --k) {
            const Band& band = bands_[static_cast<size_t>(k)];
            float& m1 = memory_[static_cast<size_t>(2 * k)];
            float& m2 = memory_[static_cast<size_t>(2 * k + 1)];
            const float w = band.gain * sum - band.a1 * m1 - band.a2 * m2;
            spread += w - m2;
            m2 = m1;
            m1 = w;
        }
        outL[i] = left + spread;
        outR[i] = right - spread;
    }
    return frames;
}
