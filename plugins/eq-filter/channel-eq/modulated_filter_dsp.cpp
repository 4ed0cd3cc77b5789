#include "plugins/eq-filter/channel-eq/modulated_filter_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

#include "dsp/tempo_clock.h"
#include "dsp/time_constant.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTiny = CModulatedFilterDSP::kTiny;

struct TRange {
    float low, high;
};

// The accepted range of each of the 28 controller values; value 26 (the
// synced rate's note) and 28 (the dry signal) are taken as they come.
constexpr TRange kRanges[28] = {
    {0, 400}, {0, 400}, {0, 100}, {0, 100}, {0, 100}, {0, 8}, {-100, 20}, {0.0001f, 10000}, {50, 200},
    {0, 100}, {-180, 360}, {0, 4}, {0, 100}, {0, 100}, {0, 1}, {-10000, 10000}, {-100, 0}, {0, 10000},
    {0, 10000}, {0, 100}, {0, 10000}, {-100, 100}, {0, 100}, {0, 1}, {0, 1}, {-1e9f, 1e9f}, {-180, 180},
    {-1e9f, 1e9f},
};

bool Clamp(float& value, TRange range) {
    if (std::isnan(value)) {
        value = range.low;
        return true;
    }
    if (value < range.low) { value = range.low; return true; }
    if (value > range.high) { value = range.high; return true; }
    return false;
}

constexpr float kStateLimit = CModulatedFilterDSP::kStateLimit;

// fmin/fmax, unlike std::clamp, also turn a NaN into the bound.
float Bounded(float state) { return std::fmax(-kStateLimit, std::fmin(kStateLimit, state)); }

float SoftClip(float x) {
    x = std::clamp(x, -1.0f, 1.0f);
    return x * (1.5f - 0.5f * x * x);
}

template <bool fused>
float Interpolate(const float* table, long i, float q) {
    if (i >= CModulatedFilterDSP::kTable - 1) return table[CModulatedFilterDSP::kTable - 1];
    if constexpr (fused) return std::fma(q, table[i + 1] - table[i], table[i]);
    return table[i] + q * (table[i + 1] - table[i]);
}

// One step of a one-pole follower from x towards the target.
template <bool fused>
float Toward(float x, float target, float coefficient) {
    if constexpr (fused) return std::fma(target - x, coefficient, x);
    return x + (target - x) * coefficient;
}

float NextRandom(uint32_t& state, float depth) {
    state = state * 1664525u + 1013904223u;
    return float(static_cast<int32_t>(state)) * depth * (1.0f / 2147483648.0f);
}

// Settled before main runs, so that no render thread asks the processor.
// The fused lanes use the three-operand encoding as well.
const bool kHasFma = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") != 0 && __builtin_cpu_supports("avx") != 0;
}();

}  // namespace

bool CModulatedFilterDSP::ProcessorFusesMultiplyAdd() { return kHasFma; }

CModulatedFilterDSP::CModulatedFilterDSP(float sampleRate, long mainInputs, long sideChainInputs, long outputs,
                                         CPlugInShell* shell)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), mainInputs + sideChainInputs, outputs, shell, 0),
      mainInputs_(mainInputs),
      sideInputs_(sideChainInputs),
      outputs_(outputs),
      sampleRate_(sampleRate),
      constructorSmoothing_(TimeConstant(10.0f, sampleRate)) {
    if (outputs < 1 || outputs > kMaxChannels || (mainInputs != outputs && mainInputs != 1) || sideChainInputs < 0 ||
        !(sampleRate > 0.0f))
        GCheckAlloc(nullptr);
    tables_.reset(GCheckAlloc(new (std::nothrow) float[9 * kTable]));
    ladderA_ = tables_.get();
    ladderG_ = ladderA_ + kTable;
    svfF_ = ladderG_ + kTable;
    ladderSteps_ = svfF_ + kTable;
    svfSteps_ = ladderSteps_ + 4 * kTable;
    BuildTables(sampleRate);
    clock_.reset(GCheckAlloc(new (std::nothrow) CTempoClock(shell)));
    running_.smoothing = constructorSmoothing_;
}

CModulatedFilterDSP::~CModulatedFilterDSP() = default;

