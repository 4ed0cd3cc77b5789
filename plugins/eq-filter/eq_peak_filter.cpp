#include "plugins/eq-filter/eq_peak_filter.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "toolkit/foundation/exceptions.h"

using namespace eqband;

CEQPeakFilter::CEQPeakFilter(float sampleRate, long inputChannels, long outputChannels)
    : TBandObject(sampleRate, inputChannels, outputChannels), fs_(sampleRate) {}

CEQPeakFilter::~CEQPeakFilter() = default;

int16_t CEQPeakFilter::SetParameters(float frequency, float gainDb, float q, bool glide) {
    // The glide switch alone never asks for a new design.
    if (designed_ && frequency == lastFrequency_ && gainDb == lastGain_ && q == lastQ_) return kInRange;
    lastFrequency_ = frequency;
    lastGain_ = gainDb;
    lastQ_ = q;
    int16_t status = kInRange;
    const double gain = Clamp(gainDb, -30.0f, 30.0f, kGainClamped, status);
    double Q = Clamp(q, 0.1f, 10.0f, kQClamped, status);
    const double fs = fs_;
    const double f = Clamp(static_cast<double>(frequency), 20.0, HighestFrequency(fs), kFrequencyClamped, status);
    const double G = std::pow(10.0, gain / 20.0);
    const double h = G - 1.0;
    if (gain < 0.0) Q *= G;
    const double w = kPi * f / fs;
    const double K = std::cos(w) / std::sin(w);
    const double fw = (fs / kPi) * std::tan(w);
    const double t = K * fw / (Q * f);
    const double u = K * K + t + 1.0;
    target_.gc = static_cast<float>(h * t / u);
    target_.a1 = static_cast<float>(2.0 * (1.0 - K * K) / u);
    target_.a2 = static_cast<float>(1.0 - 2.0 * t / u);
    TakeDesign(glide, [this] {
        step_.gc = (target_.gc - live_.gc) / kGlideSamples;
        step_.a1 = (target_.a1 - live_.a1) / kGlideSamples;
        step_.a2 = (target_.a2 - live_.a2) / kGlideSamples;
        return kGlideSamples;
    });
    return status;
}

long CEQPeakFilter::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (!BeginChannel(in, out, frames, channel)) return frames;
    eqpeak::State& st = states_[channel];
    float s1 = st.s1, s2 = st.s2;
    long i = 0;
    if (live_.remaining > 0) {
        const long gliding = std::min<long>(frames, live_.remaining);
        double gc = live_.gc, a1 = live_.a1, a2 = live_.a2;
        for (; i < gliding; ++i) {
            gc += step_.gc;
            a1 += step_.a1;
            a2 += step_.a2;
            const float x = GuardedSample(in[i]) + kDenormalOffset;
            const float w = x - float(a1) * s1 - float(a2) * s2;
            out[i] = x + float(gc) * (w - s2);
            s2 = s1;
            s1 = w;
        }
        live_.remaining -= static_cast<int32_t>(gliding);
        if (live_.remaining == 0) {
            live_ = target_;
            live_.remaining = 0;
        } else {
            live_.gc = gc;
            live_.a1 = a1;
            live_.a2 = a2;
        }
    }
    const float gc = float(live_.gc), a1 = float(live_.a1), a2 = float(live_.a2);
    for (; i < frames; ++i) {
        const float x = GuardedSample(in[i]) + kDenormalOffset;
        const float w = x - a1 * s1 - a2 * s2;
        out[i] = x + gc * (w - s2);
        s2 = s1;
        s1 = w;
    }
    st.s1 = s1;
    st.s2 = s2;
    return frames;
}

long CEQPeakFilter::ApplyMagnitude(const float* src, float* dst, const float* table, long points) {
    const double gc = target_.gc, a1 = target_.a1, a2 = target_.a2;
    return cache_.Apply(src, dst, table, points, designed_, [&](double sw, double cw, double s2w, double c2w) {
        const double num = QuadraticMagnitude(a2 - gc, a1, 1.0 + gc, sw, cw, s2w, c2w);
        const double den = QuadraticMagnitude(a2, a1, 1.0, sw, cw, s2w, c2w);
        return den > 0.0 ? num / den : 1.0;
    });
}
