#include "dsp/adsr_reverb_dsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "toolkit/foundation/exceptions.h"
#include "dsp/parameter_guards.h"

namespace {

constexpr float kAntiDenormal = 1e-10f;
constexpr double kPi = 3.14159265359;
constexpr float kAllPassGain = 0.7f;
constexpr float kAllPassSeconds[2][4] = {{0.001f, 0.00585f, 0.0197f, 0.0093f}, {0.00101f, 0.00595f, 0.01901f, 0.00925f}};
// Filter designs stay below the Nyquist frequency at every supported rate.
constexpr float kHighestDesign = 0.49f;

float Cotangent(float hz, float rate) {
    const float theta = static_cast<float>(kPi * std::min(hz, kHighestDesign * rate) / rate);
    return static_cast<float>(std::cos(static_cast<double>(theta)) / std::sin(static_cast<double>(theta)));
}

// One segment of the envelope in comb periods: at least one.
double Periods(double ms, double rate, double period) {
    return std::max(1.0, std::trunc(ms * 0.001 * rate / period));
}

}  // namespace

CAdsrReverbDSP::CAdsrReverbDSP(float sampleRate, long inputs, long outputs)
    : CDSPObject(CDSPObject::RateWord(sampleRate), inputs, outputs, nullptr, 0), rate_(sampleRate), outputs_(outputs) {
    if (inputs > outputs || outputs > 2 || outputs < 1 || !(sampleRate > 0.0f)) throw GSysMemoryException();
    inputLength_ = PowerOfTwoAtLeast(static_cast<long>(5.0f * sampleRate));
    allPassLength_ = PowerOfTwoAtLeast(static_cast<long>(0.05f * sampleRate));
    reverbFloats_ = static_cast<size_t>(2 * kLines * kCombLineLength) + 4u * static_cast<size_t>(allPassLength_);
    channelFloats_ = static_cast<size_t>(inputLength_) + reverbFloats_;
    states_.reset(GCheckAlloc(new (std::nothrow) ChannelState[outputs]()));
    memory_.reset(GCheckAlloc(new (std::nothrow) float[channelFloats_ * static_cast<size_t>(outputs)]()));
    std::fill(std::begin(cachedEnvelope_), std::end(cachedEnvelope_), std::numeric_limits<float>::quiet_NaN());
    std::fill(std::begin(cachedFilters_), std::end(cachedFilters_), std::numeric_limits<float>::quiet_NaN());
}

CAdsrReverbDSP::~CAdsrReverbDSP() = default;

uint16_t CAdsrReverbDSP::SetParameters(const Parameters& in) {
    bool clamped = false;
    Parameters p = in;
    p.dry = ClampInto(p.dry, 0.0f, 100.0f, clamped);
    p.wet = ClampInto(p.wet, 0.0f, 400.0f, clamped);
    p.dryDelayMs = ClampInto(p.dryDelayMs, 0.0f, 5000.0f, clamped);
    for (float* ms : {&p.preDelayMs, &p.attackMs, &p.decayMs, &p.holdMs, &p.releaseMs})
        *ms = ClampInto(*ms, 0.0f, 1000.0f, clamped);
    p.sustain = ClampInto(p.sustain, 0.0f, 100.0f, clamped);
    p.density = ClampInto(p.density, 0.0f, 100.0f, clamped);
    p.lowLevelDb = ClampInto(p.lowLevelDb, -100.0f, 12.0f, clamped);
    p.crossoverHz = ClampInto(p.crossoverHz, 20.0f, 10000.0f, clamped);
    p.highCutHz = ClampInto(p.highCutHz, 1000.0f, 6000.0f, clamped);
    p.spread = ClampInto(p.spread, 0.0f, 200.0f, clamped);
    p.sampleRate = ClampInto(p.sampleRate, 11000.0f, 200000.0f, clamped);
    // The lines were sized for the construction rate; the delays must fit them.
    p.sampleRate = rate_;

    dryGain_ = p.dry * 0.01f;
    dryDelay_ = std::min(DryDelaySamples(p.dryDelayMs, rate_), inputLength_ - 1);
    activeLines_ = static_cast<int>(p.density * 0.01f * 6.0f + 1.0f);
    wetGain_ = p.wet * 0.01f / std::sqrt(static_cast<float>(activeLines_));

    const float envelope[8] = {p.preDelayMs, p.attackMs, p.decayMs, p.sustain, p.holdMs, p.releaseMs, p.density, p.spread};
    if (!std::equal(std::begin(envelope), std::end(envelope), std::begin(cachedEnvelope_))) {
        std::copy(std::begin(envelope), std::end(envelope), std::begin(cachedEnvelope_));
        SolveEnvelope(p);
        // The lines hold sound made with the old taps: clear them before the
        // reverb plays again. Silent lines need no clear.
        if (reverbDirty_) {
            floatsToClear_.store(0, std::memory_order_relaxed);
            clearPending_.store(true, std::memory_order_release);
        }
    }
    const float filters[3] = {p.crossoverHz, p.highCutHz, p.lowLevelDb};
    if (!std::equal(std::begin(filters), std::end(filters), std::begin(cachedFilters_))) {
        std::copy(std::begin(filters), std::end(filters), std::begin(cachedFilters_));
        DesignFilters(p);
    }
    const float longest = std::max(p.dryDelayMs, p.preDelayMs + p.attackMs + p.decayMs + p.holdMs + p.releaseMs);
    tailLength_ = static_cast<int32_t>(2.0f * longest * 0.001f * rate_);
    return clamped ? kClamped : 0;
}