void CModulatedFilterDSP::BuildTables(float sampleRate) {
    for (long i = 0; i < kTable; ++i) {
        const float f = 20.0f * std::pow(10.0f, 3.0f * float(i) / float(kTable));
        const float w = kPi * f / sampleRate;
        const float t = std::tan(w);
        float a = (t - 1.0f) / (t + 1.0f);
        if (a > 0.0f) a *= 1.0f / (f / 5000.0f + 1.0f);
        ladderA_[i] = a;
        ladderG_[i] = (a + 1.0f) * 0.77f / (1.0f + f / 300000.0f);
        svfF_[i] = 2.0f * std::sin(kPi * f / sampleRate);
    }
    for (long i = 0; i < kTable; ++i) {
        const long next = std::min(i + 1, kTable - 1);
        float* ladder = ladderSteps_ + 4 * i;
        ladder[0] = ladderA_[i];
        ladder[1] = ladderA_[next] - ladderA_[i];
        ladder[2] = ladderG_[i];
        ladder[3] = ladderG_[next] - ladderG_[i];
        svfSteps_[2 * i] = svfF_[i];
        svfSteps_[2 * i + 1] = svfF_[next] - svfF_[i];
    }
}

long CModulatedFilterDSP::SetParameters(const float values[28], float sampleRate, bool hostFlag) {
    float v[28];
    bool clamped = false;
    for (int i = 0; i < 28; ++i) {
        v[i] = values[i];
        clamped |= Clamp(v[i], kRanges[i]);
    }
    float K = sampleRate;
    clamped |= Clamp(K, {11000.0f, 200000.0f});

    TParameters p;
    p.drive = 1.0f + v[0] / 100.0f;
    p.inputSaturation = v[0] != 0.0f;
    p.outputDrive = 1.0f + v[1] / 100.0f;
    p.outputSaturation = v[1] != 0.0f;
    p.cutoff = v[2] * 10.24f;
    p.resonance = v[3] * 0.04f;
    p.fatness = v[4] * 0.01f;
    p.mode = static_cast<int32_t>(v[5]);
    p.outputGain = std::pow(10.0f, v[6] / 20.0f);
    const float R = v[13] / 100.0f * 1023.0f;
    p.depth = R;
    p.rateModulation = v[9] * 0.01f;
    p.stereoOffset = (v[10] >= 0.0f ? v[10] : v[10] + 360.0f) / 180.0f * R;
    p.waveform = static_cast<int32_t>(v[11]);
    p.pulseThreshold = (v[12] / 100.0f - 0.5f) * 2.0f * R;
    p.retrigger = v[14] != 0.0f;
    p.fadeCoefficient = TimeConstant(std::fabs(v[15]), K);
    p.fadeStart = v[15] >= 0.0f ? 0.0f : 1.0f;
    p.fadeTarget = v[15] >= 0.0f ? 1.0f : 0.0f;
    if (R == 0.0f) p.fadeStart = p.fadeTarget = 0.0f;
    p.threshold = std::pow(10.0f, v[16] / 20.0f);
    p.attack = TimeConstant(v[17], K);
    p.decay = TimeConstant(v[18], K);
    p.sustain = v[19] * 0.009f;
    p.release = TimeConstant(v[20], K);
    p.envelopeAmount = v[21] * 0.01f;
    const float e = v[22] * 0.01f;
    p.envelopeRange = e * 1023.0f;
    p.envelopeRest = 1023.0f - e * 1023.0f;
    p.synced = v[24] == 1.0f;
    const float note = -v[25];
    p.noteIndex = note > 0.0f && note < 1e6f ? static_cast<uint32_t>(note) : 0u;
    p.increment = p.synced ? 0.0f : 0.02f * R * v[7] * v[8] / K;
    p.syncStartPhase = v[26] * R / 180.0f;
    p.dryGain = std::isfinite(v[27]) ? v[27] * 0.01f * p.outputGain : 0.0f;
    p.smoothing = hostFlag ? constructorSmoothing_ : (p.waveform == kPulse ? 0.5f : 0.95f);
    if (!std::isfinite(v[27])) clamped = true;

    long tail = 0;
    if (v[23] != 0.0f) tail = v[3] >= 60.0f ? kEndless : static_cast<long>(K * 0.5f);
    tail_.store(tail, std::memory_order_relaxed);
    handOver_.Publish(p);
    return clamped ? kClamped : 0;
}

long CModulatedFilterDSP::Reset() {
    resetRequested_.store(true, std::memory_order_release);
    return 0;
}

void CModulatedFilterDSP::ResetChannels() {
    for (TChannel& c : channels_) {
        c = TChannel{};
        c.smoothedCutoff = std::min(running_.cutoff, 1023.0f);
    }
    channels_[0].phase = running_.syncStartPhase;
}

