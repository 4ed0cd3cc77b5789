#include "plugins/distortion-amp/clip_drive_dsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "dsp/denormal_guard.h"
#include "dsp/parameter_guards.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr float kDenormalOffset = 1e-10f;

double FromDb(double dB) { return std::pow(10.0, dB / 20.0); }

// The bilinear first-order coefficient tan a / (1 + tan a) for the angle
// a = pi f / rate, the angle taken at float precision: the low pass is
// g (1 + z^-1) / (1 + (2g - 1) z^-1).
double LowPassCoefficient(double hz, double rate) {
    const double a = static_cast<float>(kPi * hz / rate);
    return 1.0 / (std::cos(a) / std::sin(a) + 1.0);
}

}  // namespace

CClipDriveDSP::CClipDriveDSP(float sampleRate, long channels, long maxBlock)
    : CDSPObject(CDSPObject::RateWord(sampleRate), channels, channels, nullptr, maxBlock), channels_(channels) {
    if (channels_ < 1) GCheckAlloc(nullptr);
    state_.reset(GCheckAlloc(new (std::nothrow) ChannelState[static_cast<size_t>(channels_)]));
    Reset();
}

CClipDriveDSP::~CClipDriveDSP() = default;

long CClipDriveDSP::SetParameters(float driveDb, float toneHz, float symmetryPct, float mixPct, float clipFilterHz,
                                  float lpFilterHz, float shelfGainDb, float shelfHz, float inputGainDb,
                                  float outputGainDb, float sampleRate) {
    TClampReport clamp;
    const double drive = clamp(driveDb, 0.0f, 100.0f);
    const double symmetry = clamp(symmetryPct, -100.0f, 100.0f) / 100.0;
    const double mix = clamp(mixPct, 0.0f, 100.0f) / 100.0;
    const double tone = clamp(toneHz, 20.0f, 20000.0f);
    const double clipFilter = clamp(clipFilterHz, 20.0f, 20000.0f);
    const double lpFilter = clamp(lpFilterHz, 20.0f, 20000.0f);
    const double shelfGain = clamp(shelfGainDb, -30.0f, 30.0f);
    const double shelf = clamp(shelfHz, 20.0f, 20000.0f);
    const double rate = clamp(sampleRate, kLowestRateHz, kHighestRateHz);
    const double oversampledRate = kSubSamples * rate;

    Coefficients k;
    // The input gain has no range of its own: a value that is not a number
    // would poison every state, so it counts as 0 dB.
    k.inputGain = static_cast<float>(FromDb(std::isfinite(inputGainDb) ? inputGainDb : 0.0f));
    k.knee = static_cast<float>(FromDb(-drive));

    // The symmetry bends the two slopes apart: the side with the smaller
    // slope saturates later, so one polarity clips harder than the other.
    const double u = std::sqrt(std::fabs(symmetry));
    double q = (1.0 - 1.0 / (20.0 * u * u * u + 1.0)) * 1.05;
    if (symmetry < 0.0) q = -q;
    k.positiveSlope = static_cast<float>((q + 1.01) * 10.0);
    k.negativeSlope = static_cast<float>((1.01 - q) * 10.0);

    const double outputGain = FromDb(std::isfinite(outputGainDb) ? outputGainDb : 0.0f);
    k.dryGain = static_cast<float>((1.0 - mix) * outputGain);
    // The wet level follows the softer slope, which sets how loud the
    // clipper can get.
    k.wetGain = static_cast<float>(0.315 * std::sqrt(std::min<double>(k.positiveSlope, k.negativeSlope)) * mix *
                                   outputGain);

    const double ct = LowPassCoefficient(tone, rate);
    k.tone = static_cast<float>(ct);
    k.toneFeedback = static_cast<float>(2.0 * ct - 1.0);
    k.clipFilter = static_cast<float>(1.0 - std::exp(-2.0 * kPi * clipFilter / oversampledRate));
    k.lpFilter = static_cast<float>(1.0 - std::exp(-2.0 * kPi * lpFilter / rate));

    // A cut moves the shelf's corner down by the cut, so that the shelf
    // keeps its shape (it mirrors a boost of the same size).
    const double d = FromDb(shelfGain) - 1.0;
    const double corner = d < 0.0 ? (1.0 + d) * shelf : shelf;
    // The high pass's share, 1 / (1 + tan a), the complement of the low pass's.
    const double c = 1.0 - LowPassCoefficient(corner, rate);
    k.shelfForward = static_cast<float>(d * c);
    k.shelfFeedback = static_cast<float>(1.0 - 2.0 * c);

    // Second-order low pass at 10 kHz of the oversampled rate.
    const double a = static_cast<float>(31415.9265359 / oversampledRate);
    const double h = std::cos(a) / std::sin(a);
    const double p = 0.4142 * h * h;
    const double a0 = 1.0 / (1.0 + 1.2872 * h + p);
    k.antiAlias0 = static_cast<float>(a0);
    k.antiAlias1 = static_cast<float>(2.0 * (1.0 - p) * a0);
    k.antiAlias2 = static_cast<float>((p + 1.0 - 1.2872 * h) * a0);

    k_ = k;
    return clamp.Any() ? kClamped : 0;
}

