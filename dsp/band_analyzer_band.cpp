#include "dsp/band_analyzer_band.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/biquad_chain.h"
#include "dsp/butterworth_band_pass.h"
#include "dsp/level_meter_core.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr long kSections = 3;
// The level meter core's weightings ignore the attack and release arguments.
constexpr float kIgnoredTimeMs = 100.0f;

}  // namespace

CBandAnalyzerBand::CBandAnalyzerBand(CProcData* context, long channels)
    : CDSPModule(context), channels_(channels), activeChannels_(channels) {
    if (channels < 1) GCheckAlloc(nullptr);
}

CBandAnalyzerBand::~CBandAnalyzerBand() = default;

void CBandAnalyzerBand::Init() {
    if (initialised_) return;
    const long maxBlock = context_->GetMaxBlock();
    inputs_.reset(GCheckAlloc(new (std::nothrow) float*[channels_]));
    std::fill_n(inputs_.get(), channels_, ZeroBuffer());
    work_.reset(GCheckAlloc(new (std::nothrow) std::unique_ptr<float[]>[channels_]));
    for (long c = 0; c < channels_; ++c) work_[c].reset(GCheckAlloc(new (std::nothrow) float[maxBlock]()));
    filter_ = std::make_unique<CBiquadChain>(channels_, kSections, context_, false, false);
    filter_->Update();
    for (long s = 0; s < kSections; ++s) {
        filter_->SetBandActive(-1, s, true, false);
        filter_->SetType(-1, s, CBiquadChain::kPrototypeBandPass, false);
    }
    for (long c = 0; c < channels_; ++c) filter_->SetOutput(c, work_[c].get());
    meter_ = std::make_unique<CLevelMeterCore>(context_, channels_);
    for (long c = 0; c < channels_; ++c) meter_->SetInput(c, work_[c].get());
    initialised_ = true;
    UpdateFilter();
    ApplyInputMode();
    Reset();
}

float* CBandAnalyzerBand::SetInput(long channel, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (channel < 0 || channel >= channels_ || !initialised_) return effective;
    inputs_[channel] = effective;
    ApplyInputMode();
    return effective;
}

void CBandAnalyzerBand::Reset() {
    if (!initialised_) return;
    meter_->Reset();
    filter_->Reset();
}

void CBandAnalyzerBand::ResetLevels() {
    if (!initialised_) return;
    meter_->ResetLevels();
    filter_->Reset();
}

void CBandAnalyzerBand::SetFrequency(float hz) {
    frequency_ = hz;
    UpdateFilter();
}

void CBandAnalyzerBand::SetBandwidth(float bandwidth) {
    bandwidth_ = bandwidth;
    UpdateFilter();
}

void CBandAnalyzerBand::SetFilterMode(long mode) {
    filterMode_ = mode;
    UpdateFilter();
}

float CBandAnalyzerBand::RelativeBandwidth() const {
    if (bandwidth_ < 0.0f) return FractionalOctaveBandwidth(bandwidth_);
    // A ratio r between neighbours: the edges lie half a step from the centre.
    const double root = std::sqrt(std::max(1.0, double(bandwidth_)));
    return float(root - 1.0 / root);
}

void CBandAnalyzerBand::UpdateFilter() {
    if (!initialised_) return;
    if (filterMode_ == kBandPass) {
        DesignButterworthBandPass(*filter_, -1, frequency_, RelativeBandwidth());
        return;
    }
    for (long s = 0; s < 2; ++s) {
        filter_->SetType(-1, s, CBiquadChain::kPrototypeHighPass, false);
        filter_->SetCharacteristic(-1, s, 0.707f, 4, s);
        filter_->SetBandActive(-1, s, true, true);
    }
    filter_->SetBandActive(-1, 2, false, true);
}

void CBandAnalyzerBand::SetInputMode(long mode) {
    if (mode > kEveryChannel || mode <= -channels_) return;
    inputMode_ = mode;
    ApplyInputMode();
}

void CBandAnalyzerBand::SetChannelCount(long n) {
    if (n <= 0 || n > channels_) return;
    activeChannels_ = n;
    ApplyInputMode();
}

void CBandAnalyzerBand::RouteSingle(float* input) {
    filter_->SetInput(0, input);
    filter_->SetActiveChannels(1);
    meter_->SetConnectedCount(1);
}

void CBandAnalyzerBand::ApplyInputMode() {
    if (!initialised_) return;
    sum_ = inputMode_ == kAverage;
    if (inputMode_ == kAverage) {
        // The average is made in work buffer 0 and filtered in place.
        RouteSingle(work_[0].get());
    } else if (inputMode_ == kEveryChannel) {
        for (long c = 0; c < activeChannels_; ++c) filter_->SetInput(c, inputs_[c]);
        filter_->SetActiveChannels(activeChannels_);
        meter_->SetConnectedCount(activeChannels_);
    } else {
        const long channel = inputMode_ < 0 ? -inputMode_ : inputMode_;
        RouteSingle(channel < channels_ ? inputs_[channel] : ZeroBuffer());
    }
}

void CBandAnalyzerBand::SetIntegration(long integration) {
    if ((integration != 0 && integration != 1) || !initialised_) return;
    const long type = integration == 0 ? CLevelMeterCore::kSlow : CLevelMeterCore::kFast;
    meter_->SetIntegration(type, kIgnoredTimeMs, kIgnoredTimeMs);
    if (integration != integration_) meter_->Reset();
    integration_ = integration;
}

void CBandAnalyzerBand::AverageInputs(long frames) {
    float* sum = work_[0].get();
    long connected = 0;
    for (long c = 0; c < channels_; ++c) {
        const float* in = inputs_[c];
        if (in == nullptr || in == ZeroBuffer()) continue;
        if (connected++ == 0) std::copy_n(in, frames, sum);
        else
            for (long i = 0; i < frames; ++i) sum[i] += in[i];
    }
    if (connected == 0) std::fill_n(sum, frames, 0.0f);
    else if (connected > 1) {
        const float scale = 1.0f / float(connected);
        for (long i = 0; i < frames; ++i) sum[i] *= scale;
    }
}

void CBandAnalyzerBand::Process() {
    if (!IsEnabled() || !initialised_) return;
    const long frames = std::clamp(context_->GetBlockLength(), 0L, context_->GetMaxBlock());
    if (sum_) AverageInputs(frames);
    filter_->Process();
    meter_->Process();
}

void CBandAnalyzerBand::ResetHold() {
    if (initialised_) meter_->ResetHold();
}
void CBandAnalyzerBand::ClearMaximum() {
    if (initialised_) meter_->ClearMaximum();
}
float CBandAnalyzerBand::GetMaximumHeadroom() const {
    return initialised_ ? meter_->GetMaximumHeadroom() : CLevelMeterCore::kInfiniteHeadroomDb;
}
float CBandAnalyzerBand::GetLevel() { return initialised_ ? meter_->GetLevel() : CLevelMeterCore::kSilenceDb; }
float CBandAnalyzerBand::GetPeak() { return initialised_ ? meter_->GetPeak() : CLevelMeterCore::kSilenceDb; }
float CBandAnalyzerBand::PeekPeak() const { return initialised_ ? meter_->PeekPeak() : CLevelMeterCore::kSilenceDb; }
float CBandAnalyzerBand::GetHold() { return initialised_ ? meter_->GetHold() : CLevelMeterCore::kSilenceDb; }
float CBandAnalyzerBand::PeekHold() const { return initialised_ ? meter_->PeekHold() : CLevelMeterCore::kSilenceDb; }