long CModulatedFilterDSP::ProcessList(TBufferList& list) {
    handOver_.Take(running_);
    if (resetRequested_.exchange(false, std::memory_order_acq_rel)) ResetChannels();
    const long frames = list.frameCount;
    if (frames <= 0 || !list.outputs) return 0;
    for (long c = 1; c < outputs_; ++c) {
        channels_[c].phase = channels_[0].phase;
        channels_[c].random = channels_[0].random;
    }
    long syncOffset = -1;
    float syncIncrement = 0.0f;
    if (running_.synced && GetShell()) {
        if (running_.noteIndex != appliedNote_ || running_.depth != appliedDepth_) {
            clock_->SetNoteValue(running_.noteIndex, running_.depth);
            appliedNote_ = running_.noteIndex;
            appliedDepth_ = running_.depth;
        }
        const long offset = clock_->Update(list.blockPosition, frames);
        if (clock_->boundary && offset >= 0 && offset < frames) syncOffset = offset;
        syncIncrement = clock_->phaseIncrement;
    }
    const float* in[kMaxChannels] = {};
    const float* side[kMaxChannels] = {};
    for (long c = 0; c < outputs_; ++c) {
        in[c] = list.inputs ? list.inputs[mainInputs_ == 1 ? 0 : c] : nullptr;
        side[c] = in[c];
        if (sideInputs_ > 0 && list.inputs) side[c] = list.inputs[mainInputs_ + std::min(c, sideInputs_ - 1)];
    }
    if (outputs_ == 2 && list.outputs[0] && list.outputs[1]) {
        ProcessStereoBlock(in, list.outputs, side, frames, syncOffset, syncIncrement);
        return frames;
    }
    for (long c = 0; c < outputs_; ++c) {
        if (!list.outputs[c]) continue;
        ProcessChannelBlock(in[c], list.outputs[c], side[c], frames, c, c == 0 ? syncOffset : -1, syncIncrement);
    }
    return frames;
}

