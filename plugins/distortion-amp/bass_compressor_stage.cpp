#include "plugins/distortion-amp/bass_compressor_stage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "dsp/compressor_class_a.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// The class-A curve set of each stage model (model 0 bypasses).
constexpr float kCurveSetOfModel[4] = {0.0f, 2.0f, 0.0f, 1.0f};
constexpr float kAttack = 11.0f;
constexpr float kRelease = 42.0f;
constexpr float kDefaultThreshold = -50.0f;

}  // namespace

CBassCompressorStage::CBassCompressorStage(CProcData* context, long channels)
    : CDSPModule(context), channels_(std::clamp(channels, 1L, 2L)) {
    for (int c = 0; c < 2; ++c) {
        inputs_[c] = ZeroBuffer();
        outputs_[c] = ScratchBuffer();
    }
}

CBassCompressorStage::~CBassCompressorStage() = default;

float* CBassCompressorStage::SetInput(long channel, float* buffer) {
    if (channel < 0 || channel > 1) return buffer;
    return inputs_[channel] = buffer ? buffer : ZeroBuffer();
}

float* CBassCompressorStage::SetOutput(long channel, float* buffer) {
    if (channel < 0 || channel > 1) return buffer;
    return outputs_[channel] = buffer ? buffer : ScratchBuffer();
}

void CBassCompressorStage::Update() {
    const long maxBlock = std::max(context_->GetMaxBlock(), 1L);
    detector_.reset(GCheckAlloc(new (std::nothrow) float[size_t(maxBlock)]()));
    gain_.reset(GCheckAlloc(new (std::nothrow) float[size_t(maxBlock)]()));
    compressor_.reset(GCheckAlloc(new (std::nothrow) CCompressorClassA(context_, 0)));
    compressor_->Init();
    compressor_->SetDetectorInput(detector_.get());
    compressor_->SetGainOutput(gain_.get());
}

void CBassCompressorStage::Reset() {
    if (compressor_) compressor_->Reset();
}

void CBassCompressorStage::Process() {
    const long frames = context_->GetBlockLength();
    if (!compressor_ || bypass_ || !IsEnabled()) {
        for (long c = 0; c < channels_; ++c)
            if (inputs_[c] != outputs_[c]) std::memcpy(outputs_[c], inputs_[c], sizeof(float) * size_t(frames));
        return;
    }
    float* detector = detector_.get();
    std::copy_n(inputs_[0], frames, detector);
    for (long c = 1; c < channels_; ++c)
        for (long n = 0; n < frames; ++n) detector[n] += inputs_[c][n];
    compressor_->Process();
    const float* gain = gain_.get();
    for (long c = 0; c < channels_; ++c)
        for (long n = 0; n < frames; ++n) outputs_[c][n] = inputs_[c][n] * gain[n];
}

void CBassCompressorStage::SetParameter(long position, float value, bool applyNow) {
    if (position < 0 || position >= kPositions) return;
    if (value != p_[position]) changed_[position] = true;
    p_[position] = value;
    if (changed_[kModel]) std::fill(std::begin(changed_), std::end(changed_), true);
    if (applyNow) Apply();
}

void CBassCompressorStage::Apply() {
    const int model = int(p_[kModel]);
    bypass_ = model < 1 || model > 3;
    if (compressor_ && !bypass_) {
        compressor_->SetParameter(CCompressorBase::kCurveSet, kCurveSetOfModel[model]);
        if (changed_[kModel]) {
            compressor_->SetParameter(CCompressorBase::kAttack, kAttack);
            compressor_->SetParameter(CCompressorBase::kRelease, kRelease);
            compressor_->SetParameter(CCompressorBase::kThreshold, kDefaultThreshold);
        }
        if (changed_[kRatio]) compressor_->SetParameter(CCompressorBase::kCurvePosition, p_[kRatio]);
        if (changed_[kThreshold]) compressor_->SetParameter(CCompressorBase::kThreshold, p_[kThreshold]);
    }
    std::fill(std::begin(changed_), std::end(changed_), false);
}
