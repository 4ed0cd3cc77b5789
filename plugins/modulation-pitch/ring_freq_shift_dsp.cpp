#include "plugins/modulation-pitch/ring_freq_shift_dsp.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>

#include "dsp/approx_tanh.h"
#include "dsp/control_interpolator.h"
#include "dsp/denormal_guard.h"
#include "dsp/envelope_modules.h"
#include "dsp/frac_delay.h"
#include "dsp/lfo.h"
#include "dsp/param_smoother.h"
#include "dsp/quad_oscillator.h"
#include "dsp/rate_converters.h"
#include "plugin-framework/sample_rate.h"
#include "plugin-framework/tempo_sync_helper.h"
#include "plugins/modulation-pitch/clean_sample.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr double kTwoPi = 6.28318530718;
constexpr float kSmoothingMs = 50.0f;
constexpr float kDelayFadeSeconds = 0.02f;
constexpr float kShortestDelay = 2.0f;
constexpr float kDelaySeconds = 5.0f;
constexpr long kConverterExponent = 7;
constexpr long kConverterMode = 1;
constexpr float kSquareWaveform = 4.0f;

// The Hilbert pair: two chains of first-order all-passes whose outputs stay
// about 90 degrees apart over the audio band.
constexpr float kChainA[6] = {0.99907434f, 0.99000555f, 0.91797066f, 0.5749781f, 0.5014757f, 0.07314893f};
constexpr float kChainB[6] = {0.9963735f, 0.97190326f, 0.7659132f, 0.59892315f, 0.23763144f, -0.41525722f};

// Both chains stage by stage in one pass, so that their two independent
// dependency chains overlap and the twelve states stay in registers.
inline void HilbertPair(float x, std::array<float, 6>& a, std::array<float, 6>& b, float& outA, float& outB) {
    float xa = x, xb = x;
#pragma GCC unroll 6
    for (long i = 0; i < 6; ++i) {
        const float ya = kChainA[i] * xa - a[i] + 1e-10f;
        const float yb = kChainB[i] * xb - b[i] + 1e-10f;
        a[i] = xa - kChainA[i] * ya;
        b[i] = xb - kChainB[i] * yb;
        xa = ya;
        xb = yb;
    }
    outA = xa;
    outB = xb;
}

// The four chains of a stereo pair (A left, B left, A right, B right) in one
// vector, one stage at a time.
using TFloat4 = float __attribute__((vector_size(16)));

struct THilbertQuad {
    TFloat4 state[6];

    void Load(const std::array<float, 6>& aL, const std::array<float, 6>& bL, const std::array<float, 6>& aR,
              const std::array<float, 6>& bR) {
        for (long i = 0; i < 6; ++i) state[i] = TFloat4{aL[i], bL[i], aR[i], bR[i]};
    }
    void Store(std::array<float, 6>& aL, std::array<float, 6>& bL, std::array<float, 6>& aR,
               std::array<float, 6>& bR) const {
        for (long i = 0; i < 6; ++i) aL[i] = state[i][0], bL[i] = state[i][1], aR[i] = state[i][2], bR[i] = state[i][3];
    }
    static constexpr TFloat4 kCoefficients[6] = {
        {kChainA[0], kChainB[0], kChainA[0], kChainB[0]}, {kChainA[1], kChainB[1], kChainA[1], kChainB[1]},
        {kChainA[2], kChainB[2], kChainA[2], kChainB[2]}, {kChainA[3], kChainB[3], kChainA[3], kChainB[3]},
        {kChainA[4], kChainB[4], kChainA[4], kChainB[4]}, {kChainA[5], kChainB[5], kChainA[5], kChainB[5]}};

    // Stage i of the four chains: x goes in and comes out, s is its state.
    static void Stage(TFloat4& x, TFloat4& s, long i) {
        const TFloat4 y = kCoefficients[i] * x - s + 1e-10f;
        s = x - kCoefficients[i] * y;
        x = y;
    }
};

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long HostBlockLimit(long maxBlock) {
    return maxBlock > 0 && maxBlock <= CRingFreqShiftDSP::kLargestHostBlock ? maxBlock
                                                                             : CRingFreqShiftDSP::kLargestHostBlock;
}

float Finite(float x) { return std::isfinite(x) ? x : 0.0f; }

