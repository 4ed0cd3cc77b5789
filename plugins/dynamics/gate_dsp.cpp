#include "plugins/dynamics/gate_dsp.h"

#include <algorithm>
#include <cmath>

#include "dsp/denormal_guard.h"
#include "dsp/ring_delay.h"
#include "dsp/time_constant.h"
#include "dsp/parameter_guards.h"

namespace {

// The smallest power of two not below the rate: one second of look-ahead.
long RingLength(float sampleRate) { return PowerOfTwoAtLeast(static_cast<long>(sampleRate)); }

// Key filters stay below Nyquist whatever the rate; above 0.49 fs the
// prewarped design would turn unstable.
double KeyAngle(float hz, float rate) {
    const float w = static_cast<float>(3.14159265359 * std::min(hz, 0.49f * rate) / rate);
    return w;
}

void DesignHighCut(float hz, float rate, float* c) {
    const double w = KeyAngle(hz, rate);
    const double C = std::cos(w) / std::sin(w), D = 0.4142f * C * C;
    const double b = 1.0 / (1.0 + 1.2872f * C + D);
    c[0] = static_cast<float>(b);
    c[1] = static_cast<float>(2.0 * (1.0 - D) * b);
    c[2] = static_cast<float>((D + 1.0 - 1.2872f * C) * b);
}

void DesignLowCut(float hz, float rate, float* c) {
    const double w = KeyAngle(hz, rate);
    const double G = std::cos(w) / std::sin(w), H = G * G;
    const double I = 1.0 / (1.2872f * G + 0.4142f + H);
    c[0] = static_cast<float>(H * I);
    c[1] = static_cast<float>(2.0 * (0.4142f - H) * I);
    c[2] = static_cast<float>((H + 0.4142f - 1.2872f * G) * I);
}

}  // namespace

CGateDSP::CGateDSP(float sampleRate, long sideChainChannels, long channels)
    : CDSPObject(CDSPObject::RateWord(sampleRate), channels + sideChainChannels, channels, nullptr, kMaxFrames),
      channels_(std::max(1L, channels)),
      sideChainChannels_(std::max(0L, sideChainChannels)),
      context_(kMaxFrames) {
    context_.SetSampleRate(sampleRate);
    delay_line_ = std::make_unique<CRingDelay>(&context_, RingLength(sampleRate), channels_);
    delay_line_->Update();
    delay_line_->SetDirectGain(0.0f);
    delay_line_->SetDelayedGain(1.0f);
    delayed_.assign(channels_, std::vector<float>(kMaxFrames, 0.0f));
    for (long c = 0; c < channels_; ++c) delay_line_->SetOutput(c, delayed_[c].data());
    key_.assign(kMaxFrames, 0.0f);
    settings_.Fill(TGateSettings{});
    SetParameters(-40.0f, -3.0f, -100.0f, 0.0f, 0.0f, 100.0f, 20000.0f, 20.0f, 0.0f, 0.0f, sampleRate);
    Reset();
}

CGateDSP::~CGateDSP() = default;

long CGateDSP::SetParameters(float thresholdDb, float hysteresisDb, float reductionDb, float attackMs,
                             float holdMs, float releaseMs, float highCutHz, float lowCutHz, float lookaheadMs,
                             float monitor, float sampleRate) {
    bool clamped = false;
    thresholdDb = ClampInto(thresholdDb, -100.0f, 0.0f, clamped);
    hysteresisDb = ClampInto(hysteresisDb, -100.0f, 0.0f, clamped);
    reductionDb = ClampInto(reductionDb, -120.0f, 120.0f, clamped);
    attackMs = ClampInto(attackMs, 0.0f, 1000.0f, clamped);
    holdMs = ClampInto(holdMs, 0.0f, 10000.0f, clamped);
    releaseMs = ClampInto(releaseMs, 0.0f, 5000.0f, clamped);
    highCutHz = ClampInto(highCutHz, 20.0f, 20000.0f, clamped);
    lowCutHz = ClampInto(lowCutHz, 20.0f, 20000.0f, clamped);
    lookaheadMs = ClampInto(lookaheadMs, 0.0f, 1000.0f, clamped);
    monitor = ClampInto(monitor, 0.0f, 1.0f, clamped);
    const float r = ClampInto(sampleRate, 11000.0f, 200000.0f, clamped);

    TGateSettings& s = settings_.Back();
    s.openThreshold = static_cast<float>(std::pow(10.0, thresholdDb / 20.0));
    s.closeThreshold = static_cast<float>(s.openThreshold * std::pow(10.0, hysteresisDb / 20.0));
    s.closedGain = reductionDb < 0.0f ? static_cast<float>(std::pow(10.0, reductionDb / 20.0)) : 1.0f;
    s.openGain = reductionDb < 0.0f ? 1.0f : static_cast<float>(std::pow(10.0, -reductionDb / 20.0));
    s.attackSamples = static_cast<int32_t>(r * 0.001 * attackMs) + 1;
    s.releaseCoefficient = TimeConstant(releaseMs, r);
    s.holdSamples = static_cast<int32_t>(r * holdMs * 0.001);
    // The ring holds a second at the construction rate; a longer look-ahead
    // would wrap, so it is held just inside the ring.
    s.lookaheadSamples = std::min(static_cast<int32_t>(r * lookaheadMs * 0.001),
                                  static_cast<int32_t>(delay_line_->Size() - 1));
    s.monitor = monitor != 0.0f;
    s.highCutOn = highCutHz != 20000.0f;
    s.lowCutOn = lowCutHz != 20.0f;
    DesignHighCut(highCutHz, r, s.highCut);
    DesignLowCut(lowCutHz, r, s.lowCut);
    delay_.store(s.lookaheadSamples, std::memory_order_relaxed);
    settings_.Publish();
    return clamped ? kClampedStatus : 0;
}