// Inlined into both block loops, so that two channels' ticks interleave.
template <bool fused>
[[gnu::always_inline]] inline void CModulatedFilterDSP::Tick(TVoice& v, const TParameters& p, long n, float increment) const {
    const float R = p.depth;
    const float input = v.in ? v.in[n] : 0.0f;
    const float sideInput = v.side ? v.side[n] : 0.0f;
    // 1. Drive, keeping the unclipped signal as the dry reference.
    float x = kTiny + p.drive * (std::isfinite(input) ? input : 0.0f);
    const float dry = x;
    if (p.inputSaturation) x = SoftClip(x);
    // 2. Input envelope: instant attack, slow fall.
    const float a = std::fabs((std::isfinite(sideInput) ? sideInput : 0.0f) + kTiny);
    v.ch.envelope = a > v.ch.envelope ? a : Toward<fused>(v.ch.envelope, a, 0.002f);
    // 3. Trigger with hysteresis.
    if (v.ch.envelope > v.threshold && v.ch.stage == 0) {
        v.ch.coefficient = p.attack;
        v.ch.fade = p.fadeStart;
        v.threshold *= 0.5f;
        if (p.retrigger) {
            v.ch.held = NextRandom(v.ch.random, R);
            v.phase = -R;
        }
        v.ch.target = 1.0f;
        v.ch.stage = 1;
    } else if (v.ch.envelope <= v.threshold && v.ch.stage != 0) {
        v.ch.coefficient = p.release;
        v.threshold *= 2.0f;
        v.ch.target = kTiny;
        v.ch.stage = 0;
    }
    // 4.-6. Slow envelope, ADSR and LFO fade.
    v.ch.slowEnvelope = Toward<fused>(v.ch.slowEnvelope, v.ch.envelope, 0.001f);
    v.ch.adsr = Toward<fused>(v.ch.adsr, v.ch.target, v.ch.coefficient);
    if (v.ch.adsr > 0.9f) {
        v.ch.target = p.sustain;
        v.ch.coefficient = p.decay;
        v.ch.stage = 2;
        v.ch.adsr = 0.9f;
    }
    v.ch.fade = Toward<fused>(v.ch.fade, p.fadeTarget, p.fadeCoefficient);
    // 7. LFO phase over -R..R.
    if (p.synced) {
        v.phase += increment;
        if (n == v.syncOffset) v.phase = p.syncStartPhase;
    } else {
        v.phase += fused ? std::fma(v.ch.adsr, p.rateModulation, increment) : increment + v.ch.adsr * p.rateModulation;
    }
    if (v.phase >= R) {
        v.phase -= 2.0f * R;
        v.ch.held = NextRandom(v.ch.random, R);
    }
    // 8. Waveform, smoothed.
    float wave;
    switch (p.waveform) {
        case kUp: wave = v.phase; break;
        case kDown: wave = -v.phase; break;
        case kTriangle: wave = 2.0f * std::fabs(v.phase) - R; break;
        case kPulse: wave = v.phase <= p.pulseThreshold ? R : -R; break;
        default: wave = v.ch.held; break;
    }
    v.ch.wave = Toward<fused>(v.ch.wave, wave, p.smoothing);
    // 9.-10. Cutoff position with every modulation, kept in the tables.
    v.ch.smoothedCutoff = Toward<fused>(v.ch.smoothedCutoff, p.cutoff, 0.001f);
    float k;
    if constexpr (fused) {
        k = std::fma(v.ch.fade, v.ch.wave,
                     std::fma(v.ch.adsr * p.envelopeAmount,
                              std::fma(p.envelopeRange, v.ch.slowEnvelope, p.envelopeRest), v.ch.smoothedCutoff));
    } else {
        k = v.ch.fade * v.ch.wave +
            v.ch.adsr * p.envelopeAmount * (p.envelopeRange * v.ch.slowEnvelope + p.envelopeRest) +
            v.ch.smoothedCutoff;
    }
    k = std::isfinite(k) ? std::clamp(k, 0.0f, 1023.0f) : 0.0f;
    const long i = static_cast<long>(k);
    const float q = k - float(i);
    // 11. The filter.
    float y;
    if (p.mode <= k24dB) {
        const float ca = Interpolate<fused>(ladderA_, i, q), g = Interpolate<fused>(ladderG_, i, q);
        const float h = std::clamp(v.ch.h, -1.0f, 1.0f);
        float y1, y2, y3, y4;
        if constexpr (fused) {
            // The same stages regrouped so that from h to the output each
            // step is a fused one: with d = 0.3 - A,
            //   y1 = G x (1 + fatness res) + (h G) (-res (1.5 - 0.5 h h)) + d s0
            //   yk = G y(k-1) + d s(k-1)
            // and each stage's state u = y - 0.3 s taken from its output.
            const float d = 0.3f - ca;
            const float shaping = std::fma(0.5f * p.resonance, h * h, -1.5f * p.resonance);
            const float xg = g * std::fma(x, p.fatness * p.resonance, x);
            y1 = std::fma(h * g, shaping, std::fma(d, v.s0, xg));
            y2 = std::fma(g, y1, d * v.s1);
            y3 = std::fma(g, y2, d * v.s2);
            y4 = std::fma(g, y3, d * v.s3);
            v.s0 = std::fma(-0.3f, v.s0, y1);
            v.s1 = std::fma(-0.3f, v.s1, y2);
            v.s2 = std::fma(-0.3f, v.s2, y3);
            v.s3 = std::fma(-0.3f, v.s3, y4);
        } else {
            const float shaped = h * (1.5f - 0.5f * h * h);
            const float u1 = (x - (shaped - x * p.fatness) * p.resonance) * g - ca * v.s0;
            y1 = 0.3f * v.s0 + u1;
            const float u2 = g * y1 - ca * v.s1;
            y2 = 0.3f * v.s1 + u2;
            const float u3 = g * y2 - ca * v.s2;
            y3 = 0.3f * v.s2 + u3;
            const float u4 = g * y3 - ca * v.s3;
            y4 = 0.3f * v.s3 + u4;
            v.s0 = u1, v.s1 = u2, v.s2 = u3, v.s3 = u4;
        }
        v.ch.h = y4;
        // Picked by selects, not by indexing a stack array: that array made
        // the compiler pack and unpack the stages every sample.
        y = p.mode == k6dB ? y1 : p.mode == k12dB ? y2 : p.mode == k18dB ? y3 : y4;
    } else {
        const float d = 1.201f - 0.3f * p.resonance;
        const float f = std::min(Interpolate<fused>(svfF_, i, q), 2.0f - d);
        const float high = x - d * v.s0 - v.s1;
        const float band = f * high + v.s0;
        const float low = f * band + v.s1;
        v.s0 = Bounded(band);
        v.s1 = Bounded(low);
        switch (p.mode) {
            case kHighPass: y = high; break;
            case kBandPass: y = band; break;
            case kLowPass: y = low; break;
            case kPeak: y = low - high; break;
            default: y = x - d * band; break;
        }
    }
    // 12.-13. Output drive, saturation and the dry mix.
    y *= p.outputDrive;
    if (p.outputSaturation) y = SoftClip(y);
    v.out[n] = y * p.outputGain + dry * p.dryGain;
}