// Inputs enter cleaned, so that neither the feedback nor the rate
// converters can overflow to infinity.
void CopyClean(const float* in, float* out, long n) {
    if (!in) {
        std::fill_n(out, n, 0.0f);
        return;
    }
    for (long i = 0; i < n; ++i) out[i] = CleanSample(in[i]);
}

}  // namespace

// Called once per sample and channel: the common case (no echo) stays in
// the render loop, the echo is a call.
inline float CRingFreqShiftDSP::MixDelay(long c, float in) {
    CFracDelay& line = *delay_[c];
    if (!delayOn_ && !line.InTransition()) [[likely]] {
        // No echo: the line only keeps its history current.
        line.Write(in);
        return in;
    }
    return MixEcho(line, in);
}

float CRingFreqShiftDSP::MixEcho(CFracDelay& line, float in) const {
    const float y = line.Push(in);
    return static_cast<float>(y * delayAmount_ + in * (1.0 - static_cast<double>(delayAmount_)));
}

CRingFreqShiftDSP::CRingFreqShiftDSP(float sampleRate, long inputChannels, long sidechainChannels,
                                     long outputChannels, CPlugInShell* shell, long maxBlock)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputChannels + std::max(0L, sidechainChannels),
                 outputChannels, shell, HostBlockLimit(maxBlock)),
      inputs_(inputChannels),
      sidechains_(std::clamp(sidechainChannels, 0L, 2L)),
      outputs_(outputChannels),
      hostRate_(FiniteRateOrFallback(sampleRate)),
      processRate_(hostRate_),
      hostContext_(HostBlockLimit(maxBlock)) {
    const bool accepted = outputs_ >= 1 && outputs_ <= 2 && (inputs_ == outputs_ || inputs_ == 1);
    GCheckAlloc(accepted ? this : nullptr);
    Build(HostBlockLimit(maxBlock));
    Wire();
    for (unsigned long i = 0; i < kParameterCount; ++i) slots_[i].store(0.0f);
    UpdateBandPass();
    UpdateTargets(true, true);
    lastBlockNs_.store(NowNs() - static_cast<int64_t>(kIdleSeconds * 2e9));
    Reset();
}

CRingFreqShiftDSP::~CRingFreqShiftDSP() = default;

void CRingFreqShiftDSP::Build(long hostBlock) {
    hostBlock_ = hostBlock;
    hostContext_.SetSampleRate(hostRate_);
    hostContext_.SetControlInterval(0.001f);
    const long rounded = static_cast<long>(hostRate_);
    factor_ = rounded == 44100 || rounded == 48000 ? 2 : 1;
    processRate_ = hostRate_ * static_cast<float>(factor_);
    processContext_ = std::make_unique<CProcData>(hostBlock * factor_);
    processContext_->SetSampleRate(processRate_);
    processContext_->SetControlBlock(hostContext_.GetControlBlock() * factor_);

    controlSteps_ = hostContext_.GetControlSteps(hostBlock) + 1;
    const long processBlock = hostBlock * factor_;
    const long total = 9 * hostBlock + 5 * processBlock + 9 * controlSteps_;
    storage_.reset(GCheckAlloc(new (std::nothrow) float[total]()));
    float* p = storage_.get();
    auto take = [&p](long n) { float* q = p; p += n; return q; };
    envelopeInput_ = take(hostBlock);
    for (long c = 0; c < 2; ++c) {
        cleanIn_[c] = take(hostBlock);
        cleanSide_[c] = take(hostBlock);
        hostOut_[c] = take(hostBlock);
    }
    take(2 * hostBlock);  // room for a spare channel of either kind
    for (long c = 0; c < 2; ++c) {
        work_[c] = take(processBlock);
        carrier_[c] = take(processBlock);
    }
    dryWet_ = take(processBlock);
    envelope_ = take(controlSteps_);
    lfo_ = take(controlSteps_);
    modulationSum_ = take(controlSteps_);
    dryWetSum_ = take(controlSteps_);
    increment_ = take(controlSteps_);
    for (auto& d : depth_) d = take(controlSteps_);

    CProcData* proc = processContext_.get();
    follower_ = std::make_unique<CEnvelopeFollower>(&hostContext_);
    lfoModule_ = std::make_unique<CLfo>(proc);
    oscillator_ = std::make_unique<CQuadOscillator>(proc);
    if (factor_ > 1) {
        for (long c = 0; c < 2; ++c) {
            up_[c] = std::make_unique<CUpSampler>(&hostContext_, proc, nullptr, kConverterExponent, kConverterMode);
            sideUp_[c] = std::make_unique<CUpSampler>(&hostContext_, proc, nullptr, kConverterExponent, kConverterMode);
        }
        for (long c = 0; c < 2; ++c)
            down_[c] = std::make_unique<CResampler>(proc, &hostContext_, nullptr, kConverterExponent, kConverterMode);
    }
    interpolator_ = std::make_unique<CControlInterpolator>(proc);
    if (GetShell()) {
        lfoSync_ = std::make_unique<CTempoSyncHelper>(GetShell());
        delaySync_ = std::make_unique<CTempoSyncHelper>(GetShell());
    }
    for (auto& line : delay_) line = std::make_unique<CFracDelay>(static_cast<long>(processRate_ * kDelaySeconds));
    frequencySmoother_ = std::make_unique<CParamSmoother>(proc);
    for (auto& s : depthSmoother_) s = std::make_unique<CParamSmoother>(proc);
    dryWetSmoother_ = std::make_unique<CParamSmoother>(proc);
}

