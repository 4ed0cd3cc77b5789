#include "dsp/sub_octave_dsp.h"

#include <cmath>

#include "dsp/denormal_guard.h"
#include "dsp/parameter_guards.h"
#include "dsp/time_constant.h"
#include "toolkit/foundation/exceptions.h"

namespace {
constexpr float kOffset = 1e-10f;
constexpr double kTwoPi = 6.28318530718;
constexpr double kPi = 3.14159265359;
constexpr float kSquareTerm = 0.4142f;
constexpr float kLinearTerm = 1.2872f;
constexpr float kEnvelopeReleaseMs = 160.0f;
constexpr float kGainGlideMs = 50.0f;

bool ChannelsFit(long in, long out) { return (in == 1 || in == 2) && in == out; }
}  // namespace

CSubOctaveDSP::CSubOctaveDSP(float sampleRate, long inputChannels, long outputChannels)
    : CDSPObject(static_cast<long>(sampleRate), inputChannels, outputChannels, nullptr, 0) {
    if (!ChannelsFit(inputChannels, outputChannels)) GCheckAlloc(nullptr);
    SetParameters(100.0f, 50.0f, 2.0f, 2.0f, 83.0f, 0.22f, 59.0f, 0.4f, 100.0f, sampleRate);
    ClearState();
}

CSubOctaveDSP::TResonator CSubOctaveDSP::DesignResonator(float centerHz, float bandwidthHz, float rate) {
    TResonator r;
    const float radius = 1.0f - 0.5f * static_cast<float>(bandwidthHz * kTwoPi / rate);
    r.r2 = radius * radius;
    r.a0 = (1.0f - r.r2) / 2.0f;
    r.a1 = -(r.r2 + 1.0f) * std::cos(static_cast<float>(centerHz * kTwoPi / rate));
    return r;
}

CSubOctaveDSP::TLowPass CSubOctaveDSP::DesignLowPass(float cutoffHz, float rate) {
    const float w = static_cast<float>(kPi * cutoffHz / rate);
    const float k = std::cos(w) / std::sin(w);
    const float r = kSquareTerm * k * k;
    TLowPass lp;
    lp.k = 1.0f / (1.0f + kLinearTerm * k + r);
    lp.first = 2.0f * (1.0f - r) * lp.k;
    lp.second = (r + 1.0f - kLinearTerm * k) * lp.k;
    return lp;
}

int16_t CSubOctaveDSP::SetParameters(float dry, float freqMix, float ratioHigh, float ratioLow, float centerHigh,
                                     float bandwidthHigh, float centerLow, float bandwidthLow, float wet,
                                     float sampleRate) {
    TClampReport clamp;
    dry = clamp(dry, 0.0f, 100.0f);
    freqMix = clamp(freqMix, 0.0f, 100.0f);
    ratioHigh = clamp(ratioHigh, 1.0f, 8.0f);
    ratioLow = clamp(ratioLow, 1.0f, 8.0f);
    centerHigh = clamp(centerHigh, 20.0f, 2000.0f);
    bandwidthHigh = clamp(bandwidthHigh, 0.1f, 2.0f);
    centerLow = clamp(centerLow, 20.0f, 2000.0f);
    bandwidthLow = clamp(bandwidthLow, 0.1f, 2.0f);
    wet = clamp(wet, 0.0f, 1000.0f);
    const float fs = clamp(sampleRate, 11000.0f, 200000.0f);

    gainDry_ = dry / 100.0f;
    const float mix = freqMix / 100.0f;
    const float w = wet / 100.0f;
    gainHigh_ = w * mix;
    gainLow_ = w * (1.0f - mix);

    high_.divideCount = ratioCountHigh_ = static_cast<long>(ratioHigh);
    low_.divideCount = ratioCountLow_ = static_cast<long>(ratioLow);
    high_.detector = DesignResonator(centerHigh, centerHigh * bandwidthHigh, fs);
    low_.detector = DesignResonator(centerLow, centerLow * bandwidthLow, fs);
    const float generatedHigh = centerHigh / ratioHigh;
    const float generatedLow = centerLow / ratioLow;
    high_.generator = DesignResonator(generatedHigh, bandwidthHigh * generatedHigh, fs);
    low_.generator = DesignResonator(generatedLow, bandwidthLow * generatedLow, fs);
    high_.lowPass = DesignLowPass(2.0f * generatedHigh, fs);
    low_.lowPass = DesignLowPass(2.0f * generatedLow, fs);

    envelopeRelease_ = TimeConstant(kEnvelopeReleaseMs, fs);
    gainGlide_ = TimeConstant(kGainGlideMs, fs);
    return clamp.Any() ? kClamped : 0;
}

