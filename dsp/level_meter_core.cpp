#include "dsp/level_meter_core.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "dsp/fast_log.h"
#include "dsp/time_constant.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// 20 log10(2): dB per doubling.
constexpr float kDbPerOctave = 6.0206003f;
// The mean squares are integrated scaled up so that quiet passages stay out
// of the denormal range; the constant added per sample does the same.
constexpr float kMeanSquareScale = 1e7f;
constexpr float kMeanSquareUnscale = 1e-7f;
constexpr float kDenormalGuard = 1e-10f;
// A scaled square beyond this (a sample above about 3e11) is taken at this
// value, so an infinite sample cannot turn the integrator into NaN.
constexpr float kLargestScaledSquare = 1e30f;
// Bit patterns above that of +infinity are NaNs.
constexpr uint32_t kInfinityBits = 0x7F800000u;

uint32_t AbsoluteBits(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits & 0x7FFFFFFFu;
}

float FromBits(uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// A step of the scaled mean-square follower before the denormal guard is
// added: h + (l - h) x coefficient.
template <bool kSymmetric>
inline float MeanSquareBeforeGuard(float h, float x, float attack, float release) {
    float l = x * (x * kMeanSquareScale);
    if (!(l <= kLargestScaledSquare)) l = std::isnan(l) ? h : kLargestScaledSquare;
    const float coefficient = kSymmetric ? attack : (l >= h ? attack : release);
    return h + (l - h) * coefficient;
}

// From here up, half a unit in the last place is above the guard, so adding
// the guard gives the value itself.
constexpr float kGuardRoundsAway = 0x1p-8f;

// Runs kChains followers (h, x per chain) over a block. Each step waits on
// the one before, so the loop runs the chains side by side, and while every
// follower is at or above kGuardRoundsAway it leaves out the guard's add,
// which there changes no bit, to shorten the chain by one operation.
template <bool kSymmetric, int kChains>
void FollowMeanSquares(float (&h)[kChains], const float* const (&x)[kChains], long frames, float attack,
                       float release) {
    long i = 0;
    while (i < frames) {
        for (; i < frames; ++i) {
            float next[kChains];
            bool guardRoundsAway = true;
            for (int c = 0; c < kChains; ++c) {
                next[c] = MeanSquareBeforeGuard<kSymmetric>(h[c], x[c][i], attack, release);
                guardRoundsAway = guardRoundsAway && next[c] >= kGuardRoundsAway;
            }
            if (!guardRoundsAway) break;
            for (int c = 0; c < kChains; ++c) h[c] = next[c];
        }
        for (; i < frames; ++i) {
            bool guardRoundsAway = true;
            for (int c = 0; c < kChains; ++c) {
                const float before = MeanSquareBeforeGuard<kSymmetric>(h[c], x[c][i], attack, release);
                h[c] = before + kDenormalGuard;
                guardRoundsAway = guardRoundsAway && before >= kGuardRoundsAway;
            }
            if (guardRoundsAway) {
                ++i;
                break;
            }
        }
    }
}

// Runs body with std::true_type when attack and release are equal, so that
// the loop need not choose a coefficient per sample.
template <typename Body>
void WithSymmetry(float attack, float release, Body body) {
    if (attack == release) body(std::true_type{});
    else body(std::false_type{});
}

template <typename T>
void RaiseTo(std::atomic<T>& value, T candidate) {
    if (candidate > value.load(std::memory_order_relaxed)) value.store(candidate, std::memory_order_relaxed);
}

}  // namespace

CLevelMeterCore::CLevelMeterCore(CProcData* context, long inputCount)
    : CDSPModule(context), inputCount_(inputCount), connected_(inputCount) {
    if (inputCount <= 0) GCheckAlloc<float>(nullptr);
    inputs_.reset(GCheckAlloc(new (std::nothrow) float*[inputCount]));
    meanSquares_.reset(GCheckAlloc(new (std::nothrow) std::atomic<float>[inputCount]));
    for (long i = 0; i < inputCount; ++i) {
        inputs_[i] = ZeroBuffer();
        meanSquares_[i].store(0.0f, std::memory_order_relaxed);
    }
    SetIntegration(kSlow, 0.0f, 0.0f);
    RecomputeConnected();
}

CLevelMeterCore::~CLevelMeterCore() = default;

float* CLevelMeterCore::SetInput(long slot, float* samples) {
    if (slot < 0 || slot >= inputCount_) return nullptr;
    inputs_[slot] = samples ? samples : ZeroBuffer();
    RecomputeConnected();
    return inputs_[slot];
}