void CRingFreqShiftDSP::Wire() {
    follower_->SetInput(0, envelopeInput_);
    follower_->SetOutput(0, envelope_);
    follower_->SetLimit(1.0f);
    follower_->Update();
    lfoModule_->SetOutput(0, lfo_);
    lfoModule_->Update();
    lfoModule_->SetWaveform(kSquareWaveform);
    oscillator_->SetInput(CQuadOscillator::kIncrementInput, increment_);
    oscillator_->SetOutput(CQuadOscillator::kSineOutput, carrier_[0]);
    oscillator_->SetOutput(CQuadOscillator::kSecondOutput, carrier_[1]);
    for (long c = 0; c < 2 && factor_ > 1; ++c) {
        up_[c]->Update();
        up_[c]->SetInput(0, cleanIn_[c]);
        up_[c]->SetOutput(0, work_[c]);
        sideUp_[c]->Update();
        sideUp_[c]->SetInput(0, cleanSide_[c]);
        sideUp_[c]->SetOutput(0, carrier_[c]);
        down_[c]->Update();
        down_[c]->SetInput(0, work_[c]);
        down_[c]->SetOutput(0, hostOut_[c]);
    }
    interpolator_->SetInput(0, dryWetSum_);
    interpolator_->SetOutput(0, dryWet_);
    for (auto& line : delay_) line->ResetDelay();
    frequencySmoother_->SetInput(0, modulationSum_);
    frequencySmoother_->SetOutput(0, increment_);
    for (long i = 0; i < 4; ++i) depthSmoother_[i]->SetOutput(0, depth_[i]);
    dryWetSmoother_->SetInput(0, dryWetSum_);
    dryWetSmoother_->SetOutput(0, dryWetSum_);
    frequencySmoother_->SetTime(kSmoothingMs);
    dryWetSmoother_->SetTime(kSmoothingMs);
    for (auto& s : depthSmoother_) s->SetTime(kSmoothingMs);
}

double CRingFreqShiftDSP::FrequencyCurve(float x, bool exponential) {
    const double v = std::clamp(static_cast<double>(Finite(x)), -1.0, 1.0);
    if (!exponential) return v;
    return (std::pow(10.0, 5.0 * v) - std::pow(10.0, -5.0 * v)) / (1.0e5 - 1.0e-5);
}

float CRingFreqShiftDSP::FrequencyToIncrement(float x) const {
    const double b = FrequencyCurve(x, curve_ == 1);
    return static_cast<float>(maxFrequency_ * (1.0 / processRate_) * 1024.0 * b);
}

long CRingFreqShiftDSP::GetLatencyFrames() const {
    if (factor_ == 1) return 0;
    return (up_[0]->DelaySamples() + down_[0]->DelaySamples()) / factor_;
}

