#include "dsp/noise_reduction_dsp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dsp/denormal_guard.h"
#include "dsp/noise_reduction_gains.h"
#include "dsp/parameter_guards.h"
#include "dsp/time_constant.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr long kLog2Frame = 10;
// One decibel of make-up over the whole path; the 1 / 1024 takes back what
// a forward and an inverse transform add together.
const float kOutputScale = float(std::pow(10.0, 0.05) / 1024.0);
// Keeps silence in the frames a little away from zero, so that no denormal
// number enters a transform.
constexpr float kDenormalOffset = 1e-10f;
// The largest magnitude a stored sample keeps: a whole frame of it, summed
// by the transforms, stays far inside the float range.
constexpr float kLargestSample = 1e30f;
constexpr long kAlignFloats = 64 / sizeof(float);
// A channel's smoothed gains, padded so that the next channel's frames stay
// on 64-byte boundaries.
constexpr long kSmoothedStride = (CNoiseReductionDSP::kGainBins + kAlignFloats - 1) / kAlignFloats * kAlignFloats;

float* AlignedFloats(float* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t mask = kAlignFloats * sizeof(float) - 1;
    return reinterpret_cast<float*>((at + mask) & ~mask);
}

bool UsableRate(float rateHz) { return std::isfinite(rateHz) && rateHz > 0.0f; }

// The base sizes its tables by the channel count: a refused count must not
// reach it before the constructor can throw.
long SupportedChannels(long channels) { return channels == 1 || channels == 2 ? channels : 0; }

float StoredSample(float x) {
    return std::clamp(FiniteOrSilence(x), -kLargestSample, kLargestSample) + kDenormalOffset;
}

// Reads both frames out at the channel's position and stores the new
// samples in their place, for `count` samples. The output may be the
// input's buffer: each sample is read before its output is written. The
// vector path computes the same values as the plain loop.
void ExchangeSamples(const float* in, float* out, const float* weight, float* frameA, float* frameB, long count) {
    long i = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), scale = _mm_set1_ps(kOutputScale), offset = _mm_set1_ps(kDenormalOffset);
    const __m128 largest = _mm_set1_ps(kLargestSample), smallest = _mm_set1_ps(-kLargestSample);
    for (; in && i + 4 <= count; i += 4) {
        const __m128 x = _mm_loadu_ps(in + i);
        const __m128 finite = _mm_cmpeq_ps(_mm_sub_ps(x, x), zero);
        const __m128 stored = _mm_add_ps(_mm_min_ps(_mm_max_ps(_mm_and_ps(finite, x), smallest), largest), offset);
        const __m128 w = _mm_loadu_ps(weight + i);
        const __m128 y = _mm_add_ps(_mm_mul_ps(w, _mm_loadu_ps(frameA + i)),
                                    _mm_mul_ps(_mm_sub_ps(scale, w), _mm_loadu_ps(frameB + i)));
        _mm_storeu_ps(frameA + i, stored);
        _mm_storeu_ps(frameB + i, stored);
        _mm_storeu_ps(out + i, y);
    }
#endif
    for (; i < count; ++i) {
        const float x = StoredSample(in ? in[i] : 0.0f);
        out[i] = weight[i] * frameA[i] + (kOutputScale - weight[i]) * frameB[i];
        frameA[i] = x;
        frameB[i] = x;
    }
}

// power[m] = re^2 + im^2 of the interleaved bins[m]; the vector path
// computes the same.
void BinPowers(const float* bins, float* power, long count) {
    long m = 0;
#if defined(__SSE2__)
    for (; m + 4 <= count; m += 4) {
        const __m128 low = _mm_loadu_ps(bins + 2 * m), high = _mm_loadu_ps(bins + 2 * m + 4);
        const __m128 lowSquared = _mm_mul_ps(low, low), highSquared = _mm_mul_ps(high, high);
        _mm_storeu_ps(power + m, _mm_add_ps(_mm_shuffle_ps(lowSquared, highSquared, _MM_SHUFFLE(2, 0, 2, 0)),
                                            _mm_shuffle_ps(lowSquared, highSquared, _MM_SHUFFLE(3, 1, 3, 1))));
    }
#endif
    for (; m < count; ++m) power[m] = bins[2 * m] * bins[2 * m] + bins[2 * m + 1] * bins[2 * m + 1];
}

