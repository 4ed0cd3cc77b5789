#include "dsp/basic_reverb_dsp.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>

#include "dsp/time_constant.h"
#include "toolkit/foundation/exceptions.h"
#include "dsp/parameter_guards.h"

namespace {

// Section starts and ends in milliseconds at room size 100.
constexpr float kSectionStartMs[4] = {230.3551025390625f, 170.0f, 101.565f, 0.0f};
constexpr float kSectionEndMs[4] = {250.0f, 230.0f, 169.0f, 100.0f};
constexpr double kPi = 3.14159265359;
// Below this the channel counts as silent.
constexpr float kSilentMix = 0.00001f;
constexpr float kMaxDepthSamples = 200.0f;
// Below this depth (samples) the modulated copy equals the head.
constexpr float kUnmodulatedDepth = 1e-6f;

// The one-pole coefficient 1 / (1 + cot(pi f / rate)); the design stays
// below the Nyquist frequency at low sample rates.
float OnePoleCoefficient(float hz, float rate) {
    const float theta = static_cast<float>(kPi * std::min(hz, 0.49f * rate) / rate);
    const float cotangent = static_cast<float>(std::cos(static_cast<double>(theta)) / std::sin(static_cast<double>(theta)));
    return 1.0f / (1.0f + cotangent);
}

// The largest gain of the tone filters together (one-pole low pass, then
// high pass) over the band. Near the Nyquist frequency the high pass can
// lift more than the low pass takes away, and the feedback loop must not
// gain.
float ToneFilterPeak(float lowPass, float highPass) {
    constexpr int kPoints = 256;
    double peak = 0.0;
    for (int i = 1; i <= kPoints; ++i) {
        const std::complex<double> z = std::polar(1.0, -kPi * i / kPoints);
        const std::complex<double> lp = static_cast<double>(lowPass) / (1.0 - (1.0 - lowPass) * z);
        const std::complex<double> hp = (1.0 - z) / (1.0 - (1.0 - highPass) * z);
        peak = std::max(peak, std::abs(lp * hp));
    }
    return static_cast<float>(peak);
}

// A damaged or non-finite input sample must not poison the line for good.

}  // namespace

CBasicReverbDSP::CBasicReverbDSP(float sampleRate, long inputs, long outputs)
    : CDSPObject(CDSPObject::RateWord(sampleRate), inputs, outputs, nullptr, 0), rate_(sampleRate), outputs_(outputs) {
    if (inputs > outputs || outputs > 2 || outputs < 1 || !(sampleRate > 0.0f)) throw GSysMemoryException();
    lineLength_ = PowerOfTwoAtLeast(static_cast<int32_t>(sampleRate * 1.5f));
    depthSmoothing_ = TimeConstant(20.0f, sampleRate);
    states_.reset(GCheckAlloc(new (std::nothrow) ChannelState[outputs]()));
    for (long c = 0; c < outputs; ++c) lines_[c].reset(GCheckAlloc(new (std::nothrow) float[lineLength_]()));
}

CBasicReverbDSP::~CBasicReverbDSP() = default;

uint16_t CBasicReverbDSP::SetParameters(float mix, float preDelayMs, float reflectivity, float roomSize,
                                        float highCutHz, float lowCutHz, float density) {
    bool clamped = false;
    mix = ClampInto(mix, 0.0f, 100.0f, clamped);
    preDelayMs = ClampInto(preDelayMs, 0.0f, 200.0f, clamped);
    reflectivity = ClampInto(reflectivity, 0.0f, 100.0f, clamped);
    roomSize = ClampInto(roomSize, 5.0f, 200.0f, clamped);
    highCutHz = ClampInto(highCutHz, 1000.0f, 10000.0f, clamped);
    lowCutHz = ClampInto(lowCutHz, 20.0f, 6000.0f, clamped);
    density = ClampInto(density, 0.0f, 100.0f, clamped);

    mixTarget_ = mix * 0.01f;
    feedbackGain_ = reflectivity * 0.01f;
    headOffset_ = static_cast<int32_t>(static_cast<double>(preDelayMs) * rate_ * 0.001 + 1.0 + 200.0);
    highCutCoefficient_ = OnePoleCoefficient(highCutHz, rate_);
    lowCutCoefficient_ = OnePoleCoefficient(lowCutHz, rate_);
    // The all-passes keep the level, so the loop stays stable as long as
    // the feedback times the tone filters' peak stays at or below 1.
    const float peak = ToneFilterPeak(highCutCoefficient_, lowCutCoefficient_);
    if (peak * feedbackGain_ > 1.0f) feedbackGain_ = 1.0f / peak;
    const float head = static_cast<float>(headOffset_);
    for (int c = 0; c < 2; ++c) {
        const float stretch = 1.0f + 0.01f * static_cast<float>(c);
        for (int k = 0; k < 4; ++k) {
            float start = stretch * kSectionStartMs[k];
            start *= 0.00001f;
            start *= rate_;
            start *= roomSize;
            start += head;
            sectionStart_[c][k] = static_cast<int32_t>(start);
            const float stretchedEnd = stretch * kSectionEndMs[k];
            sectionEnd_[c][k] =
                static_cast<int32_t>(static_cast<double>(stretchedEnd) * 0.00001 * rate_ * roomSize + headOffset_);
        }
    }
    allPassGain_ = density * 0.007f;
    tailLength_ = reflectivity > 90.0f ? kEndlessTail : static_cast<int32_t>(rate_ * 20.0f);
    return clamped ? kClamped : 0;
}