long CRingFreqShiftDSP::SetParameter(unsigned long index, float value) {
    if (index >= kParameterCount) return 0;
    // What the shell reads back at once is worked out here, on its thread.
    if (index == kFrequency) callerFrequency_ = value;
    if (index == kMaxFrequency) callerMaxFrequency_ = value;
    if (index == kFrequencyCurve) callerCurve_ = static_cast<long>(Finite(value));
    if (index <= kFrequencyCurve)
        displayedHz_.store(static_cast<float>(FrequencyCurve(callerFrequency_, callerCurve_ == 1) * callerMaxFrequency_));
    if (index == kDelayTimeMs)
        delayTimeSamples_.store(std::max(kShortestDelay, Finite(value) * 0.001f * processRate_));
    slots_[index].store(value, std::memory_order_relaxed);
    pending_.fetch_or(1u << index, std::memory_order_release);
    return 0;
}

void CRingFreqShiftDSP::ApplyPending() {
    uint32_t bits = pending_.exchange(0, std::memory_order_acquire);
    while (bits) {
        const auto index = static_cast<unsigned long>(std::countr_zero(bits));
        bits &= bits - 1;
        Apply(index, slots_[index].load(std::memory_order_relaxed));
    }
}

void CRingFreqShiftDSP::Apply(unsigned long index, float value) {
    const float v = Finite(value);
    switch (index) {
        case kFrequency: frequency_ = v; UpdateTargets(true, false); break;
        case kMaxFrequency: maxFrequency_ = v; UpdateTargets(true, true); break;
        case kFrequencyCurve: curve_ = static_cast<long>(v); UpdateTargets(true, true); break;
        case kEnvToOsc: amount_[0] = v; UpdateTargets(false, true); break;
        case kLfoToOsc: amount_[1] = v; UpdateTargets(false, true); break;
        case kOperatingMode: mode_ = static_cast<long>(v); UpdateStereoPhase(); break;
        case kFeedback: feedback_ = v; break;
        case kStereoWidth: width_ = v; UpdateStereoPhase(); break;
        case kDryWet: dryWetSmoother_->SetTarget(v, false); break;
        case kEnvToDryWet: amount_[2] = v; UpdateTargets(false, true); break;
        case kLfoToDryWet: amount_[3] = v; UpdateTargets(false, true); break;
        case kEnvOn: envelopeOn_ = v > 0.0f; UpdateTargets(false, true); break;
        case kEnvSensitivity: follower_->SetInputGain(std::pow(10.0f, 0.05f * v)); break;
        case kEnvAttack: follower_->SetAttack(v); break;
        case kEnvRelease: follower_->SetRelease(v); break;
        case kLfoOn: lfoOn_ = v > 0.0f; UpdateTargets(false, true); break;
        case kLfoRateHz: lfoModule_->SetRate(v); lfoSynced_ = false; break;
        case kLfoRateBars: if (lfoSync_) lfoSync_->SetSync(v, 0.0f); lfoSynced_ = true; break;
        case kLfoRateNotes: if (lfoSync_) lfoSync_->SetSync(0.0f, v); lfoSynced_ = true; break;
        case kLfoSymmetry: lfoModule_->SetSymmetry(v); break;
        case kLfoSmooth: lfoModule_->SetShape(v / 2.0f); break;
        case kDelayAmount: delayOn_ = v > 0.0f; delayAmount_ = std::clamp(v, 0.0f, 1.0f); delayApplied_ = false; break;
        case kDelayTimeMs:
            delayTime_ = std::max(kShortestDelay, v * 0.001f * processRate_);
            delaySynced_ = false;
            delayApplied_ = false;
            break;
        case kDelayTimeBars: if (delaySync_) delaySync_->SetSync(v, 0.0f); delaySynced_ = true; delayApplied_ = false; break;
        case kDelayTimeNotes: if (delaySync_) delaySync_->SetSync(0.0f, v); delaySynced_ = true; delayApplied_ = false; break;
        case kLowCut: lowCut_ = v; UpdateBandPass(); break;
        case kHighCut: highCut_ = v; UpdateBandPass(); break;
        default: break;
    }
}

