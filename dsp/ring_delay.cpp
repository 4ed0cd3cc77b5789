#include "dsp/ring_delay.h"

#include <algorithm>
#include <new>

#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

CRingDelay::CRingDelay(CProcData* context, long maxDelay, long channels)
    : CDSPModule(context), channels_(static_cast<int32_t>(std::clamp(channels, 1L, static_cast<long>(kMaxChannels)))) {
    int32_t capacity = 1;
    while (capacity < maxDelay) capacity <<= 1;
    capacity_ = capacity;
    for (int c = 0; c < kMaxChannels; ++c) {
        inputs_[c] = ZeroBuffer();
        outputs_[c] = ScratchBuffer();
    }
}

CRingDelay::~CRingDelay() = default;

float* CRingDelay::SetInput(long index, float* buffer) {
    if (index < 0 || index >= channels_) return buffer;
    return inputs_[index] = buffer ? buffer : ZeroBuffer();
}

float* CRingDelay::SetOutput(long index, float* buffer) {
    if (index < 0 || index >= channels_) return buffer;
    return outputs_[index] = buffer ? buffer : ScratchBuffer();
}

void CRingDelay::Update() {
    rings_.reset(GCheckAlloc(new (std::nothrow) float[static_cast<long>(capacity_) * channels_]()));
}

void CRingDelay::Reset() {
    if (rings_) std::fill_n(rings_.get(), static_cast<long>(capacity_) * channels_, 0.0f);
    write_ = 0;
}

void CRingDelay::SetDelay(long samples) { delay_ = static_cast<int32_t>(std::clamp(samples, 0L, static_cast<long>(capacity_ - 1))); }

void CRingDelay::Process() {
    if (!IsEnabled() || !rings_) return;
    const long frames = context_->GetBlockLength();
    const int32_t mask = capacity_ - 1;
    for (long t = 0; t < frames; ++t) {
        for (int c = 0; c < channels_; ++c) {
            float* ring = rings_.get() + static_cast<long>(c) * capacity_;
            ring[write_] = inputs_[c][t];
            outputs_[c][t] = ring[(write_ - delay_) & mask];
        }
        write_ = (write_ + 1) & mask;
    }
}