long CClipDriveDSP::Reset() {
    std::memset(state_.get(), 0, sizeof(ChannelState) * static_cast<size_t>(channels_));
    return 0;
}

float CClipDriveDSP::Clip(float m) const {
    return m > 0.0f ? m / (k_.knee + k_.positiveSlope * m) : m / (k_.knee + k_.negativeSlope * -m);
}

// One input sample through a channel's state; inlined into the loops below.
inline float CClipDriveDSP::Step(const Coefficients& k, ChannelState& s, float x) {
    // A sample that is not a number enters as silence, so that one bad
    // sample cannot poison the filters for good.
    const float h = k.inputGain * FiniteOrSilence(x) + kDenormalOffset;
    const float i = h - k.toneFeedback * s.toneMemory;
    const float j = h - (k.tone * (s.toneMemory + i) + kDenormalOffset);
    // The sub-samples step linearly from the previous high-passed input to
    // this one.
    const float step = 0.125f * (j - s.previousInput);
    float v = s.previousInput;
    float sum = 0.0f;
    // The sums are ordered so that each sub-sample waits on one multiply
    // and one add of the previous one: the older memory and the new input
    // are combined first, off the chain.
    const float keep = 1.0f - k.clipFilter;
    for (int sub = 0; sub < kSubSamples; ++sub) {
        const float l = (k.antiAlias0 * v - k.antiAlias2 * s.antiAlias2) - k.antiAlias1 * s.antiAlias1;
        const float m = l + 2.0f * s.antiAlias1 + s.antiAlias2;
        // The slope is selected rather than branched on: the sign of a noisy
        // signal defeats branch prediction eight times a sample.
        const float slope = m > 0.0f ? k.positiveSlope : k.negativeSlope;
        const float y = m / (k.knee + slope * std::fabs(m));
        s.clipped = s.clipped * keep + y * k.clipFilter;
        sum += s.clipped;
        v += step;
        s.antiAlias2 = s.antiAlias1;
        s.antiAlias1 = l;
    }
    s.mixed += (k.wetGain * sum * 0.125f + k.dryGain * h - s.mixed) * k.lpFilter;
    const float shelved = k.shelfForward * s.mixed - k.shelfFeedback * s.shelfMemory;
    const float out = s.mixed + shelved - s.shelfMemory;
    s.shelfMemory = shelved;
    s.toneMemory = i;
    s.previousInput = j;
    return out;
}

long CClipDriveDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    if (channels_ == 2) ProcessStereo(list);
    else ProcessChannels(list);
    return list.frameCount;
}

long CClipDriveDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (!out || channel < 0 || channel >= channels_) return frames;
    if (!in) in = out;
    const Coefficients k = k_;
    ChannelState s = state_[channel];
    for (long n = 0; n < frames; ++n) out[n] = Step(k, s, in[n]);
    state_[channel] = s;
    return frames;
}

// Both channels in one loop: each channel's filters form long chains of
// dependent operations, and two independent chains side by side keep the
// processor busy while either waits.
long CClipDriveDSP::ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    if (!outL || !outR) return frames;
    if (!inL) inL = outL;
    if (!inR) inR = outR;
    const Coefficients k = k_;
    ChannelState left = state_[0], right = state_[1];
    for (long n = 0; n < frames; ++n) {
        const float l = Step(k, left, inL[n]);
        const float r = Step(k, right, inR[n]);
        outL[n] = l;
        outR[n] = r;
    }
    state_[0] = left;
    state_[1] = right;
    return frames;
}