void CRingFreqShiftDSP::UpdateTargets(bool frequency, bool modulation) {
    if (frequency) frequencySmoother_->SetTarget(FrequencyToIncrement(frequency_), false);
    if (!modulation) return;
    depthSmoother_[0]->SetTarget(envelopeOn_ ? FrequencyToIncrement(amount_[0]) : 0.0f, false);
    depthSmoother_[1]->SetTarget(lfoOn_ ? FrequencyToIncrement(amount_[1]) : 0.0f, false);
    depthSmoother_[2]->SetTarget(envelopeOn_ ? amount_[2] : 0.0f, false);
    depthSmoother_[3]->SetTarget(lfoOn_ ? amount_[3] : 0.0f, false);
}

void CRingFreqShiftDSP::UpdateStereoPhase() {
    if (mode_ == kRingSine) oscillator_->SetPhaseOffset(width_);
    else if (mode_ >= kRingSidechain && mode_ <= kShiftDual) oscillator_->SetPhaseOffset(0.25f);
}

void CRingFreqShiftDSP::UpdateBandPass() {
    const double bw = std::max(10.0, std::fabs(static_cast<double>(highCut_) - lowCut_));
    const double r = 1.0 - 0.5 * bw * kTwoPi / processRate_;
    const double a2 = r * r;
    bandA2_ = static_cast<float>(a2);
    bandGain_ = static_cast<float>((1.0 - a2) * 0.5);
    const double centre = std::sqrt(std::max(0.0, static_cast<double>(lowCut_) * highCut_));
    bandA1_ = static_cast<float>(-(1.0 + a2) * std::cos(centre * kTwoPi / processRate_));
}

long CRingFreqShiftDSP::Reset() {
    for (auto& s : state_) s = TChannelState{};
    follower_->Reset();
    lfoModule_->Reset();
    oscillator_->Reset();
    for (auto& line : delay_) line->Clear();
    // The first block after a reset takes the delay time at once.
    delayApplied_ = false;
    delayJump_ = true;
    for (long c = 0; c < 2 && factor_ > 1; ++c) {
        up_[c]->Reset();
        sideUp_[c]->Reset();
        down_[c]->Reset();
    }
    interpolator_->Reset();
    frequencySmoother_->Reset();
    dryWetSmoother_->Reset();
    for (auto& s : depthSmoother_) s->Reset();
    return 0;
}

const void* CRingFreqShiftDSP::GetData(long id, long, long, bool swap) {
    if (id == kEnvelopeDisplay) {
        const double idle = static_cast<double>(NowNs() - lastBlockNs_.load(std::memory_order_relaxed)) * 1e-9;
        const float value = idle < kIdleSeconds ? envelopePeak_.load(std::memory_order_relaxed) : 0.0f;
        envelopeDisplay_ = std::bit_cast<uint32_t>(value);
        if (swap) envelopeDisplay_ = __builtin_bswap32(envelopeDisplay_);
    }
    return &envelopeDisplay_;
}

void CRingFreqShiftDSP::UpdateDelay() {
    const long fade = delayJump_ ? 0 : static_cast<long>(kDelayFadeSeconds * processRate_);
    float target = -1.0f;
    if (delayOn_ && delaySynced_) {
        long offset = -1;
        const bool changed = delaySync_ && delaySync_->Update(GetBlockPosition(), hostContext_.GetBlockLength(),
                                                              &offset, nullptr);
        if ((changed || !delayApplied_) && delaySync_)
            target = std::max(kShortestDelay, processRate_ * 0.001f * delaySync_->GetSyncedTimeMs());
        delayApplied_ = true;
    } else if (!delayApplied_) {
        target = delayOn_ ? delayTime_ : kShortestDelay;
        delayApplied_ = true;
    }
    if (target >= 0.0f && std::isfinite(target)) {
        for (auto& line : delay_) line->SetDelay(target, fade);
        delayJump_ = false;
    }
}

void CRingFreqShiftDSP::UpdateControl(long frames) {
    lastBlockNs_.store(NowNs(), std::memory_order_relaxed);
    if (lfoSynced_ && lfoSync_) {
        long offset = -1;
        if (lfoSync_->Update(GetBlockPosition(), frames, &offset, nullptr) && lfoSync_->GetSyncedTimeMs() > 0.0f)
            lfoModule_->SetRate(1000.0f / lfoSync_->GetSyncedTimeMs());
    }
    UpdateDelay();
    follower_->Process();
    envelopePeak_.store(follower_->GetPeak(), std::memory_order_relaxed);
    lfoModule_->Process();
    for (auto& s : depthSmoother_) s->Process();
    const long steps = processContext_->GetControlSteps(processContext_->GetBlockLength());
    for (long j = 0; j < steps; ++j) {
        modulationSum_[j] = envelope_[j] * depth_[0][j] + lfo_[j] * depth_[1][j];
        dryWetSum_[j] = envelope_[j] * depth_[2][j] + lfo_[j] * depth_[3][j];
    }
    frequencySmoother_->Process();
    oscillator_->Process();
    dryWetSmoother_->Process();
    for (long j = 0; j < steps; ++j) dryWetSum_[j] = std::clamp(Finite(dryWetSum_[j]), -1.0f, 1.0f);
    interpolator_->Process();
}

