#include "plugins/dynamics/transient_shaper_dsp.h"

#include <algorithm>
#include <cmath>

#include "dsp/denormal_guard.h"
#include "dsp/time_constant.h"
#include "dsp/parameter_guards.h"
#include "plugin-framework/sample_rate.h"

namespace {

constexpr float kDenormalOffset = 0.000001f;

// At least 0.2 s of line, a power of two so positions wrap by masking.
long LineLength(float sampleRate) {
    const long wanted = static_cast<long>(sampleRate * 0.2f);
    long length = 1;
    while (length < wanted) length <<= 1;
    return length;
}

}  // namespace

CTransientShaperDSP::CTransientShaperDSP(float sampleRate, long channels)
    : CDSPObject(CDSPObject::RateWord(sampleRate), channels, channels, nullptr, 0),
      channels_(std::clamp(channels, 1L, 2L)),
      length_(LineLength(sampleRate)),
      states_(channels_),
      lines_(static_cast<size_t>(channels_ * length_), 0.0f) {
    SetParameters(20.0f, 200.0f, 0.0f, 0.0f, -100.0f, 0.0f, 0.0f, RateOrFallback(sampleRate));
}

long CTransientShaperDSP::SetParameters(float attackMs, float releaseMs, float attackGain, float releaseGain,
                                        float thresholdDb, float lookaheadMs, float outLevelDb, float sampleRate) {
    bool clamped = false;
    attackMs = ClampInto(attackMs, 0.0f, 200.0f, clamped);
    releaseMs = ClampInto(releaseMs, 0.0f, 2000.0f, clamped);
    attackGain = ClampInto(attackGain, -100.0f, 100.0f, clamped);
    releaseGain = ClampInto(releaseGain, -100.0f, 100.0f, clamped);
    thresholdDb = ClampInto(thresholdDb, -100.0f, 0.0f, clamped);
    lookaheadMs = ClampInto(lookaheadMs, 0.0f, 100.0f, clamped);
    outLevelDb = ClampInto(outLevelDb, -60.0f, 60.0f, clamped);
    const float r = ClampInto(sampleRate, 11000.0f, 200000.0f, clamped);

    TTransientShaperSettings& s = settings_.Back();
    s.attackCoefficient = TimeConstant(attackMs, r);
    s.releaseCoefficient = TimeConstant(releaseMs, r);
    const double h = 0.02 * r, angle = 1.0 / (2.0 * h);
    s.levelCoefficient = static_cast<float>(1.0 / (std::cos(angle) / std::sin(angle) + 1.0));
    s.gainCoefficient = TimeConstant(lookaheadMs, r);
    s.attackBoost = attackGain > 0.0f;
    s.attackAmount = std::fabs(attackGain) * 0.00999f;
    s.releaseCut = releaseGain <= 0.0f;
    s.releaseAmount = std::fabs(releaseGain) * 0.00999f;
    s.threshold = std::pow(10.0f, thresholdDb / 20.0f);
    s.outputGain = std::pow(10.0f, outLevelDb / 20.0f);
    // The line holds 0.2 s at the construction rate; a higher rate passed
    // here must not wrap past it.
    s.lookahead = std::min(static_cast<int32_t>(r * 0.001 * lookaheadMs), static_cast<int32_t>(length_ - 1));
    lookahead_.store(s.lookahead, std::memory_order_relaxed);
    settings_.Publish();
    return clamped ? kClampedStatus : 0;
}

long CTransientShaperDSP::Reset() {
    std::fill(states_.begin(), states_.end(), TState{});
    std::fill(lines_.begin(), lines_.end(), 0.0f);
    return 0;
}

// The gain for the follower level after e; updates the envelopes.
float CTransientShaperDSP::Gain(const TTransientShaperSettings& s, TState& st, float e) {
    if (e > st.level) st.level = e;
    else st.level += (e - st.level) * s.levelCoefficient;
    const float level = st.level;
    if (level < s.threshold) {
        st.attackEnvelope = st.releaseEnvelope = level;
        return 1.0f;
    }
    float g = 1.0f;
    if (level > st.attackEnvelope) {
        st.attackEnvelope += (level - st.attackEnvelope) * s.attackCoefficient;
        const float m = s.attackAmount * st.attackEnvelope + (1.0f - s.attackAmount) * level;
        g = s.attackBoost ? level / m : m / level;
    } else {
        st.attackEnvelope = level;
    }
    if (st.releaseEnvelope > level) {
        st.releaseEnvelope += (level - st.releaseEnvelope) * s.releaseCoefficient;
        const float m = s.releaseAmount * st.releaseEnvelope + (1.0f - s.releaseAmount) * level;
        g *= s.releaseCut ? level / m : m / level;
    } else {
        st.releaseEnvelope = level;
    }
    return g;
}

void CTransientShaperDSP::ProcessMono(const TTransientShaperSettings& s, const float* in, float* out, long n,
                                      long channel) {
    TState st = states_[channel];
    float* line = lines_.data() + channel * length_;
    const int32_t mask = static_cast<int32_t>(length_ - 1);
    for (long j = 0; j < n; ++j) {
        const float x = (in ? FiniteOrSilence(in[j]) : 0.0f) + kDenormalOffset;
        line[(st.position + s.lookahead) & mask] = x;
        const float y = line[st.position & mask];
        st.position = (st.position + 1) & mask;
        const float g = Gain(s, st, std::fabs(x));
        st.gain += (g - st.gain) * s.gainCoefficient;
        if (out) out[j] = y * (s.outputGain * st.gain);
    }
    states_[channel] = st;
}

void CTransientShaperDSP::ProcessStereo(const TTransientShaperSettings& s, TBufferList& list, long n) {
    TState st = states_[0];
    float* lineL = lines_.data();
    float* lineR = lines_.data() + length_;
    const int32_t mask = static_cast<int32_t>(length_ - 1);
    const float* inL = list.inputs[0];
    const float* inR = list.inputs[1];
    float* outL = list.outputs[0];
    float* outR = list.outputs[1];
    for (long j = 0; j < n; ++j) {
        const float xL = (inL ? FiniteOrSilence(inL[j]) : 0.0f) + kDenormalOffset;
        const float xR = (inR ? FiniteOrSilence(inR[j]) : 0.0f) + kDenormalOffset;
        const int32_t write = (st.position + s.lookahead) & mask, read = st.position & mask;
        lineL[write] = xL;
        lineR[write] = xR;
        const float yL = lineL[read], yR = lineR[read];
        st.position = (st.position + 1) & mask;
        const float g = Gain(s, st, std::max(std::fabs(xL), std::fabs(xR)));
        st.gain += (g - st.gain) * s.gainCoefficient;
        const float scale = s.outputGain * st.gain;
        if (outL) outL[j] = yL * scale;
        if (outR) outR[j] = yR * scale;
    }
    states_[0] = st;
}

long CTransientShaperDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    const long n = std::max(0L, static_cast<long>(list.frameCount));
    if (!list.inputs || !list.outputs) return n;
    const TTransientShaperSettings& s = settings_.Front();
    if (channels_ == 2) {
        ProcessStereo(s, list, n);
        return n;
    }
    ProcessMono(s, list.inputs[0], list.outputs[0], n, 0);
    return n;
}