void CLevelMeterCore::RecomputeConnected() {
    long connected = 0;
    for (long i = 0; i < inputCount_; ++i)
        if (inputs_[i] != ZeroBuffer()) connected = i + 1;
    connected_ = connected;
}

void CLevelMeterCore::SetConnectedCount(long n) {
    if (n >= 0 && n <= inputCount_) connected_ = n;
}

bool CLevelMeterCore::IsMeasured(long slot) const {
    return inputs_[slot] != nullptr && inputs_[slot] != ZeroBuffer();
}

void CLevelMeterCore::SetIntegration(long type, float attackMs, float releaseMs) {
    struct Times {
        float attackMs, releaseMs;
    };
    Times times;
    switch (type) {
        case kCustom: times = {attackMs, releaseMs}; break;
        case kSlow: times = {1000.0f, 1000.0f}; break;
        case kFast: times = {125.0f, 125.0f}; break;
        case kImpulse: times = {35.0f, 1500.0f}; break;
        default: return;
    }
    const float rate = context_->GetSampleRate();
    attack_.store(TimeConstant(times.attackMs, rate), std::memory_order_relaxed);
    release_.store(TimeConstant(times.releaseMs, rate), std::memory_order_relaxed);
}

void CLevelMeterCore::Reset() {
    ResetLevels();
    maximum_.store(0.0f, std::memory_order_relaxed);
    hold_.store(0.0f, std::memory_order_relaxed);
}

void CLevelMeterCore::ResetLevels() {
    rmsEnabled_.store(false, std::memory_order_relaxed);
    for (long i = 0; i < inputCount_; ++i) meanSquares_[i].store(0.0f, std::memory_order_relaxed);
    peak_.store(0.0f, std::memory_order_relaxed);
}

void CLevelMeterCore::ClearMaximum() { maximum_.store(0.0f, std::memory_order_relaxed); }