void CSubOctaveDSP::ClearState() {
    highState_ = TBandState{};
    lowState_ = TBandState{};
}

long CSubOctaveDSP::Reset() {
    ClearState();
    currentDry_ = gainDry_;
    currentHigh_ = gainHigh_;
    currentLow_ = gainLow_;
    return 0;
}

float CSubOctaveDSP::RunBand(const TBand& band, TBandState& s, float x) const {
    const TResonator& det = band.detector;
    const float y = det.a0 * x - det.a1 * s.detector1 - det.r2 * s.detector2;
    const float d = y - s.detector2;
    s.detector2 = s.detector1;
    s.detector1 = y;

    const float level = std::fabs(d);
    if (level > s.envelope) s.envelope = level;
    else s.envelope += (level - s.envelope) * envelopeRelease_;

    // Half the envelope of hysteresis keeps noise from flipping the sign.
    if (d * s.sign + 0.5f * s.envelope < 0.0f) s.sign = -s.sign;
    if (s.sign * s.previousSign < 0.0f && ++s.count >= band.divideCount) {
        s.square = -s.square;
        s.count = 0;
    }
    s.previousSign = s.sign;

    const TResonator& gen = band.generator;
    const float z = gen.a0 * (s.envelope * s.square) - gen.a1 * s.generator1 - gen.r2 * s.generator2;
    const float g = z - s.generator2;
    s.generator2 = s.generator1;
    s.generator1 = z;

    const TLowPass& lp = band.lowPass;
    const float w = lp.k * g - lp.first * s.lowPass1 - lp.second * s.lowPass2;
    const float out = w + 2.0f * s.lowPass1 + s.lowPass2;
    s.lowPass2 = s.lowPass1;
    s.lowPass1 = w;
    return out;
}

float CSubOctaveDSP::Generate(float x) {
    const float high = RunBand(high_, highState_, x);
    const float low = RunBand(low_, lowState_, x);
    currentHigh_ += (gainHigh_ - currentHigh_ + kOffset) * gainGlide_;
    currentLow_ += (gainLow_ - currentLow_ + kOffset) * gainGlide_;
    currentDry_ += (gainDry_ - currentDry_ + kOffset) * gainGlide_;
    return high * currentHigh_ + low * currentLow_;
}

long CSubOctaveDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    if (GetInputChannels() == 2) ProcessStereo(list);
    else ProcessChannels(list);
    return list.frameCount;
}

long CSubOctaveDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    // One analysis state: only the first channel of a mono object exists.
    if (!out || channel != 0) return frames;
    if (!in) in = out;
    for (long i = 0; i < frames; ++i) {
        const float x = FiniteOrSilence(in[i]) + kOffset;
        const float generated = Generate(x);
        out[i] = generated + x * currentDry_;
    }
    return frames;
}

long CSubOctaveDSP::ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    if (!outL || !outR) return frames;
    if (!inL) inL = outL;
    if (!inR) inR = outR;
    for (long i = 0; i < frames; ++i) {
        const float left = FiniteOrSilence(inL[i]) + kOffset;
        const float right = FiniteOrSilence(inR[i]) + kOffset;
        const float generated = Generate(left + right);
        outL[i] = left * currentDry_ + generated;
        outR[i] = generated + right * currentDry_;
    }
    return frames;
}
