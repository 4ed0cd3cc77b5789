#include "plugins/metering-utility/tempo_detect_fx.h"

#include <algorithm>
#include <bit>

#include "toolkit/foundation/exceptions.h"

namespace {

constexpr long kBands = 8;

}  // namespace

CTempoDetectFX::CTempoDetectFX(float sampleRate, long channels, long maxBlock)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), channels, channels, nullptr, maxBlock),
      channels_(channels) {
    if (channels < 1 || channels > kMaxChannels || maxBlock < 1) GCheckAlloc(nullptr);
    context_ = std::make_unique<CProcData>(maxBlock);
    context_->SetSampleRate(sampleRate);
    context_->SetControlBlock(1);
    detector_ = std::make_unique<CBeatDetect>(context_.get(), false, kBands, true);
}

// The detector goes before its context.
CTempoDetectFX::~CTempoDetectFX() { detector_.reset(); }

long CTempoDetectFX::ProcessList(TBufferList& list) {
    const long frames = std::clamp(long(list.frameCount), 0L, context_->GetMaxBlock());
    context_->BeginBlock(frames, list.blockPosition);
    for (long i = 0; i < channels_; ++i) {
        detector_->SetInput(i, list.inputs ? list.inputs[i] : nullptr);
        detector_->SetOutput(i, list.outputs ? list.outputs[i] : nullptr);
    }
    detector_->Analyse(nullptr, 1);
    BypassCopy(list, -1);
    return 0;
}

const void* CTempoDetectFX::GetData(long request, long size, long, bool swap) {
    // The answer is one 4-byte cell: a reader wanting more would read past it.
    if (size < 0 || size > long(sizeof answer_)) return nullptr;
    switch (request) {
        case kState:
            answer_.asLong = int32_t(detector_->GetState());
            detector_->TakeStateChanged();
            break;
        case kTempo:
            answer_.asFloat = detector_->GetCurrentTempo();
            detector_->TakeTempoChanged();
            break;
        default: answer_.asBits = 0; break;
    }
    answer_.SwapIf(swap);
    return &answer_;
}

void CTempoDetectFX::ResetDetector() { detector_->RequestReset(); }