bool CLevelMeterCore::BeginMeasuredBlock() {
    if (!IsEnabled()) return false;
    if (peakResetPending_.exchange(false, std::memory_order_acq_rel)) peak_.store(0.0f, std::memory_order_relaxed);
    // After the peak step, so that a pending peak reset zeroes the hold too.
    if (holdResetPending_.exchange(false, std::memory_order_acq_rel))
        hold_.store(peak_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return !SkipBlock();
}

void CLevelMeterCore::MeasurePeaks(long frames) {
    const float largest = LargestAbsolute(frames);
    RaiseTo(peak_, largest);
    RaiseTo(hold_, largest);
    RaiseTo(maximum_, largest);
}

void CLevelMeterCore::Process() {
    if (!BeginMeasuredBlock()) return;
    const long frames = context_->GetBlockLength();
    MeasurePeaks(frames);
    if (rmsEnabled_.load(std::memory_order_relaxed)) IntegrateMeanSquares(frames);
}

void CLevelMeterCore::ProcessPair(CLevelMeterCore& first, CLevelMeterCore& second) {
    if (first.context_ != second.context_) {
        first.Process();
        second.Process();
        return;
    }
    const long frames = first.context_->GetBlockLength();
    bool rms[2] = {false, false};
    CLevelMeterCore* meters[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        if (!meters[i]->BeginMeasuredBlock()) continue;
        meters[i]->MeasurePeaks(frames);
        rms[i] = meters[i]->rmsEnabled_.load(std::memory_order_relaxed);
    }
    if (rms[0] && rms[1] && first.IntegratesLike(second)) {
        IntegratePair(first, second, frames);
        return;
    }
    for (int i = 0; i < 2; ++i)
        if (rms[i]) meters[i]->IntegrateMeanSquares(frames);
}

float CLevelMeterCore::LargestAbsolute(long frames) const {
    // Non-negative floats order like their bit patterns; NaNs, whose
    // patterns lie above infinity's, are left out so they never stick.
    // Without the sign bit the patterns fit a signed word, and the loop
    // has no branch, so the compiler can run it on vectors.
    int32_t largest = 0;
    for (long slot = 0; slot < connected_; ++slot) {
        if (!IsMeasured(slot)) continue;
        const float* samples = inputs_[slot];
        for (long i = 0; i < frames; ++i) {
            const int32_t bits = static_cast<int32_t>(AbsoluteBits(samples[i]));
            const int32_t candidate = bits <= static_cast<int32_t>(kInfinityBits) ? bits : 0;
            largest = candidate > largest ? candidate : largest;
        }
    }
    return FromBits(static_cast<uint32_t>(largest));
}

void CLevelMeterCore::IntegrateMeanSquares(long frames) {
    const float attack = attack_.load(std::memory_order_relaxed);
    const float release = release_.load(std::memory_order_relaxed);
    for (long slot = 0; slot < connected_; ++slot) {
        if (!IsMeasured(slot)) {
            meanSquares_[slot].store(0.0f, std::memory_order_relaxed);
            continue;
        }
        const float* const samples[1] = {inputs_[slot]};
        float h[1] = {meanSquares_[slot].load(std::memory_order_relaxed) * kMeanSquareScale};
        WithSymmetry(attack, release, [&](auto symmetric) {
            FollowMeanSquares<decltype(symmetric)::value>(h, samples, frames, attack, release);
        });
        meanSquares_[slot].store(h[0] * kMeanSquareUnscale, std::memory_order_relaxed);
    }
}

bool CLevelMeterCore::IntegratesLike(const CLevelMeterCore& other) const {
    return connected_ == 1 && other.connected_ == 1 && IsMeasured(0) && other.IsMeasured(0) &&
           attack_.load(std::memory_order_relaxed) == other.attack_.load(std::memory_order_relaxed) &&
           release_.load(std::memory_order_relaxed) == other.release_.load(std::memory_order_relaxed);
}

void CLevelMeterCore::IntegratePair(CLevelMeterCore& first, CLevelMeterCore& second, long frames) {
    const float attack = first.attack_.load(std::memory_order_relaxed);
    const float release = first.release_.load(std::memory_order_relaxed);
    const float* const samples[2] = {first.inputs_[0], second.inputs_[0]};
    float h[2] = {first.meanSquares_[0].load(std::memory_order_relaxed) * kMeanSquareScale,
                  second.meanSquares_[0].load(std::memory_order_relaxed) * kMeanSquareScale};
    WithSymmetry(attack, release, [&](auto symmetric) {
        FollowMeanSquares<decltype(symmetric)::value>(h, samples, frames, attack, release);
    });
    first.meanSquares_[0].store(h[0] * kMeanSquareUnscale, std::memory_order_relaxed);
    second.meanSquares_[0].store(h[1] * kMeanSquareUnscale, std::memory_order_relaxed);
}

float CLevelMeterCore::FastAmplitudeDb(float linear) {
    return linear > 0.0f ? FastLog2Bits(linear) * kDbPerOctave : kSilenceDb;
}

float CLevelMeterCore::GetMaximumHeadroom() const {
    const float maximum = maximum_.load(std::memory_order_relaxed);
    if (!(maximum > 0.0f)) return kInfiniteHeadroomDb;
    return static_cast<float>(std::log2(static_cast<double>(maximum)) * -6.0206003);
}

float CLevelMeterCore::GetLevel() {
    rmsEnabled_.store(true, std::memory_order_relaxed);
    float largest = 0.0f;
    for (long i = 0; i < inputCount_; ++i) {
        const float meanSquare = meanSquares_[i].load(std::memory_order_relaxed);
        if (meanSquare > largest) largest = meanSquare;
    }
    return largest > 0.0f ? FastLog2Bits(largest) * kDbPerOctave * 0.5f : kSilenceDb;
}

float CLevelMeterCore::PeekPeak() const {
    if (peakResetPending_.load(std::memory_order_acquire)) return kSilenceDb;
    return FastAmplitudeDb(peak_.load(std::memory_order_relaxed));
}

float CLevelMeterCore::GetPeak() {
    const float db = PeekPeak();
    peakResetPending_.store(true, std::memory_order_release);
    return db;
}

float CLevelMeterCore::HoldSource() const {
    // A hold restart already asked for starts from the current peak.
    if (!holdResetPending_.load(std::memory_order_acquire)) return hold_.load(std::memory_order_relaxed);
    if (peakResetPending_.load(std::memory_order_acquire)) return 0.0f;
    return peak_.load(std::memory_order_relaxed);
}

float CLevelMeterCore::PeekHold() const { return FastAmplitudeDb(HoldSource()); }

float CLevelMeterCore::GetHold() {
    const float db = PeekHold();
    ResetHold();
    return db;
}

void CLevelMeterCore::ResetHold() { holdResetPending_.store(true, std::memory_order_release); }
