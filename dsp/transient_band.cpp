#include "dsp/transient_band.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/biquad_chain.h"
#include "dsp/butterworth_band_pass.h"
#include "dsp/filterbank_fused_step.h"
#include "dsp/onset_followers_step.h"
#include "dsp/parameter_guards.h"
#include "dsp/sse_lane_select.h"
#include "dsp/time_constant.h"
#include "dsp/transient_lane_bank.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// A marker lies this many samples before the channel's marker offset.
constexpr long kOffsetLead = 16;

long MsToSamples(float ms, float rate) { return long(ms * (0.001f * rate)); }

// The detector reads a tamed copy of its input: a NaN or infinite sample
// would stay in the band filters' state for good, and a huge one would
// overflow the envelopes.
constexpr float kLargestInput = 1.0e6f;

#if defined(__SSE2__)
// The fused lanes need AVX2 beside the multiply-add.
const bool kHasFma = sse_lanes::kProcessorFusesWithAvx2;
const bool kHasAvx = sse_lanes::kProcessorHasAvx;

// The mean of both inputs, tamed, in one pass of eight samples at a time:
// the operations of the plain mix followed by FiniteWithin, so the samples
// are the same.
[[gnu::target("avx")]] void MixTamedInEightLanes(const float* left, const float* right, float* out, long frames) {
    const __m256 half = _mm256_set1_ps(0.5f), high = _mm256_set1_ps(kLargestInput),
                 low = _mm256_set1_ps(-kLargestInput), zero = _mm256_setzero_ps();
    long i = 0;
    for (; i + 8 <= frames; i += 8) {
        const __m256 x = _mm256_mul_ps(_mm256_add_ps(_mm256_loadu_ps(left + i), _mm256_loadu_ps(right + i)), half);
        // x - x is 0 for every finite x and NaN for infinities and NaN.
        const __m256 finite = _mm256_cmp_ps(_mm256_sub_ps(x, x), zero, _CMP_EQ_OQ);
        _mm256_storeu_ps(out + i, _mm256_and_ps(finite, _mm256_min_ps(_mm256_max_ps(x, low), high)));
    }
    for (; i < frames; ++i) out[i] = FiniteWithin((left[i] + right[i]) * 0.5f, kLargestInput);
}
#else
constexpr bool kHasFma = false;
constexpr bool kHasAvx = false;
#endif

}  // namespace

bool CTransientDetect::ProcessorFusesMultiplyAdd() { return kHasFma; }

CTransientDetect::CTransientDetect(CProcData* context, bool, long bands, bool wide)
    : CDSPModule(context),
      bands_(std::clamp(bands, 0L, kMaxBands)),
      channels_(bands_ + (wide ? 1 : 0)),
      wide_(wide) {
    const float rate = context_->GetSampleRate();
    release_ = TimeConstant(10.0f, rate);
    averageCoefficientStart_ = TimeConstant(200.0f, rate);
    averageCoefficientEnd_ = TimeConstant(5000.0f, rate);
    averageGlide_ = TimeConstant(2.0f, rate);
    averageCoefficient_ = averageCoefficientStart_;
    firstChannel_ = 0;
    lastChannel_ = bands_ - 1;
    const long maxBlock = context_->GetMaxBlock();
    mono_.reset(GCheckAlloc(new (std::nothrow) float[maxBlock]()));
    if (bands_ > 0) {
        static_assert(TTransientLaneBank::kSections == kSectionsPerBand);
        laneBank_.reset(GCheckAlloc(new (std::nothrow) TTransientLaneBank));
        filter_ = std::make_unique<CBiquadChain>(bands_, kSectionsPerBand, context_, false, true);
        filter_->Update();
        SelectChannel(bands_);
        for (long k = 0; k < bands_; ++k) {
            bandBuffers_[k].reset(GCheckAlloc(new (std::nothrow) float[maxBlock]()));
            filter_->SetOutput(k, bandBuffers_[k].get());
        }
        filter_->SetInput(-1, mono_.get());
        SetFrequencyRange(250.0f, 12500.0f);
    }
    SetPeakWindow(30.0f);
    SetMarkerOffset(500.0f);
    SetReleaseTime(200.0f);
    peakWeight_ = 0.0f;
    SetThreshold(-30.0f, 3.0f);
    CTransientDetect::Reset();
}

CTransientDetect::~CTransientDetect() = default;

float* CTransientDetect::SetInput(long index, float* buffer) {
    if (index == 0) {
        left_ = buffer;
    } else if (index == 1) {
        right_ = buffer;
    }
    return buffer;
}

float* CTransientDetect::SetOutput(long index, float* buffer) {
    if (index == 0 || index == 1) outputs_[index] = buffer;
    return buffer;
}