void CRingFreqShiftDSP::PrepareInputs(const TBufferList& list, long n) {
    const float* left = inputs_ > 0 ? list.inputs[0] : nullptr;
    const float* right = inputs_ > 1 ? list.inputs[1] : left;
    CopyClean(left, cleanIn_[0], n);
    CopyClean(right, cleanIn_[1], n);
    const float* side0 = sidechains_ > 0 ? list.inputs[inputs_] : nullptr;
    const float* side1 = sidechains_ > 1 ? list.inputs[inputs_ + 1] : nullptr;
    if (!side0) side0 = side1;
    if (!side1) side1 = side0;
    CopyClean(side0, cleanSide_[0], n);
    CopyClean(side1, cleanSide_[1], n);
    const float* source0 = sidechains_ > 0 ? cleanSide_[0] : cleanIn_[0];
    const float* source1 = sidechains_ > 0 ? cleanSide_[1] : cleanIn_[1];
    for (long i = 0; i < n; ++i) envelopeInput_[i] = source0[i] + source1[i];
}

long CRingFreqShiftDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    const long n = std::clamp(static_cast<long>(list.frameCount), 0L, hostBlock_);
    if (!list.inputs || !list.outputs || n == 0) return std::max(0L, static_cast<long>(list.frameCount));
    ApplyPending();
    PrepareInputs(list, n);
    hostContext_.BeginBlock(n, GetBlockPosition());
    processContext_->BeginBlock(n * factor_, 0);
    UpdateControl(n);
    if (mode_ < kRingSine || mode_ > kShiftDual) return n;
    // A single output needs only the left channel's work.
    const long channels = outputs_;
    const long frames = n * factor_;
    for (long c = 0; c < channels; ++c) {
        if (factor_ > 1) {
            up_[c]->Convert();
            if (mode_ == kRingSidechain) sideUp_[c]->Convert();
        } else {
            std::copy_n(cleanIn_[c], n, work_[c]);
            if (mode_ == kRingSidechain) std::copy_n(cleanSide_[c], n, carrier_[c]);
        }
    }
    if (mode_ == kRingSine || mode_ == kRingSidechain) {
        for (long c = 0; c < channels; ++c) RenderRing(c, frames);
    } else {
        RenderShift(channels, frames);
    }
    for (long c = 0; c < channels; ++c) {
        float* out = list.outputs[c];
        if (factor_ > 1) {
            down_[c]->Convert();
            if (out) std::copy_n(hostOut_[c], n, out);
        } else if (out) {
            std::copy_n(work_[c], n, out);
        }
    }
    return n;
}

void CRingFreqShiftDSP::RenderRing(long c, long frames) {
    TChannelState& st = state_[c];
    float* work = work_[c];
    const float* carrier = carrier_[c];
    float o = st.last;
    // Without feedback the clipper gives exactly 0.
    const bool clip = feedback_ != 0.0f;
    for (long k = 0; k < frames; ++k) {
        const float x = work[k], d = dryWet_[k];
        const float f = ((clip ? ApproxTanh(feedback_ * o) : 0.0f) + x) * carrier[k];
        o = MixDelay(c, f);
        work[k] = d * o + (1.0f - d) * x;
    }
    st.last = Finite(o);
}

