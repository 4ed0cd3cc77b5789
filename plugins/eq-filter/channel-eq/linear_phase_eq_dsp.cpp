#include "plugins/eq-filter/channel-eq/linear_phase_eq_dsp.h"

#include <bit>
#include <cstdint>
#include <stdexcept>

#include "dsp/multichannel_fir.h"
#include "plugin-framework/proc_data.h"

CLinearPhaseEQDSP::CLinearPhaseEQDSP(float rate, long channels, long maxBlock, long partitionOrder, long designOrder)
    : CDSPObject(long(std::bit_cast<int32_t>(rate)), channels, channels, nullptr, maxBlock), channels_(channels) {
    if (channels < 1 || channels > kMaxChannels) throw std::invalid_argument("linear-phase EQ: 1 to 16 channels");
    context_ = std::make_unique<CProcData>(maxBlock);
    context_->SetSampleRate(rate);
    context_->SetControlBlock(1);
    bank_ = std::make_unique<CMultiChannelFIR>(context_.get(), channels, partitionOrder, designOrder);
    bank_->Update();
}

// The bank goes before the context it refers to.
CLinearPhaseEQDSP::~CLinearPhaseEQDSP() { bank_.reset(); }

void CLinearPhaseEQDSP::SetCurve(long count, const float* frequencies, const float* magnitudes) {
    if (count < 1 || !frequencies || !magnitudes) return;
    bank_->SetResponse(count, frequencies, magnitudes, false);
}

long CLinearPhaseEQDSP::GetLatency() const { return bank_->GetLatency() + bank_->GetLength() / 2; }

void CLinearPhaseEQDSP::Reset() { bank_->Reset(); }

long CLinearPhaseEQDSP::ProcessList(TBufferList& list) {
    const long frames = list.frameCount > 0 ? list.frameCount : 0;
    context_->BeginBlock(frames, list.blockPosition);
    for (long i = 0; i < channels_; ++i) {
        bank_->SetInput(i, list.inputs ? list.inputs[i] : nullptr);
        bank_->SetOutput(i, list.outputs ? list.outputs[i] : nullptr);
    }
    bank_->Process();
    return frames;
}