void CTransientDetect::Reset() {
    averageCoefficient_ = averageCoefficientStart_;
    for (long k = 0; k < kMaxChannels; ++k) {
        state_[k] = kWaitingForRise;
        fast_[k] = 0.0f;
        slow_[k] = levelFloor_;
        average_[k] = averageStart_;
        peak_[k] = 0.0f;
        valley_[k] = 1000.0f;
        onsetStart_[k] = 0;
        peakPosition_[k] = 0;
        markerCount_[k] = 0;
        markers_[k].fill(TMarker{});
    }
    for (long k = 0; k < bands_; ++k) std::fill_n(bandBuffers_[k].get(), context_->GetMaxBlock(), 0.0f);
    ForgetLaneBank();
    if (filter_) filter_->Reset();
}

void CTransientDetect::ForgetLaneBank() {
    if (laneBank_) laneBank_->valid = false;
}

const CTransientDetect::TMarker* CTransientDetect::GetMarkers(long* count, long channel) const {
    const bool exists = channel >= 0 && channel < channels_;
    if (count) *count = exists ? markerCount_[channel] : 0;
    return exists ? markers_[channel].data() : nullptr;
}

void CTransientDetect::SetFrequencyRange(float lowHz, float highHz) {
    if (bands_ <= 0) return;
    lowHz_ = lowHz;
    highHz_ = highHz;
    SetBandSpreadFactor(float(std::pow(double(highHz) / double(lowHz), 1.0 / double(bands_))));
    ConfigureBands();
}

CTransientDetect* CTransientDetect::SetBandSpreadFactor(float factor) {
    if (!(factor >= 1.01f) && !std::isnan(factor)) factor = 1.01f;
    spreadFactor_ = factor;
    const double root = std::sqrt(static_cast<double>(factor));
    bandWidth_ = static_cast<float>(root - 1.0 / root);
    return this;
}

void CTransientDetect::ConfigureBands() {
    float centre = lowHz_;
    for (long k = 0; k < bands_; ++k) {
        ConfigureBand(k, centre, bandWidth_);
        centres_[k] = centre;
        centre *= spreadFactor_;
    }
}

void CTransientDetect::ConfigureBand(long band, float centreHz, float bandwidth) {
    if (!filter_) return;
    ForgetLaneBank();
    // A non-negative value is a width relative to the band spacing; a
    // negative -N a 1/N octave band.
    const float width = bandwidth >= 0.0f ? 2.0f * std::sqrt(bandwidth) : FractionalOctaveBandwidth(bandwidth);
    DesignButterworthBandPass(*filter_, band, centreHz, width);
}

void CTransientDetect::SetPeakWindow(float ms) {
    peakWindow_ = long(std::max(1.0f, ms) * (0.001f * context_->GetSampleRate()));
}

void CTransientDetect::SetMarkerOffset(float ms) {
    markerOffset_ = MsToSamples(std::max(0.0f, ms), context_->GetSampleRate());
    for (long k = 0; k < channels_; ++k) channelOffset_[k] = markerOffset_ - kOffsetLead;
}

void CTransientDetect::SetReleaseTime(float ms) {
    const float rate = context_->GetSampleRate();
    // Higher bands release faster: their onsets are shorter.
    for (long k = 0; k < bands_; ++k)
        secondRelease_[k] = k == 0 ? TimeConstant(ms, rate) : TimeConstant(ms / (2.0f * float(k) / float(bands_) + 1.0f), rate);
    if (wide_) secondRelease_[WideChannel()] = bands_ > 0 ? secondRelease_[0] : TimeConstant(ms, rate);
}

void CTransientDetect::SetThreshold(float floorDb, float thresholdDb) {
    if (thresholdDb > 0.0f) thresholdDb = -thresholdDb;
    const float factor = 1.0f - std::pow(10.0f, thresholdDb * 0.05f);
    levelFloor_ = wide_ ? std::pow(10.0f, 0.05f * floorDb) : defaultFloor_;
    for (long k = 0; k < channels_; ++k) riseFactor_[k] = factor;
}

void CTransientDetect::SelectChannel(long) {
    if (!wide_) SetChannelRange(0, bands_ - 1);
}

void CTransientDetect::SetChannelRange(long first, long last) {
    if (!filter_) return;
    ForgetLaneBank();
    firstChannel_ = first;
    lastChannel_ = last;
    for (long k = 0; k < bands_; ++k) {
        const bool inside = k >= first && k <= last;
        for (long s = 0; s < kSectionsPerBand; ++s) filter_->SetBandActive(k, s, inside, false);
    }
}

void CTransientDetect::AppendMarker(long k, int64_t onsetStart, int64_t peakPosition, float peak, float valley) {
    const double position = std::floor(double(peakPosition) * peakWeight_) +
                            std::floor(double(onsetStart) * (1.0 - double(peakWeight_))) + double(channelOffset_[k]);
    const float strength = 1.0f + std::sqrt((peak - valley) * std::sqrt(peak + 1.0f));
    if (markerCount_[k] < kMaxMarkersPerBlock)
        markers_[k][markerCount_[k]++] = TMarker{position > 0.0 ? int64_t(position) : 0, strength};
}

transient_lanes::TFollowerRates CTransientDetect::FollowerRatesOf(long k) const {
    return {release_, secondRelease_[k], averageCoefficient_, 1.0f - release_, 1.0f - secondRelease_[k],
            1.0f - averageCoefficient_};
}