// Both parts of the interleaved bins[m] times gains[m]; the vector path
// computes the same.
void ApplyGains(float* bins, const float* gains, long count) {
    long m = 0;
#if defined(__SSE2__)
    for (; m + 4 <= count; m += 4) {
        const __m128 g = _mm_loadu_ps(gains + m);
        _mm_storeu_ps(bins + 2 * m, _mm_mul_ps(_mm_loadu_ps(bins + 2 * m), _mm_unpacklo_ps(g, g)));
        _mm_storeu_ps(bins + 2 * m + 4, _mm_mul_ps(_mm_loadu_ps(bins + 2 * m + 4), _mm_unpackhi_ps(g, g)));
    }
#endif
    for (; m < count; ++m) {
        bins[2 * m] *= gains[m];
        bins[2 * m + 1] *= gains[m];
    }
}

}  // namespace

CNoiseReductionDSP::CNoiseReductionDSP(float sampleRateHz, long channels)
    : CChannelStateDSP(UsableRate(sampleRateHz) ? static_cast<long>(sampleRateHz) : 0, SupportedChannels(channels),
                       SupportedChannels(channels), nullptr, 0),
      channels_(SupportedChannels(channels)),
      rateHz_(sampleRateHz) {
    if (channels_ == 0 || !UsableRate(sampleRateHz)) GCheckAlloc(nullptr);
    // Two transforms per hop and channel for as long as it runs: measured.
    if (!fft_.Create(kLog2Frame, false, true)) GCheckAlloc(nullptr);
    sharedMemory_.reset(GCheckAlloc(new (std::nothrow) float[kFrame + 3 * kGainBins]()));
    window_ = sharedMemory_.get();
    threshold_ = window_ + kFrame;
    power_ = threshold_ + kGainBins;
    gains_ = power_ + kGainBins;
    const long perChannel = 2 * kFrame + kSmoothedStride;
    // Frames on 64-byte boundaries (both frames and each channel's block are
    // multiples of that long) go through the transforms without a copy.
    channelMemory_.reset(GCheckAlloc(new (std::nothrow) float[channels * perChannel + kAlignFloats]()));
    channelBase_ = AlignedFloats(channelMemory_.get());
    for (long c = 0; c < channels; ++c) {
        float* base = channelBase_ + c * perChannel;
        state_[c] = TChannelState{base, base + kFrame, base + 2 * kFrame, 0};
    }
    BuildWindow();
}

CNoiseReductionDSP::~CNoiseReductionDSP() = default;

void CNoiseReductionDSP::BuildWindow() {
    // Sample n of a frame sits at the half-sample point 2n + 1 of a Hann
    // window twice the frame's length, so the weights of the two frames,
    // half a frame apart, always add up to the output scale.
    constexpr double kTwoPi = 6.28318530718;
    for (long n = 0; n < kFrame; ++n) {
        const double at = double(2 * n + 1) / double(2 * kFrame);
        window_[n] = float((0.5 - 0.5 * std::cos(kTwoPi * at)) * double(kOutputScale));
    }
}