long CGateDSP::Reset() {
    const TGateSettings& s = settings_.Front();
    delay_line_->Reset();
    state_ = TChannelState{};
    state_.gain = s.closedGain;
    open_.store(0, std::memory_order_relaxed);
    return 0;
}

void CGateDSP::MixKey(const TBufferList& list, long frames) {
    // The side chain keys the gate when connected, else the main inputs.
    bool sideChain = false;
    for (long c = 0; c < sideChainChannels_; ++c) sideChain = sideChain || list.inputs[channels_ + c];
    const long first = sideChain ? channels_ : 0;
    const long count = sideChain ? sideChainChannels_ : channels_;
    std::fill(key_.begin(), key_.begin() + frames, 0.0f);
    long used = 0;
    for (long c = first; c < first + count; ++c) {
        const float* in = list.inputs[c];
        if (!in) continue;
        ++used;
        for (long j = 0; j < frames; ++j) key_[j] += std::isfinite(in[j]) ? in[j] : 0.0f;
    }
    const float scale = used > 0 ? 1.0f / used : 0.0f;
    for (long j = 0; j < frames; ++j) key_[j] *= scale;
}

void CGateDSP::FilterKey(const TGateSettings& s, long frames) {
    if (s.highCutOn) {
        float s1 = state_.highCut[0], s2 = state_.highCut[1];
        for (long j = 0; j < frames; ++j) {
            const float w = s.highCut[0] * key_[j] - s.highCut[1] * s1 - s.highCut[2] * s2;
            key_[j] = w + 2.0f * s1 + s2;
            s2 = s1;
            s1 = w;
        }
        state_.highCut[0] = s1;
        state_.highCut[1] = s2;
    }
    if (s.lowCutOn) {
        float s1 = state_.lowCut[0], s2 = state_.lowCut[1];
        for (long j = 0; j < frames; ++j) {
            const float w = s.lowCut[0] * key_[j] - s.lowCut[1] * s1 - s.lowCut[2] * s2;
            key_[j] = w - 2.0f * s1 + s2;
            s2 = s1;
            s1 = w;
        }
        state_.lowCut[0] = s1;
        state_.lowCut[1] = s2;
    }
}

// Replaces the key by the gain of each frame.
void CGateDSP::FollowAndGate(const TGateSettings& s, long frames) {
    TChannelState st = state_;
    for (long j = 0; j < frames; ++j) {
        const float level = std::fabs(key_[j]);
        if (level > st.envelope) st.envelope = level;
        else st.envelope += (level - st.envelope + 1e-10f) * 0.002f;
        const float threshold = st.state ? s.closeThreshold : s.openThreshold;
        if (st.hold > 0) {
            --st.hold;
            if (st.envelope > threshold) st.hold = s.holdSamples;
        } else if (st.envelope > threshold) {
            st.hold = s.holdSamples;
            if (st.state == 0) {
                st.state = 1;
                st.attack = s.attackSamples;
                st.attackStep = (s.openGain - st.gain) / static_cast<float>(s.attackSamples);
            }
        } else if (st.state == 1) {
            st.state = 0;
        }
        if (st.state == 1) {
            --st.attack;
            st.gain = st.attack >= 0 ? s.openGain - static_cast<float>(st.attack) * st.attackStep : s.openGain;
        } else {
            st.gain += (s.closedGain - st.gain) * s.releaseCoefficient;
        }
        key_[j] = st.gain;
    }
    st.attack = std::max(0, st.attack);
    state_ = st;
    open_.store(st.state, std::memory_order_relaxed);
}

void CGateDSP::DelayAudio(const TBufferList& list, long frames) {
    for (long c = 0; c < channels_; ++c) delay_line_->SetInput(c, list.inputs[c]);
    context_.SetBlockLength(frames);
    delay_line_->Process();
}

long CGateDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    const long n = std::clamp(static_cast<long>(list.frameCount), 0L, kMaxFrames);
    if (!list.inputs || !list.outputs || n == 0) return n;
    const TGateSettings& s = settings_.Front();
    if (s.lookaheadSamples != appliedDelay_) {
        // The ring stood still while the look-ahead was off: clear it.
        if (appliedDelay_ == 0) delay_line_->Reset();
        delay_line_->SetDelaySamples(s.lookaheadSamples);
        appliedDelay_ = s.lookaheadSamples;
    }
    // Switching to monitor empties the look-ahead, so the audio that comes
    // back afterwards starts clean.
    if (s.monitor && !monitorWasOn_) delay_line_->Reset();
    monitorWasOn_ = s.monitor;

    MixKey(list, n);
    FilterKey(s, n);
    if (!s.monitor) FollowAndGate(s, n);
    const bool lookahead = s.lookaheadSamples > 0;
    if (lookahead) DelayAudio(list, n);
    for (long c = 0; c < channels_; ++c) {
        float* out = list.outputs[c];
        if (!out) continue;
        if (s.monitor) {
            std::copy(key_.begin(), key_.begin() + n, out);
            continue;
        }
        const float* audio = lookahead ? delayed_[c].data() : list.inputs[c];
        for (long j = 0; j < n; ++j) {
            const float x = audio ? audio[j] : 0.0f;
            out[j] = (std::isfinite(x) ? x : 0.0f) * key_[j];
        }
    }
    return n;
}

const void* CGateDSP::GetData(long id, long, long, bool swap) {
    if (id == kOpenState) answer_.asLong = open_.load(std::memory_order_relaxed);
    else if (id == kSecondsSinceBlock) answer_.asFloat = GetSecondsSinceTimeStamp();
    else return &answer_;
    answer_.SwapIf(swap);
    return &answer_;
}
