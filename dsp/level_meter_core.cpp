#include "dsp/level_meter_core.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "dsp/fast_log.h"
#include "dsp/float_vectors.h"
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

// Up to four followers run in the lanes of one vector: each step waits on
// the one before, so the lanes share the wait. Every lane takes the plain
// follower's operations in its order, so every bit of a reading stays.
using float_vectors::TFloat4;
using TMask4 = int32_t __attribute__((vector_size(16)));
constexpr int kLanes = 4;

inline TFloat4 Splat(float x) { return TFloat4{x, x, x, x}; }

inline bool AllLanes(TMask4 m) {
#if defined(__SSE2__)
    return _mm_movemask_ps(reinterpret_cast<__m128>(m)) == 0xF;
#else
    return m[0] && m[1] && m[2] && m[3];
#endif
}

// What a step needs of its sample, none of which waits on the follower:
// the scaled square, taken at kLargestScaledSquare beyond it, and the
// coefficients, zero in a lane whose square is a NaN. A zero coefficient
// gives h + (l - h) x 0 = h, the plain step's answer with l taken as h.
struct TLaneSample {
    TFloat4 square, attack, release;
};

inline TLaneSample PrepareLanes(TFloat4 x, TFloat4 attack, TFloat4 release) {
    const TFloat4 l = x * (x * kMeanSquareScale);
    const TMask4 isNumber = l == l;
    const TFloat4 none = Splat(0.0f);
    return {l <= kLargestScaledSquare ? l : Splat(kLargestScaledSquare), isNumber ? attack : none,
            isNumber ? release : none};
}

// A step of the scaled mean-square follower before the denormal guard is
// added: h + (l - h) x coefficient.
template <bool kSymmetric>
inline TFloat4 MeanSquaresBeforeGuard(TFloat4 h, const TLaneSample& s) {
    const TFloat4 coefficient = kSymmetric ? s.attack : (s.square >= h ? s.attack : s.release);
    return h + (s.square - h) * coefficient;
}

// From here up, half a unit in the last place is above the guard, so adding
// the guard gives the value itself.
constexpr float kGuardRoundsAway = 0x1p-8f;

inline TFloat4 LoadLanes(const float* const* x, long i) { return TFloat4{x[0][i], x[1][i], x[2][i], x[3][i]}; }

// Runs the lanes' followers (h, x per lane) over a block. While every lane
// is at or above kGuardRoundsAway the loop leaves out the guard's add, which
// there changes no bit, to shorten the chain by one operation.
template <bool kSymmetric>
void FollowMeanSquares(TFloat4& h, const float* const* x, long frames, float attack, float release) {
    const TFloat4 attacks = Splat(attack), releases = Splat(release);
    const TFloat4 guardRoundsAway = Splat(kGuardRoundsAway);
    long i = 0;
    while (i < frames) {
        for (; i < frames; ++i) {
            const TFloat4 next = MeanSquaresBeforeGuard<kSymmetric>(h, PrepareLanes(LoadLanes(x, i), attacks, releases));
            if (!AllLanes(next >= guardRoundsAway)) break;
            h = next;
        }
        for (; i < frames; ++i) {
            const TFloat4 before =
                MeanSquaresBeforeGuard<kSymmetric>(h, PrepareLanes(LoadLanes(x, i), attacks, releases));
            h = before + kDenormalGuard;
            if (AllLanes(before >= guardRoundsAway)) {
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

// Integrates up to kLanes mean squares over their inputs side by side;
// lanes past `used` repeat the first, so that they never hold a lane back.
void IntegrateInLanes(std::atomic<float>* const* meanSquares, const float* const* inputs, int used, long frames,
                      float attack, float release) {
    const float* samples[kLanes];
    TFloat4 h;
    for (int lane = 0; lane < kLanes; ++lane) {
        const int from = lane < used ? lane : 0;
        samples[lane] = inputs[from];
        h[lane] = meanSquares[from]->load(std::memory_order_relaxed) * kMeanSquareScale;
    }
    WithSymmetry(attack, release, [&](auto symmetric) {
        FollowMeanSquares<decltype(symmetric)::value>(h, samples, frames, attack, release);
    });
    for (int lane = 0; lane < used; ++lane) meanSquares[lane]->store(h[lane] * kMeanSquareUnscale, std::memory_order_relaxed);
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

void CLevelMeterCore::ProcessSideBySide(CLevelMeterCore* const* meters, long count) {
    // Meters of one context whose single slots integrate alike join one
    // run of lanes; any other integrates on its own.
    std::atomic<float>* meanSquares[kLanes];
    const float* inputs[kLanes];
    int lanes = 0;
    const CLevelMeterCore* leader = nullptr;
    for (long m = 0; m < count; ++m) {
        CLevelMeterCore& meter = *meters[m];
        if (!meter.BeginMeasuredBlock()) continue;
        const long frames = meter.context_->GetBlockLength();
        meter.MeasurePeaks(frames);
        if (!meter.rmsEnabled_.load(std::memory_order_relaxed)) continue;
        if (!leader && meter.connected_ == 1 && meter.IsMeasured(0)) leader = &meter;
        if (leader && lanes < kLanes && leader->IntegratesLike(meter)) {
            meanSquares[lanes] = &meter.meanSquares_[0];
            inputs[lanes++] = meter.inputs_[0];
        } else {
            meter.IntegrateMeanSquares(frames);
        }
    }
    if (lanes > 0)
        IntegrateInLanes(meanSquares, inputs, lanes, leader->context_->GetBlockLength(),
                         leader->attack_.load(std::memory_order_relaxed), leader->release_.load(std::memory_order_relaxed));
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
    std::atomic<float>* meanSquares[kLanes];
    const float* inputs[kLanes];
    int lanes = 0;
    for (long slot = 0; slot < connected_; ++slot) {
        if (!IsMeasured(slot)) {
            meanSquares_[slot].store(0.0f, std::memory_order_relaxed);
            continue;
        }
        meanSquares[lanes] = &meanSquares_[slot];
        inputs[lanes++] = inputs_[slot];
        if (lanes == kLanes) {
            IntegrateInLanes(meanSquares, inputs, lanes, frames, attack, release);
            lanes = 0;
        }
    }
    if (lanes > 0) IntegrateInLanes(meanSquares, inputs, lanes, frames, attack, release);
}

bool CLevelMeterCore::IntegratesLike(const CLevelMeterCore& other) const {
    return context_ == other.context_ && connected_ == 1 && other.connected_ == 1 && IsMeasured(0) &&
           other.IsMeasured(0) && attack_.load(std::memory_order_relaxed) == other.attack_.load(std::memory_order_relaxed) &&
           release_.load(std::memory_order_relaxed) == other.release_.load(std::memory_order_relaxed);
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
