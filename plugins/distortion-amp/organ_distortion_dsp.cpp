#include "plugins/distortion-amp/organ_distortion_dsp.h"

#include <algorithm>

#include "dsp/denormal_guard.h"
#include "dsp/dsp_module.h"
#include "dsp/organ_distortion_module.h"
#include "plugin-framework/sample_rate.h"

namespace {

long BlockLimit(long maxBlock) {
    return maxBlock > 0 ? std::min(maxBlock, CDSPModule::kMaxBlock) : COrganDistortionDSP::kDefaultMaxBlock;
}

}  // namespace

COrganDistortionDSP::COrganDistortionDSP(float sampleRate, long channels, long maxBlock)
    : CProcData(BlockLimit(maxBlock)),
      CDSPObject(CDSPObject::RateWord(sampleRate), channels, channels, nullptr, BlockLimit(maxBlock)),
      channels_(channels) {
    SetSampleRate(RateOrFallback(sampleRate));
    CProcData* context = this;
    left_ = std::make_unique<COrganDistortionModule>(context);
    right_ = std::make_unique<COrganDistortionModule>(context);
    left_->Init();
    right_->Init();
}

COrganDistortionDSP::~COrganDistortionDSP() = default;

long COrganDistortionDSP::ProcessList(TBufferList& list) {
    const long frames = list.frameCount;
    if (frames <= 0) return 0;
    CDenormalGuard flushDenormals;
    BeginBlock(frames, 0);
    left_->SetInput(0, list.inputs[0]);
    left_->SetOutput(0, list.outputs[0]);
    left_->Process();
    if (channels_ >= 2) {
        right_->SetInput(0, list.inputs[1]);
        right_->SetOutput(0, list.outputs[1]);
        right_->Process();
    }
    return frames;
}

void COrganDistortionDSP::Reset() {
    left_->Reset();
    right_->Reset();
}