void CAdsrReverbDSP::SolveEnvelope(const Parameters& p) {
    const double rate = rate_;
    const double r = kCombFeedback;
    const double sustain = p.sustain * 0.01;
    const int32_t J = static_cast<int32_t>(p.preDelayMs * 0.001 * rate) + 1;
    for (int i = 0; i < kLines; ++i) {
        const double K = kCombPeriods[i];
        const double E1 = Periods(p.attackMs, rate, K);
        const double E2 = E1 + Periods(p.decayMs, rate, K);
        const double E3 = E2 + Periods(p.holdMs, rate, K);
        const double E4 = E3 + Periods(p.releaseMs, rate, K);
        const double corners[kTaps] = {0.0, E1 + 1, E2 + 1, E3 + 1, E4 + 1};
        for (int m = 0; m < kTaps; ++m)
            tapDelay_[i][m] = std::min(static_cast<int32_t>(K * corners[m]) + J, inputLength_ - 1);

        const double w0 = 1.0 / ((E1 + 1) * std::pow(r, E1));
        const double w1 = (sustain - (E2 + 1) * w0 * std::pow(r, E2)) / ((E2 - E1) * std::pow(r, E2 - E1 - 1));
        const double w2 = (sustain - (E3 + 1) * w0 * std::pow(r, E3) - (E3 - E1) * w1 * std::pow(r, E3 - E1 - 1)) /
                          ((E3 - E2) * std::pow(r, E3 - E2 - 1));
        const double w3 = (0.0 - (E4 + 1) * w0 * std::pow(r, E4) - (E4 - E1) * w1 * std::pow(r, E4 - E1 - 1) -
                           (E4 - E2) * w2 * std::pow(r, E4 - E2 - 1)) /
                          ((E4 - E3) * std::pow(r, E4 - E3 - 1));
        const double w4 = -((E4 + 2) * w0 * std::pow(r, E4 + 1) + (E4 - E1 + 1) * w1 * std::pow(r, E4 - E1) +
                            (E4 - E2 + 1) * w2 * std::pow(r, E4 - E2) + (E4 - E3 + 1) * w3 * std::pow(r, E4 - E3));
        const double weights[kTaps] = {w0, w1, w2, w3, w4};
        for (int m = 0; m < kTaps; ++m) tapWeight_[i][m] = static_cast<float>(weights[m]);
    }
    const double follow = p.sustain == 0.0f ? p.decayMs : p.releaseMs;
    const double F = (p.spread / 200.0 + 0.5) * (100.0 + follow) * 0.001;
    for (int c = 0; c < 2; ++c)
        for (int j = 0; j < 4; ++j)
            allPassDelay_[c][j] = std::clamp(static_cast<int32_t>(F * kAllPassSeconds[c][j] * rate), 1, allPassLength_ - 1);
}

void CAdsrReverbDSP::DesignFilters(const Parameters& p) {
    const float N = Cotangent(p.crossoverHz, rate_);
    const float O = 1.2872f * N;
    const float P = 0.4142f * N * N;
    lowPassB0_ = 1.0f / (1.0f + O + P);
    lowPassA1_ = 2.0f * (1.0f - P) * lowPassB0_;
    lowPassA2_ = (P + 1.0f - O) * lowPassB0_;
    const float g = 1.0f / (O + 0.4142f + N * N);
    highPassB0_ = N * N * g;
    highPassA1_ = 2.0f * (0.4142f - N * N) * g;
    highPassA2_ = (N * N + 0.4142f - O) * g;
    const float U = Cotangent(p.highCutHz, rate_);
    const float V = 0.4142f * U * U;
    highCutB0_ = 1.0f / (1.0f + 1.2872f * U + V);
    highCutA1_ = 2.0f * (1.0f - V) * highCutB0_;
    highCutA2_ = (V + 1.0f - 1.2872f * U) * highCutB0_;
    lowBandGain_ = std::pow(10.0f, p.lowLevelDb / 20.0f);
}

uint16_t CAdsrReverbDSP::Reset() {
    for (long c = 0; c < outputs_; ++c) states_[c] = ChannelState{};
    std::memset(memory_.get(), 0, sizeof(float) * channelFloats_ * static_cast<size_t>(outputs_));
    floatsToClear_.store(0, std::memory_order_relaxed);
    clearPending_.store(false, std::memory_order_release);
    reverbDirty_ = false;
    return 0;
}

