#include "plugins/eq-filter/eq_first_order_shelves.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "toolkit/foundation/exceptions.h"

using namespace eqband;

namespace {
constexpr double kGlideSeconds = 0.02;

// The one-pole glide step for a time constant of tau at fs.
double GlideFactor(double tau, double fs) { return 1.0 / (1.0 / std::tan(1.0 / (2.0 * tau * fs)) + 1.0); }
}  // namespace

CEQFirstOrderShelf::CEQFirstOrderShelf(Kind kind, float sampleRate, long inputChannels, long outputChannels)
    : TBandObject(sampleRate, inputChannels, outputChannels), kind_(kind), fs_(sampleRate) {}

CEQFirstOrderShelf::~CEQFirstOrderShelf() = default;

bool CEQFirstOrderShelf::TakeArguments(float frequency, float gainDb, long glide) {
    if (designed_ && frequency == lastFrequency_ && gainDb == lastGain_ && glide == lastGlide_) return false;
    lastFrequency_ = frequency;
    lastGain_ = gainDb;
    lastGlide_ = glide;
    return true;
}

void CEQFirstOrderShelf::Apply(double gc, double p, long glide, double fs) {
    target_.gc = static_cast<float>(gc);
    target_.p = static_cast<float>(p);
    TakeDesign(glide != 0, [this, fs] {
        k_ = static_cast<float>(GlideFactor(kGlideSeconds, fs));
        return static_cast<int32_t>(kGlideSeconds * 4.6 * fs);
    });
}

long CEQFirstOrderShelf::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (!BeginChannel(in, out, frames, channel)) return frames;
    // The high shelf subtracts the delayed state, the low shelf adds it.
    const float sign = kind_ == kHigh ? -1.0f : 1.0f;
    float s = states_[channel];
    float gc = live_.gc, p = live_.p;
    long i = 0;
    if (live_.remaining > 0) {
        const long gliding = std::min<long>(frames, live_.remaining);
        const float k = k_;
        for (; i < gliding; ++i) {
            gc += (target_.gc - gc) * k;
            p += (target_.p - p) * k;
            const float x = GuardedSample(in[i]) + kDenormalOffset;
            const float v = gc * x - p * s;
            out[i] = x + v + sign * s;
            s = v;
        }
        live_.remaining -= static_cast<int32_t>(gliding);
        if (live_.remaining == 0) {
            gc = target_.gc;
            p = target_.p;
        }
        live_.gc = gc;
        live_.p = p;
    }
    for (; i < frames; ++i) {
        const float x = GuardedSample(in[i]) + kDenormalOffset;
        const float v = gc * x - p * s;
        out[i] = x + v + sign * s;
        s = v;
    }
    states_[channel] = s;
    return frames;
}

long CEQFirstOrderShelf::ApplyMagnitude(const float* src, float* dst, const float* table, long points) {
    const double gc = target_.gc, p = target_.p;
    // H(z) = ((1 + gc) z + (p -/+ gc)) / (z + p): minus for the high shelf.
    const double zero = kind_ == kHigh ? p - gc : p + gc;
    return cache_.Apply(src, dst, table, points, designed_, [&](double sw, double cw, double, double) {
        const double num = std::hypot((1.0 + gc) * cw + zero, (1.0 + gc) * sw);
        const double den = std::hypot(cw + p, sw);
        return den > 0.0 ? num / den : 1.0;
    });
}

CEQHighShelf1::CEQHighShelf1(float sampleRate, long inputChannels, long outputChannels)
    : CEQFirstOrderShelf(kHigh, sampleRate, inputChannels, outputChannels) {}

int16_t CEQHighShelf1::SetParameters(float frequency, float gainDb, long glide) {
    if (!TakeArguments(frequency, gainDb, glide)) return kInRange;
    int16_t status = kInRange;
    double f = Clamp(static_cast<double>(frequency), 20.0, 20000.0, kFrequencyClamped, status);
    const double gain = Clamp(gainDb, -30.0f, 18.0f, kGainClamped, status);
    const double fsc = Clamp(static_cast<double>(SampleRate()), 11000.0, 200000.0, kOtherClamped, status);
    const double G = std::pow(10.0, gain / 20.0);
    const double h = G - 1.0;
    // The design rate may differ from the real one; the corner stays below
    // the real Nyquist frequency either way.
    f = std::min(f, HighestFrequency(std::min<double>(fsc, SampleRate())));
    if (gain < 0.0) f *= G;
    const double K = std::cos(kPi * f / fsc) / std::sin(kPi * f / fsc);
    const double m = K / (K + 1.0);
    SetTail(static_cast<int32_t>(fsc / 10.0));
    Apply(m * h, 1.0 - 2.0 * m, glide, fsc);
    return status;
}

CEQLowShelf1::CEQLowShelf1(float sampleRate, long inputChannels, long outputChannels)
    : CEQFirstOrderShelf(kLow, sampleRate, inputChannels, outputChannels) {}

int16_t CEQLowShelf1::SetParameters(float frequency, float gainDb, long glide) {
    if (!TakeArguments(frequency, gainDb, glide)) return kInRange;
    int16_t status = kInRange;
    const double gain = Clamp(gainDb, -30.0f, 18.0f, kGainClamped, status);
    const double fs = SampleRate();
    double f = Clamp(static_cast<double>(frequency), 20.0, HighestFrequency(fs), kFrequencyClamped, status);
    const double G = std::pow(10.0, gain / 20.0);
    const double h = G - 1.0;
    if (gain < 0.0) f = (fs / kPi) * std::atan(kPi * f / (fs * G));
    const double K = std::cos(kPi * f / fs) / std::sin(kPi * f / fs);
    const double m = 1.0 / (K + 1.0);
    Apply(m * h, 2.0 * m - 1.0, glide, fs);
    return status;
}