void CRingFreqShiftDSP::RenderShift(long channels, long frames) {
    const float direction = mode_ == kShiftSingle ? 1.0f : -1.0f;
    TLane lanes[2];
    for (long c = 0; c < channels; ++c) {
        const double phi = c == 0 ? 0.0 : static_cast<double>(width_) * kPi;
        const TChannelState& st = state_[c];
        lanes[c] = {static_cast<float>(std::cos(phi)), static_cast<float>(std::sin(phi)), c == 0 ? -1.0f : -direction,
                    st.m1, st.m2, st.last, st.chainA, st.chainB, work_[c]};
    }
    // Without feedback the clipper's input is its 1e-6 offset alone, which
    // its curve passes unchanged.
    const bool clip = feedback_ != 0.0f;
    const float* sine = carrier_[0];
    const float* cosine = carrier_[1];
    if (channels == 2) {
        RenderShiftStereo(lanes, clip, frames);
        StoreLanes(lanes, channels);
        return;
    }
    for (long k = 0; k < frames; ++k) {
        const float d = dryWet_[k], S = sine[k], C = cosine[k];
        for (long c = 0; c < channels; ++c) {
            TLane& l = lanes[c];
            const float x = l.work[k];
            const float u = clip ? ApproxTanh(feedback_ * l.o + 1e-6f) : 1e-6f;
            const float w = bandGain_ * u - bandA1_ * l.m1 - bandA2_ * l.m2;
            const float s = w - l.m2 + x;
            l.m2 = l.m1;
            l.m1 = w;
            float a, b;
            HilbertPair(s, l.a, l.b, a, b);
            const float out = (l.cp * S + l.sp * C) * a + l.e * (l.cp * C - l.sp * S) * b;
            l.o = MixDelay(c, out);
            l.work[k] = d * l.o + (1.0f - d) * x;
        }
    }
    StoreLanes(lanes, channels);
}

void CRingFreqShiftDSP::StoreLanes(const TLane* lanes, long channels) {
    for (long c = 0; c < channels; ++c) {
        TChannelState& st = state_[c];
        st.chainA = lanes[c].a;
        st.chainB = lanes[c].b;
        st.m1 = Finite(lanes[c].m1);
        st.m2 = Finite(lanes[c].m2);
        st.last = Finite(lanes[c].o);
    }
}

void CRingFreqShiftDSP::RenderShiftStereo(TLane* lanes, bool clip, long frames) {
    if (clip) RenderShiftStereoWithFeedback(lanes, frames);
    else RenderShiftStereoWave(lanes, frames);
}

// With feedback each frame's input needs the frame before it whole: the
// frames go through the all-pass chains one after another.
void CRingFreqShiftDSP::RenderShiftStereoWithFeedback(TLane* lanes, long frames) {
    TLane& l = lanes[0];
    TLane& r = lanes[1];
    const float* sine = carrier_[0];
    const float* cosine = carrier_[1];
    THilbertQuad quad;
    quad.Load(l.a, l.b, r.a, r.b);
    // The lanes' running values live in locals for the block: the stores to
    // the work buffers and the delay lines are floats too, and would
    // otherwise send every one of them through memory on each sample.
    const float feedback = feedback_, gain = bandGain_, a1 = bandA1_, a2 = bandA2_;
    const float lcp = l.cp, lsp = l.sp, le = l.e, rcp = r.cp, rsp = r.sp, re = r.e;
    float lm1 = l.m1, lm2 = l.m2, lo = l.o, rm1 = r.m1, rm2 = r.m2, ro = r.o;
    float* const lwork = l.work;
    float* const rwork = r.work;
    const float* const dryWet = dryWet_;
    for (long k = 0; k < frames; ++k) {
        const float d = dryWet[k], S = sine[k], C = cosine[k];
        const float xl = lwork[k], xr = rwork[k];
        const float ul = ApproxTanh(feedback * lo + 1e-6f);
        const float ur = ApproxTanh(feedback * ro + 1e-6f);
        const float wl = gain * ul - a1 * lm1 - a2 * lm2;
        const float wr = gain * ur - a1 * rm1 - a2 * rm2;
        TFloat4 x = {wl - lm2 + xl, wl - lm2 + xl, wr - rm2 + xr, wr - rm2 + xr};
#pragma GCC unroll 6
        for (long i = 0; i < 6; ++i) THilbertQuad::Stage(x, quad.state[i], i);
        lm2 = lm1, lm1 = wl;
        rm2 = rm1, rm1 = wr;
        const float outL = (lcp * S + lsp * C) * x[0] + le * (lcp * C - lsp * S) * x[1];
        const float outR = (rcp * S + rsp * C) * x[2] + re * (rcp * C - rsp * S) * x[3];
        lo = MixDelay(0, outL);
        ro = MixDelay(1, outR);
        lwork[k] = d * lo + (1.0f - d) * xl;
        rwork[k] = d * ro + (1.0f - d) * xr;
    }
    l.m1 = lm1, l.m2 = lm2, l.o = lo;
    r.m1 = rm1, r.m2 = rm2, r.o = ro;
    quad.Store(l.a, l.b, r.a, r.b);
}