// Inlined, so that the fused form's std::fma is worked out where the
// caller has the instruction.
template <bool fused>
[[gnu::always_inline]] inline void CTransientDetect::FollowChannelAs(long k, const float* input, long frames,
                                                                    int64_t start) {
    // The channel's state lives in locals for the block, out of reach of
    // the input pointer, so that the loop keeps it in registers.
    float fast = fast_[k], slow = slow_[k], average = average_[k];
    float peak = peak_[k], valley = valley_[k];
    int64_t onsetStart = onsetStart_[k], peakPosition = peakPosition_[k];
    long state = state_[k];
    const transient_lanes::TFollowerRates rates = FollowerRatesOf(k);
    const float riseFactor = 0.05f * riseFactor_[k], floor = levelFloor_, fall = fallFraction_;
    const int64_t halfWindow = peakWindow_ / 2;
    for (long i = 0; i < frames; ++i) {
        const int64_t p = start + i;
        transient_lanes::StepFollowers<fused>(std::fabs(input[i]), rates, fast, average, slow);
        const float w = std::max(floor, slow - average);
        if (state == kWaitingForRise) {
            valley = std::min(valley, w);
            if (w - valley > riseFactor * average) {
                peak = w;
                peakPosition = p;
                onsetStart = p;
                state = kInsideOnset;
            }
        } else if (w > valley + fall * (peak - valley) && p - onsetStart <= halfWindow) {
            if (w >= peak) {
                peak = w;
                peakPosition = p;
            }
        } else {
            AppendMarker(k, onsetStart, peakPosition, peak, valley);
            state = kWaitingForRise;
            valley = w;
            peak = w;
        }
    }
    fast_[k] = fast;
    slow_[k] = slow;
    average_[k] = average;
    peak_[k] = peak;
    valley_[k] = valley;
    onsetStart_[k] = onsetStart;
    peakPosition_[k] = peakPosition;
    state_[k] = state;
}

#if defined(__SSE2__)
// The fused form with the instruction in reach, so that std::fma is not a
// library call; the file keeps every other product and sum apart
// (-ffp-contract=off), as the lanes do.
[[gnu::target("fma")]] void CTransientDetect::FollowChannelFma(long k, const float* input, long frames,
                                                              int64_t start) {
    FollowChannelAs<true>(k, input, frames, start);
}

[[gnu::target("fma")]] void CTransientDetect::FilterBandsFma(long frames) {
    CBiquadChain::TFilterbankBlock block;
    if (!filter_->BeginOwnFilterbank(block)) {
        filter_->Process();
        return;
    }
    for (int lane = 0; lane < block.lanes; ++lane) {
        const int at = lane * block.count;
        dsp::fused_sections::RunCascade(block.sections + at, block.count, block.s1 + at, block.s2 + at, mono_.get(),
                                        bandBuffers_[lane].get(), frames);
    }
    filter_->EndFilterbank(block);
}
#else
void CTransientDetect::FollowChannelFma(long k, const float* input, long frames, int64_t start) {
    FollowChannelAs<false>(k, input, frames, start);
}

void CTransientDetect::FilterBandsFma(long) { filter_->Process(); }
#endif

void CTransientDetect::Process() {
    if (!IsEnabled()) return;
    const long frames = std::clamp(context_->GetBlockLength(), 0L, context_->GetMaxBlock());
    const int64_t start = context_->GetBlockPosition();
    averageCoefficient_ += (averageCoefficientEnd_ - averageCoefficient_) * averageGlide_;
    markerCount_.fill(0);
    const float* left = left_ ? left_ : ZeroBuffer();
    // Mixed and tamed in one pass where the processor has AVX; else mixed
    // first, then tamed over the block four samples at a time.
    if (right_ && kHasAvx) {
        MixTamedInEightLanes(left, right_, mono_.get(), frames);
    } else if (right_) {
        for (long i = 0; i < frames; ++i) mono_[i] = (left[i] + right_[i]) * 0.5f;
        FiniteWithin(mono_.get(), mono_.get(), frames, kLargestInput);
    } else {
        FiniteWithin(left, mono_.get(), frames, kLargestInput);
    }
    const long highest = wide_ ? WideChannel() : lastChannel_;
    const long first = std::max(firstChannel_, 0L);
    const bool fused = Fused();
    if (filter_ && FollowChannelsInLanes(first, highest, frames, start, true, fused)) return;
    ForgetLaneBank();
    if (filter_ && fused)
        FilterBandsFma(frames);
    else if (filter_)
        filter_->Process();
    if (FollowChannelsInLanes(first, highest, frames, start, false, fused)) return;
    for (long k = highest; k >= firstChannel_ && k >= 0; --k) {
        const float* input = k == WideChannel() ? mono_.get() : bandBuffers_[k].get();
        if (fused)
            FollowChannelFma(k, input, frames, start);
        else
            FollowChannelAs<false>(k, input, frames, start);
    }
}