// Clears the next part of the whole line memory, every channel's input
// line included: the new taps must not read input from before the change.
void CAdsrReverbDSP::ClearNextChunk() {
    const int64_t total = static_cast<int64_t>(channelFloats_) * outputs_;
    int64_t remaining = floatsToClear_.load(std::memory_order_relaxed);
    if (remaining <= 0) remaining = total;
    const int64_t count = std::min<int64_t>(kClearChunk, remaining);
    std::memset(memory_.get() + (total - remaining), 0, sizeof(float) * static_cast<size_t>(count));
    remaining -= count;
    floatsToClear_.store(remaining, std::memory_order_relaxed);
    if (remaining == 0) {
        for (long c = 0; c < outputs_; ++c) states_[c] = ChannelState{};
        reverbDirty_ = false;
        clearPending_.store(false, std::memory_order_release);
    }
}

// While the memory is being cleared the plug-in is silent, dry signal and
// all: the dry path reads the input line that is being cleared.
long CAdsrReverbDSP::ProcessList(TBufferList& list) {
    if (clearPending_.load(std::memory_order_acquire)) {
        ClearNextChunk();
        if (list.outputs)
            for (long c = 0; c < GetOutputChannels(); ++c)
                if (list.outputs[c]) std::fill_n(list.outputs[c], list.frameCount, 0.0f);
        return list.frameCount;
    }
    if (GetInputChannels() == GetOutputChannels()) {
        ProcessChannels(list);
    } else if (GetInputChannels() == 1) {
        ProcessChannelsShared(list);
    }
    return list.frameCount;
}

long CAdsrReverbDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel < 0 || channel >= outputs_ || out == nullptr) return 0;
    ChannelState s = states_[channel];
    float* input = InputLine(channel);
    const uint32_t inputMask = static_cast<uint32_t>(inputLength_ - 1);
    const uint32_t dryDelay = static_cast<uint32_t>(dryDelay_);
    reverbDirty_ = true;
    constexpr uint32_t combMask = kCombLineLength - 1;
    const uint32_t allPassMask = static_cast<uint32_t>(allPassLength_ - 1);
    float* reverb = ReverbMemory(channel);
    float* allPassLines = reverb + 2 * kLines * kCombLineLength;
    const int32_t* allPassDelay = allPassDelay_[channel];
    const float r = kCombFeedback;
    for (long i = 0; i < frames; ++i) {
        const uint32_t t = s.t;
        input[t & inputMask] = (in ? FiniteOrSilence(in[i]) : 0.0f) + kAntiDenormal;
        float sum = 0.0f;
        for (int line = 0; line < activeLines_; ++line) {
            float total = 0.0f;
            for (int m = 0; m < kTaps; ++m)
                total += tapWeight_[line][m] * input[(t - static_cast<uint32_t>(tapDelay_[line][m])) & inputMask];
            float* A = reverb + 2 * line * kCombLineLength;
            float* B = A + kCombLineLength;
            const uint32_t ahead = t + static_cast<uint32_t>(kCombPeriods[line]);
            const float u = r * A[t & combMask] + total;
            A[ahead & combMask] = u;
            const float v = B[t & combMask];
            B[ahead & combMask] = u + r * v;
            sum += v;
        }
        const float sc = highCutB0_ * sum - highCutA1_ * s.highCut[0] - highCutA2_ * s.highCut[1];
        const float h = sc + 2.0f * s.highCut[0] + s.highCut[1];
        const float q = lowPassB0_ * h - lowPassA1_ * s.lowPass[0] - lowPassA2_ * s.lowPass[1];
        const float lo = (q + 2.0f * s.lowPass[0] + s.lowPass[1]) * lowBandGain_;
        const float p = highPassB0_ * h - highPassA1_ * s.highPass[0] - highPassA2_ * s.highPass[1];
        const float hi = p - 2.0f * s.highPass[0] + s.highPass[1];
        float z = lo - hi;
        for (int j = 3; j >= 0; --j) {
            float* AP = allPassLines + j * allPassLength_;
            const float v = kAllPassGain * z - AP[t & allPassMask];
            AP[(t + static_cast<uint32_t>(allPassDelay[j])) & allPassMask] = z - kAllPassGain * v;
            z = v;
        }
        out[i] = wetGain_ * z + dryGain_ * input[(t - dryDelay) & inputMask];
        s.highCut[1] = s.highCut[0];
        s.highCut[0] = sc;
        s.lowPass[1] = s.lowPass[0];
        s.lowPass[0] = q;
        s.highPass[1] = s.highPass[0];
        s.highPass[0] = p;
        ++s.t;
    }
    states_[channel] = s;
    return frames;
}
