#include "dsp/rate_converters.h"

#include <algorithm>
#include <new>

#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// Cut-off divisor per ratio: the pass band ends at 1/k of the low rate's
// Nyquist frequency, leaving room for the filter's transition band.
float CutoffMargin(long ratio) {
    if (ratio == 2) return 1.2f;
    if (ratio == 4) return 1.3f;
    return 1.0f;
}

constexpr float kSidelobeDb = 80.0f;

}  // namespace

CFIRRateConverter::CFIRRateConverter(CProcData* own, CProcData* other, float* buffer, long firExponent, long mode)
    : CFIRFilter(own, 1, firExponent, firExponent - 1), other_(other), input_(ZeroBuffer()), work_(buffer), mode_(mode) {}

CFIRRateConverter::~CFIRRateConverter() = default;

void CFIRRateConverter::PrepareRates(float lowRate, float highRate) {
    ratio_ = lowRate > 0.0f ? std::max(1L, static_cast<long>(highRate / lowRate)) : 1L;
    if (!work_) {
        ownedWork_.reset(GCheckAlloc(new (std::nothrow) float[context_->GetMaxBlock()]()));
        work_ = ownedWork_.get();
    }
    SetLowpass(0, CutoffMargin(ratio_) * static_cast<float>(ratio_), false, true, kSidelobeDb);
}

CUpSampler::CUpSampler(CProcData* source, CProcData* own, float* buffer, long firExponent, long mode)
    : CFIRRateConverter(own, source, buffer, firExponent, mode) {}

float* CUpSampler::SetInput(long index, float* buffer) {
    if (index != 0) return buffer;
    return input_ = buffer ? buffer : ZeroBuffer();
}

float* CUpSampler::SetOutput(long index, float* buffer) {
    if (index != 0) return buffer;
    output_ = buffer;
    return CFIRFilter::SetOutput(0, buffer);
}

void CUpSampler::Update() {
    rate1_ = other_->GetSampleRate();
    rate2_ = context_->GetSampleRate();
    PrepareRates(rate1_, rate2_);
    CFIRFilter::SetInput(0, work_);
}

void CUpSampler::Reset() {
    ResetPhase();
    if (work_) std::fill_n(work_, context_->GetMaxBlock(), 0.0f);
    CFIRFilter::Reset();
}

long CUpSampler::Convert() {
    if (!IsEnabled() || !output_ || output_ == ScratchBuffer() || !work_) return 0;
    const long n = std::clamp(context_->GetBlockLength(), 0L, context_->GetMaxBlock());
    const long r = ratio_;
    // The stuffed positions move with the carried phase, so the whole block
    // is cleared first: no sample of an earlier block may stay behind.
    std::fill_n(work_, n, 0.0f);
    long used = 0;
    long t = phase_;
    for (; t < n; t += r) work_[t] = static_cast<float>(r) * input_[used++];
    phase_ = t - n;
    CFIRFilter::Process();
    return used;
}

long CUpSampler::ConvertOffset() const { return context_->GetBlockPosition() * ratio_; }

CResampler::CResampler(CProcData* own, CProcData* other, float* buffer, long firExponent, long mode)
    : CFIRRateConverter(own, other, buffer, firExponent, mode) {}

float* CResampler::SetInput(long index, float* buffer) {
    if (index != 0) return buffer;
    input_ = buffer ? buffer : ZeroBuffer();
    return CFIRFilter::SetInput(0, input_);
}

float* CResampler::SetOutput(long index, float* buffer) {
    if (index != 0) return buffer;
    return output_ = buffer;
}

void CResampler::Update() {
    rate1_ = context_->GetSampleRate();
    rate2_ = other_->GetSampleRate();
    PrepareRates(std::min(rate1_, rate2_), std::max(rate1_, rate2_));
    CFIRFilter::SetOutput(0, work_);
}

void CResampler::Reset() {
    ResetPhase();
    CFIRFilter::Reset();
}

long CResampler::Convert() {
    if (!IsEnabled() || !output_ || output_ == ScratchBuffer() || !work_) return 0;
    const long n = std::clamp(context_->GetBlockLength(), 0L, context_->GetMaxBlock());
    const long r = ratio_;
    CFIRFilter::Process();
    long written = 0;
    long t = phase_;
    for (; t < n; t += r) output_[written++] = work_[t];
    phase_ = t - n;
    return written;
}

long CResampler::ConvertOffset() const { return context_->GetBlockPosition() / ratio_; }