uint16_t CBasicReverbDSP::SetModulation(int kind, float value) {
    if (std::isnan(value)) value = 0.0f;
    switch (kind) {
    case kRate:
        lfoIncrement_ = (value < 0.0f ? 0.0f : 2.0f * value) / rate_;
        break;
    case kDepth:
        depthTarget_ = value > 1.0f ? kMaxDepthSamples : (value < 0.0f ? 0.0f : value * kMaxDepthSamples);
        break;
    case kPhase:
        phaseOffset_ = value / 180.0f;
        if (outputs_ == 2) {
            float phase = states_[0].phase + phaseOffset_;
            // Keep the phase inside -1 .. 1 whatever the offset.
            phase = std::fmod(phase + 1.0f, 2.0f);
            if (phase < 0.0f) phase += 2.0f;
            states_[1].phase = phase - 1.0f;
        }
        break;
    default:
        break;
    }
    return 0;
}

uint16_t CBasicReverbDSP::Reset() {
    for (long c = 0; c < outputs_; ++c) {
        states_[c] = ChannelState{};
        states_[c].mix = mixTarget_;
        states_[c].depth = depthTarget_;
        std::memset(lines_[c].get(), 0, sizeof(float) * static_cast<size_t>(lineLength_));
    }
    cleared_ = true;
    if (outputs_ == 2) SetModulation(kPhase, phaseOffset_ * 180.0f);
    return 0;
}

bool CBasicReverbDSP::IsSilent(const ChannelState& state) const {
    return state.mix < kSilentMix && mixTarget_ == 0.0f;
}

long CBasicReverbDSP::ProcessList(TBufferList& list) {
    if (IsSilent(states_[0]) && !cleared_) Reset();
    const long inputs = GetInputChannels();
    if (outputs_ == 2 && !IsSilent(states_[0]) && !IsSilent(states_[1]) && list.outputs[0] && list.outputs[1]) {
        // Both channels in one loop: their chains are independent, so the
        // processor overlaps them.
        const float* inL = list.inputs[0];
        const float* inR = inputs == 2 ? list.inputs[1] : list.inputs[0];
        cleared_ = false;
        if (!perSampleReference_) RunPairInChunks(inL, inR, list.outputs[0], list.outputs[1], list.frameCount);
        else if (IsModulated()) RunPairPerSample<true>(inL, inR, list.outputs[0], list.outputs[1], list.frameCount);
        else RunPairPerSample<false>(inL, inR, list.outputs[0], list.outputs[1], list.frameCount);
    } else if (inputs == outputs_) {
        ProcessChannels(list);
    } else if (inputs == 1) {
        ProcessChannelsShared(list);
    }
    return list.frameCount;
}

bool CBasicReverbDSP::IsModulated() const {
    // The depth glides to within 1e-10 of zero, never to it: below this the
    // modulated copy equals the head and the cheaper loop serves.
    bool modulated = depthTarget_ > kUnmodulatedDepth;
    for (long c = 0; c < outputs_; ++c) modulated = modulated || states_[c].depth > kUnmodulatedDepth;
    return modulated;
}

long CBasicReverbDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel < 0 || channel >= outputs_ || out == nullptr) return 0;
    if (IsSilent(states_[channel])) {
        if (in && in != out) std::memmove(out, in, sizeof(float) * static_cast<size_t>(frames));
        if (!in) std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames));
        return frames;
    }
    cleared_ = false;
    Voice voice = MakeVoice(channel);
    if (perSampleReference_) RunChannelPerSample(voice, in, out, frames);
    else RunChannelInChunks(voice, in, out, frames);
    Store(voice, channel);
    return frames;
}

CBasicReverbDSP::Voice CBasicReverbDSP::MakeVoice(long channel) const {
    Voice v;
    v.s = states_[channel];
    v.line = lines_[channel].get();
    v.mask = static_cast<uint32_t>(lineLength_ - 1);
    for (int k = 0; k < 4; ++k) {
        v.start[k] = static_cast<uint32_t>(sectionStart_[channel][k]);
        v.end[k] = static_cast<uint32_t>(sectionEnd_[channel][k]);
    }
    v.t = static_cast<uint32_t>(v.s.writeIndex);
    return v;
}

void CBasicReverbDSP::Store(const Voice& voice, long channel) {
    states_[channel] = voice.s;
    states_[channel].writeIndex = static_cast<int32_t>(voice.t & voice.mask);
}

CBasicReverbDSP::Settings CBasicReverbDSP::CurrentSettings() const {
    return Settings{allPassGain_, highCutCoefficient_, lowCutCoefficient_, feedbackGain_, dryScale_,
                    mixTarget_,   depthTarget_,        depthSmoothing_,    lfoIncrement_,
                    pairGroupLimit_};
}