// Without feedback the clipper's input is its 1e-6 offset alone, which its
// curve passes unchanged, and no frame's input waits for the frame before
// it to come out: the frames go through the six all-pass stages as a wave,
// stage i taking the frame i steps behind the newest. One frame at a time,
// each frame's six dependent stages make a chain the next frame waits
// behind; in the wave, the stages of six frames run side by side. Every
// frame meets the same operations in the same order as one at a time.
void CRingFreqShiftDSP::RenderShiftStereoWave(TLane* lanes, long frames) {
    constexpr long kStages = 6;
    TLane& l = lanes[0];
    TLane& r = lanes[1];
    const float* sine = carrier_[0];
    const float* cosine = carrier_[1];
    THilbertQuad quad;
    quad.Load(l.a, l.b, r.a, r.b);
    const float gain = bandGain_, a1 = bandA1_, a2 = bandA2_;
    const float lcp = l.cp, lsp = l.sp, le = l.e, rcp = r.cp, rsp = r.sp, re = r.e;
    float lm1 = l.m1, lm2 = l.m2, lo = l.o, rm1 = r.m1, rm2 = r.m2, ro = r.o;
    float* const lwork = l.work;
    float* const rwork = r.work;
    const float* const dryWet = dryWet_;
    // in[i]: what enters stage i at this step; in[kStages]: what left the last.
    TFloat4 in[kStages + 1] = {};
    const auto enter = [&](long f) {
        const float xl = lwork[f], xr = rwork[f];
        const float wl = gain * 1e-6f - a1 * lm1 - a2 * lm2;
        const float wr = gain * 1e-6f - a1 * rm1 - a2 * rm2;
        in[0] = TFloat4{wl - lm2 + xl, wl - lm2 + xl, wr - rm2 + xr, wr - rm2 + xr};
        lm2 = lm1, lm1 = wl;
        rm2 = rm1, rm1 = wr;
    };
    const auto leave = [&](long f, const TFloat4& ab) {
        const float d = dryWet[f], S = sine[f], C = cosine[f];
        const float xl = lwork[f], xr = rwork[f];
        const float outL = (lcp * S + lsp * C) * ab[0] + le * (lcp * C - lsp * S) * ab[1];
        const float outR = (rcp * S + rsp * C) * ab[2] + re * (rcp * C - rsp * S) * ab[3];
        lo = MixDelay(0, outL);
        ro = MixDelay(1, outR);
        lwork[f] = d * lo + (1.0f - d) * xl;
        rwork[f] = d * ro + (1.0f - d) * xr;
    };
    // From the last stage to the first, so that each hands its frame on
    // after the stage after it has taken the one before.
    const auto stages = [&](long first, long last) {
        for (long i = last; i >= first; --i) {
            TFloat4 x = in[i];
            THilbertQuad::Stage(x, quad.state[i], i);
            in[i + 1] = x;
        }
    };
    long k = 0;
    // The wave fills: at step k the stages up to k hold frames.
    for (; k < frames && k < kStages - 1; ++k) {
        enter(k);
        stages(0, k);
    }
    for (; k < frames; ++k) {
        enter(k);
        stages(0, kStages - 1);
        leave(k - (kStages - 1), in[kStages]);
    }
    // And drains: the frames still inside leave, the newest last.
    for (long step = k; step < frames + kStages - 1; ++step) {
        stages(std::max(0L, step - frames + 1), std::min(step, kStages - 1));
        if (step >= kStages - 1) leave(step - (kStages - 1), in[kStages]);
    }
    l.m1 = lm1, l.m2 = lm2, l.o = lo;
    r.m1 = rm1, r.m2 = rm2, r.o = ro;
    quad.Store(l.a, l.b, r.a, r.b);
}
