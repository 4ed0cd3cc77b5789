#include "plugins/eq-filter/wah/wah_dsp.h"

#include <algorithm>
#include <new>

#include "dsp/denormal_guard.h"
#include "dsp/parameter_guards.h"
#include "plugin-framework/proc_data.h"
#include "plugins/eq-filter/wah/wah_filter_network.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// Far above full scale, yet low enough that the resonant filters' states
// cannot overflow.
constexpr float kInputCeiling = 1000.0f;
constexpr long kInputSlots = 4;

long ClampChannels(long channels, long lo, long hi) { return std::clamp(channels, lo, hi); }

}  // namespace

CWahDSP::CWahDSP(float sampleRate, long sideChainChannels, long mainChannels, long maxBlock)
    : CDSPObject(CDSPObject::RateWord(sampleRate), ClampChannels(sideChainChannels, 0, 2) + ClampChannels(mainChannels, 1, 2),
                 ClampChannels(mainChannels, 1, 2), nullptr, maxBlock > 0 ? std::min(maxBlock, kMaxBlock) : kMaxBlock),
      mainChannels_(ClampChannels(mainChannels, 1, 2)),
      sideChainChannels_(ClampChannels(sideChainChannels, 0, 2)) {
    context_.reset(GCheckAlloc(new (std::nothrow) CProcData(GetMaxBlock())));
    context_->SetSampleRate(sampleRate);
    context_->SetControlInterval(kControlInterval);
    clean_.reset(GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(kInputSlots * GetMaxBlock())]()));
    network_.reset(GCheckAlloc(new (std::nothrow) CWahFilterNetwork(context_.get())));
    network_->Build();
}

// The network goes before the context it uses.
CWahDSP::~CWahDSP() { network_.reset(); }

float* CWahDSP::Sanitised(long slot, const float* in, long frames) {
    if (!in) return nullptr;
    float* out = clean_.get() + slot * GetMaxBlock();
    FiniteWithin(in, out, frames, kInputCeiling);
    return out;
}

long CWahDSP::ProcessList(TBufferList& list) {
    const long frames = std::min<long>(list.frameCount, GetMaxBlock());
    if (frames <= 0) return list.frameCount;
    CDenormalGuard flushDenormals;
    context_->BeginBlock(frames, list.blockPosition);
    float* mainL = Sanitised(0, list.inputs[0], frames);
    network_->SetInput(0, mainL);
    network_->SetOutput(0, list.outputs[0]);
    // One side-chain channel feeds both sides of the wah's envelope.
    float* sideL = nullptr;
    float* sideR = nullptr;
    if (sideChainChannels_ > 0) {
        sideL = Sanitised(2, list.inputs[mainChannels_], frames);
        sideR = sideChainChannels_ == 2 ? Sanitised(3, list.inputs[mainChannels_ + 1], frames) : sideL;
        if (sideL) network_->SetInput(2, sideL);
    }
    if (mainChannels_ == 2) {
        network_->SetInput(1, Sanitised(1, list.inputs[1], frames));
        network_->SetOutput(1, list.outputs[1]);
        if (sideR) network_->SetInput(3, sideR);
    }
    network_->Process();
    return list.frameCount;
}

void CWahDSP::Reset() { network_->Reset(); }

void CWahDSP::SetPedalPosition(float position) { network_->SetPedalPosition(position); }