long CNoiseReductionDSP::SetParameters(float thresholdDb, float reduceDb, float noiseType,
                                       float frequencySmoothingHz, float timeSmoothingMs, float transition) {
    TClampReport clamp;
    thresholdDb = clamp(thresholdDb, kMinThresholdDb, kMaxThresholdDb);
    reduceDb = clamp(reduceDb, kMinReduceDb, kMaxReduceDb);
    noiseType = clamp(noiseType, kMinNoiseType, kMaxNoiseType);
    frequencySmoothingHz = clamp(frequencySmoothingHz, 0.0f, kMaxSmoothingOrTransition);
    timeSmoothingMs = clamp(timeSmoothingMs, 0.0f, kMaxSmoothingOrTransition);
    transition = clamp(transition, 0.0f, kMaxSmoothingOrTransition);

    // Bin m is judged against the curve at 2m + 1 of a table of 1024
    // points, which runs (in units of 20 kHz) up to the rate.
    const double level = std::pow(10.0, double(thresholdDb) / 20.0);
    for (long m = 0; m < kGainBins; ++m) {
        const float frequency = float(2 * m + 1) * 20000.0f / rateHz_;
        const double amplitude = level * std::pow(double(frequency), double(noiseType)) * double(kFrame);
        threshold_[m] = float(amplitude * amplitude);
    }
    floorGain_ = float(std::pow(10.0, double(reduceDb) / 20.0));
    timeCoefficient_ = TimeConstant(timeSmoothingMs, rateHz_ / float(kFrame));
    const float widthBins = float(kFrame) * frequencySmoothingHz / rateHz_;
    frequencyStep_ = widthBins > 1.0f ? 1.0f / widthBins : 1.0f;
    transition_ = transition;
    return clamp.Any() ? kClamped : 0;
}

float CNoiseReductionDSP::GetBinThreshold(long bin) const {
    return bin >= 0 && bin < kGainBins ? threshold_[bin] : 0.0f;
}

long CNoiseReductionDSP::Reset() {
    resetRequested_.store(true, std::memory_order_release);
    return 0;
}

void CNoiseReductionDSP::ClearState() {
    if (channelBase_) std::fill_n(channelBase_, channels_ * (2 * kFrame + kSmoothedStride), 0.0f);
    for (long c = 0; c < channels_; ++c) state_[c].position = 0;
}

long CNoiseReductionDSP::ProcessList(TBufferList& list) {
    const CDenormalGuard flushDenormals;
    if (resetRequested_.exchange(false, std::memory_order_acq_rel)) ClearState();
    return CChannelStateDSP::ProcessList(list);
}

long CNoiseReductionDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel < 0 || channel >= channels_ || !out || frames <= 0) return 0;
    TChannelState& s = state_[channel];
    long done = 0;
    while (done < frames) {
        // Both frames reach their ends on a multiple of the hop.
        const long a = s.position;
        const long b = a < kHop ? a + kHop : a - kHop;
        const long count = std::min(frames - done, kHop - a % kHop);
        ExchangeSamples(in ? in + done : nullptr, out + done, window_ + a, s.frameA + a, s.frameB + b, count);
        done += count;
        s.position = a + count;
        if (s.position == kFrame) {
            ProcessFrame(s, s.frameA);
            s.position = 0;
        } else if (s.position == kHop) {
            ProcessFrame(s, s.frameB);
        }
    }
    return frames;
}

void CNoiseReductionDSP::ProcessFrame(TChannelState& state, float* frame) {
    // Bins 0 .. 512 of the plain DFT as (re, im) pairs, Nyquist last; each
    // is lowered by its own gain, or noise at the top of the band would stay
    // however far the rest goes down. The imaginary parts of DC and Nyquist
    // are 0 but are not trusted to be: their powers are their real parts'.
    fft_.ForwardSamplesToDFTBins(frame, kLog2Frame);
    float* bins = fft_.DFTBins();
    BinPowers(bins, power_, kGainBins);
    power_[0] = bins[0] * bins[0];
    power_[kBins] = bins[2 * kBins] * bins[2 * kBins];

    NoiseReductionBinGains(power_, threshold_, floorGain_, transition_, gains_, kGainBins);
    NoiseReductionSmoothAcrossBins(gains_, kGainBins, floorGain_, frequencyStep_);
    NoiseReductionSmoothOverTime(gains_, state.smoothed, kGainBins, timeCoefficient_);

    ApplyGains(bins, state.smoothed, kGainBins);
    fft_.InverseDFTBinsToSamples(frame, kLog2Frame);
}
