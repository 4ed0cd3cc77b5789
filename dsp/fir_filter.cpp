#include "dsp/fir_filter.h"

#include <algorithm>
#include <new>

#include "plugin-framework/proc_data.h"
#include "dsp/convolver.h"
#include "toolkit/foundation/exceptions.h"

CFIRFilter::CFIRFilter(CProcData* context, long slots, long fftOrder, long k, bool measured) : CDSPModule(context) {
    fftOrder = std::clamp(fftOrder, 2L, 13L);
    k = std::max(k, fftOrder - 1);
    design_.reset(GCheckAlloc(new (std::nothrow) CFIRDesign(context->GetSampleRate(), k)));
    convolver_.reset(GCheckAlloc(new (std::nothrow) CConvolver(context)));
    if (convolver_->Setup(fftOrder, design_->GetLength(), std::max(1L, slots), measured) != 0) GCheckAlloc(nullptr);
    partition_ = convolver_->GetBlockSize();
}

CFIRFilter::~CFIRFilter() = default;

float* CFIRFilter::SetInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index == 0) convolver_->SetInput(0, effective);
    return effective;
}

float* CFIRFilter::SetOutput(long slot, float* buffer) { return convolver_->SetOutput(slot, buffer); }

void CFIRFilter::Reset() { convolver_->Reset(0); }

void CFIRFilter::Process() {
    if (IsEnabled()) convolver_->Process();
}

void CFIRFilter::EnableSlot(long slot, bool on) { convolver_->SetSlotEnabled(slot, on); }

long CFIRFilter::GetLatency() const { return convolver_->GetLatency(); }

long CFIRFilter::GetLength() const { return design_->GetLength(); }

void CFIRFilter::Load(long slot) {
    if (slot < 0 || slot >= convolver_->GetSlots()) return;
    convolver_->ClearSlot(slot);
    const float* impulse = design_->GetImpulse();
    const long length = design_->GetLength();
    for (long fed = 0; fed < length; fed += partition_) {
        convolver_->AddPartition(impulse + fed, slot, std::min(partition_, length - fed));
    }
}

void CFIRFilter::SetImpulse(long slot, long count, const float* samples, bool minimumPhase) {
    design_->SetImpulse(count, samples, minimumPhase);
    Load(slot);
}

void CFIRFilter::SetImpulseOf(const CFIRFilter& from, long slot) {
    const CFIRDesign& design = *from.design_;
    design_->SetImpulse(design.GetLength(), design.GetImpulse(), false);
    if (slot < 0 || slot >= convolver_->GetSlots()) return;
    if (design.GetLength() != design_->GetLength() || convolver_->CopySlot(*from.convolver_, slot) != 0) Load(slot);
}

void CFIRFilter::SetMagnitude(long slot, long bins, const float* magnitudes, bool minimumPhase) {
    design_->DesignFromMagnitude(bins, magnitudes, minimumPhase);
    Load(slot);
}

void CFIRFilter::SetResponse(long slot, long count, const float* freqs, const float* values, bool minimumPhase) {
    design_->DesignFromResponse(count, freqs, values, minimumPhase);
    Load(slot);
}

void CFIRFilter::SetLowpass(long slot, float divisor, bool minimumPhase, bool chebyshevWindow, float sidelobeDb) {
    design_->DesignLowpass(divisor, minimumPhase, chebyshevWindow, sidelobeDb);
    Load(slot);
}
