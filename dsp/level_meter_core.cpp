#include "dsp/level_meter_core.h"

#include <cmath>
#include <cstring>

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

void CLevelMeterCore::Process() {
    if (!IsEnabled()) return;
    if (peakResetPending_.exchange(false, std::memory_order_acq_rel)) peak_.store(0.0f, std::memory_order_relaxed);
    // After the peak step, so that a pending peak reset zeroes the hold too.
    if (holdResetPending_.exchange(false, std::memory_order_acq_rel))
        hold_.store(peak_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    if (SkipBlock()) return;
    const long frames = context_->GetBlockLength();
    const float largest = LargestAbsolute(frames);
    RaiseTo(peak_, largest);
    RaiseTo(hold_, largest);
    RaiseTo(maximum_, largest);
    if (rmsEnabled_.load(std::memory_order_relaxed)) IntegrateMeanSquares(frames);
}

float CLevelMeterCore::LargestAbsolute(long frames) const {
    // Non-negative floats order like their bit patterns; NaNs, whose
    // patterns lie above infinity's, are left out so they never stick.
    uint32_t largest = 0;
    for (long slot = 0; slot < connected_; ++slot) {
        if (!IsMeasured(slot)) continue;
        const float* samples = inputs_[slot];
        for (long i = 0; i < frames; ++i) {
            const uint32_t bits = AbsoluteBits(samples[i]);
            if (bits > largest && bits <= kInfinityBits) largest = bits;
        }
    }
    return FromBits(largest);
}

void CLevelMeterCore::IntegrateMeanSquares(long frames) {
    const float attack = attack_.load(std::memory_order_relaxed);
    const float release = release_.load(std::memory_order_relaxed);
    for (long slot = 0; slot < connected_; ++slot) {
        if (!IsMeasured(slot)) {
            meanSquares_[slot].store(0.0f, std::memory_order_relaxed);
            continue;
        }
        const float* samples = inputs_[slot];
        float h = meanSquares_[slot].load(std::memory_order_relaxed) * kMeanSquareScale;
        for (long i = 0; i < frames; ++i) {
            const float x = samples[i];
            float l = x * (x * kMeanSquareScale);
            if (!(l <= kLargestScaledSquare)) l = std::isnan(l) ? h : kLargestScaledSquare;
            const float coefficient = attack == release ? attack : (l >= h ? attack : release);
            h = h + (l - h) * coefficient + kDenormalGuard;
        }
        meanSquares_[slot].store(h * kMeanSquareUnscale, std::memory_order_relaxed);
    }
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