CModulatedFilterDSP::TVoice CModulatedFilterDSP::BeginVoice(const float* in, float* out, const float* side, long channel,
                                                             long syncOffset) const {
    const TChannel& ch = channels_[channel];
    TVoice v{ch, 0.0f, 0.0f, in, side, out, syncOffset, ch.s[0], ch.s[1], ch.s[2], ch.s[3]};
    v.phase = v.ch.phase + float(channel) * running_.stereoOffset;
    v.threshold = v.ch.stage != 0 ? running_.threshold * 0.5f : running_.threshold;
    return v;
}

void CModulatedFilterDSP::EndVoice(const TVoice& v, long channel) {
    channels_[channel] = v.ch;
    channels_[channel].phase = v.phase;
    const float states[4] = {v.s0, v.s1, v.s2, v.s3};
    std::copy(states, states + 4, channels_[channel].s);
}

template <bool fused>
[[gnu::always_inline]] inline void CModulatedFilterDSP::ProcessChannelBlockAs(const float* in, float* out,
                                                                             const float* side, long frames,
                                                                             long channel, long syncOffset,
                                                                             float syncIncrement) {
    const TParameters p = running_;
    TVoice v = BeginVoice(in, out, side, channel, syncOffset);
    const float increment = p.synced ? syncIncrement : p.increment;
    for (long n = 0; n < frames; ++n) Tick<fused>(v, p, n, increment);
    EndVoice(v, channel);
}

// The fused form with the instruction in reach, so that std::fma is not a
// library call; the file builds without contraction, so no other multiply
// and add are fused here and the lanes can follow this step bit for bit.
[[gnu::target("fma")]] void CModulatedFilterDSP::ProcessChannelBlockFma(const float* in, float* out,
                                                                        const float* side, long frames,
                                                                        long channel, long syncOffset,
                                                                        float syncIncrement) {
    ProcessChannelBlockAs<true>(in, out, side, frames, channel, syncOffset, syncIncrement);
}

void CModulatedFilterDSP::ProcessChannelBlock(const float* in, float* out, const float* side, long frames,
                                              long channel, long syncOffset, float syncIncrement) {
    if (stepForm_ == StepForm::kSeparate) {
        ProcessChannelBlockAs<false>(in, out, side, frames, channel, syncOffset, syncIncrement);
    } else if (kHasFma) {
        ProcessChannelBlockFma(in, out, side, frames, channel, syncOffset, syncIncrement);
    } else {
        ProcessChannelBlockAs<true>(in, out, side, frames, channel, syncOffset, syncIncrement);
    }
}

// Each channel's per-sample work is one long chain of dependent steps; two
// channels ticked in one loop let the processor overlap their chains. Each
// channel's arithmetic is that of ProcessChannelBlock.
template <bool fused>
[[gnu::always_inline]] inline void CModulatedFilterDSP::ProcessStereoPlainAs(const float* const in[2],
                                                                            float* const out[2],
                                                                            const float* const side[2], long frames,
                                                                            long syncOffset, float syncIncrement) {
    const TParameters p = running_;
    TVoice left = BeginVoice(in[0], out[0], side[0], 0, syncOffset);
    TVoice right = BeginVoice(in[1], out[1], side[1], 1, -1);
    const float increment = p.synced ? syncIncrement : p.increment;
    for (long n = 0; n < frames; ++n) {
        Tick<fused>(left, p, n, increment);
        Tick<fused>(right, p, n, increment);
    }
    EndVoice(left, 0);
    EndVoice(right, 1);
}

[[gnu::target("fma")]] void CModulatedFilterDSP::ProcessStereoPlainFma(const float* const in[2], float* const out[2],
                                                                       const float* const side[2], long frames,
                                                                       long syncOffset, float syncIncrement) {
    ProcessStereoPlainAs<true>(in, out, side, frames, syncOffset, syncIncrement);
}

void CModulatedFilterDSP::ProcessStereoPlain(const float* const in[2], float* const out[2], const float* const side[2],
                                             long frames, long syncOffset, float syncIncrement) {
    if (stepForm_ == StepForm::kSeparate) {
        ProcessStereoPlainAs<false>(in, out, side, frames, syncOffset, syncIncrement);
    } else if (kHasFma) {
        ProcessStereoPlainFma(in, out, side, frames, syncOffset, syncIncrement);
    } else {
        ProcessStereoPlainAs<true>(in, out, side, frames, syncOffset, syncIncrement);
    }
}
