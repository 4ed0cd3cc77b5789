#include "plugins/eq-filter/eq_second_order_shelves.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "toolkit/foundation/exceptions.h"

using namespace eqband;

namespace {
// A steep slope at a deep cut would ask for a negative root, that is a pole
// pair on or past the unit circle. The root is held where the shelf's
// resonance reaches Q 4, more than any slope gives inside +-18 dB.
constexpr double kMaxShelfQ = 4.0;
}  // namespace

CEQSecondOrderShelf::CEQSecondOrderShelf(Kind kind, float sampleRate, long inputChannels, long outputChannels)
    : TBandObject(sampleRate, inputChannels, outputChannels), kind_(kind), fs_(sampleRate) {}

CEQSecondOrderShelf::~CEQSecondOrderShelf() = default;

int16_t CEQSecondOrderShelf::SetParameters(float frequency, float gainDb, float slope, long glide) {
    if (designed_ && frequency == lastFrequency_ && gainDb == lastGain_ && slope == lastSlope_ &&
        glide == lastGlide_)
        return kInRange;
    lastFrequency_ = frequency;
    lastGain_ = gainDb;
    lastSlope_ = slope;
    lastGlide_ = glide;
    int16_t status = kInRange;
    const double f = Clamp(static_cast<double>(frequency), 20.0, HighestFrequency(fs_), kFrequencyClamped, status);
    const double gain = Clamp(static_cast<double>(gainDb), kind_ == kHigh ? -30.0 : -18.0, 18.0, kGainClamped, status);
    const double S = Clamp(static_cast<double>(slope), 0.1, 2.5, kGainClamped, status);
    Design(f, gain, S);
    TakeDesign(glide != 0, [this] {
        step_.b0 = (target_.b0 - live_.b0) / kGlideSamples;
        step_.b1 = (target_.b1 - live_.b1) / kGlideSamples;
        step_.b2 = (target_.b2 - live_.b2) / kGlideSamples;
        step_.a1 = (target_.a1 - live_.a1) / kGlideSamples;
        step_.a2 = (target_.a2 - live_.a2) / kGlideSamples;
        return kGlideSamples;
    });
    return status;
}

void CEQSecondOrderShelf::Design(double f, double gain, double S) {
    const double A = std::pow(10.0, gain / 40.0);
    const double w0 = 2.0 * kPi * f / fs_;
    const double c = std::cos(w0), s = std::sin(w0);
    const double root = std::max((A * A + 1.0) / S - (A - 1.0) * (A - 1.0), A / (kMaxShelfQ * kMaxShelfQ));
    const double beta = s * std::sqrt(root);
    Coefficients& t = target_;
    if (kind_ == kHigh) {
        const double a0 = (A + 1) - (A - 1) * c + beta;
        t.b0 = A * ((A + 1) + (A - 1) * c + beta) / a0;
        t.b1 = -2 * A * ((A - 1) + (A + 1) * c) / a0;
        t.b2 = A * ((A + 1) + (A - 1) * c - beta) / a0;
        t.a1 = 2 * ((A - 1) - (A + 1) * c) / a0;
        t.a2 = ((A + 1) - (A - 1) * c - beta) / a0;
    } else {
        const double a0 = (A + 1) + (A - 1) * c + beta;
        t.b0 = A * ((A + 1) - (A - 1) * c + beta) / a0;
        t.b1 = 2 * A * ((A - 1) - (A + 1) * c) / a0;
        t.b2 = A * ((A + 1) - (A - 1) * c - beta) / a0;
        t.a1 = -2 * ((A - 1) + (A + 1) * c) / a0;
        t.a2 = ((A + 1) + (A - 1) * c - beta) / a0;
    }
    t.remaining = 0;
}

long CEQSecondOrderShelf::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (!BeginChannel(in, out, frames, channel)) return frames;
    eqshelf2::State& st = states_[channel];
    double s1 = st.s1, s2 = st.s2;
    Coefficients c = live_;
    long i = 0;
    auto sample = [&](long j) {
        const double w = double(GuardedSample(in[j])) + kDenormalOffset - c.a1 * s1 - c.a2 * s2;
        out[j] = static_cast<float>(c.b0 * w + c.b1 * s1 + c.b2 * s2);
        s2 = s1;
        s1 = w;
    };
    if (c.remaining > 0) {
        const long gliding = std::min<long>(frames, c.remaining);
        for (; i < gliding; ++i) {
            c.b0 += step_.b0;
            c.b1 += step_.b1;
            c.b2 += step_.b2;
            c.a1 += step_.a1;
            c.a2 += step_.a2;
            sample(i);
        }
        c.remaining -= static_cast<int32_t>(gliding);
        if (c.remaining == 0) c = target_;
    }
    for (; i < frames; ++i) sample(i);
    live_ = c;
    st.s1 = s1;
    st.s2 = s2;
    return frames;
}

long CEQSecondOrderShelf::ApplyMagnitude(const float* src, float* dst, const float* table, long points) {
    const Coefficients t = target_;
    // |b0 + b1 z^-1 + b2 z^-2| = |b0 z^2 + b1 z + b2| on the unit circle.
    return cache_.Apply(src, dst, table, points, designed_, [&](double sw, double cw, double s2w, double c2w) {
        const double num = QuadraticMagnitude(t.b2, t.b1, t.b0, sw, cw, s2w, c2w);
        const double den = QuadraticMagnitude(t.a2, t.a1, 1.0, sw, cw, s2w, c2w);
        return den > 0.0 ? num / den : 1.0;
    });
}
