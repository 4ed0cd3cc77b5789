#include "dsp/ring_delay.h"

#include <algorithm>
#include <climits>
#include <new>

#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

int32_t RingSize(long maxLength) {
    // Capped so the size stays a positive int32 power of two.
    const long wanted = std::min(maxLength, 1L << 30);
    int32_t size = 1;
    while (size < wanted) size <<= 1;
    return size;
}

}  // namespace

CRingDelay::CRingDelay(CProcData* context, long maxLength, long channels)
    : CDSPModule(context),
      channels_(static_cast<int32_t>(std::clamp(channels, 1L, static_cast<long>(kMaxChannels)))),
      mask_(RingSize(maxLength) - 1),
      size_(RingSize(maxLength)) {
    for (int c = 0; c < kMaxChannels; ++c) {
        inputs_[c] = ZeroBuffer();
        outputs_[c] = ScratchBuffer();
    }
}

CRingDelay::~CRingDelay() = default;

float* CRingDelay::SetInput(long index, float* buffer) {
    if (index < 0 || index >= channels_) return buffer;
    inputs_[index] = buffer ? buffer : ZeroBuffer();
    UpdateInPlace();
    return inputs_[index];
}

float* CRingDelay::SetOutput(long index, float* buffer) {
    if (index < 0 || index >= channels_) return buffer;
    outputs_[index] = buffer ? buffer : ScratchBuffer();
    UpdateInPlace();
    return outputs_[index];
}

void CRingDelay::UpdateInPlace() {
    for (int c = 0; c < channels_; ++c)
        if (inputs_[c] == outputs_[c]) inPlace_ = true;
}

void CRingDelay::Update() {
    lines_.reset(GCheckAlloc(new (std::nothrow) float[static_cast<long>(size_) * channels_]()));
}

void CRingDelay::Reset() {
    if (lines_) std::fill_n(lines_.get(), static_cast<long>(size_) * channels_, 0.0f);
}

void CRingDelay::SetDelayTime(float ms) { SetDelaySamples(static_cast<long>(0.001f * ms * context_->GetSampleRate())); }

void CRingDelay::SetDelaySamples(long samples) { delay_ = static_cast<int32_t>(std::clamp(samples, 0L, static_cast<long>(INT32_MAX))); }

void CRingDelay::Process() { ProcessGroup(1, 0, nullptr); }

void CRingDelay::ProcessGroup(long count, long, CDSPModule** group) {
    if (group)
        for (long i = 1; i < count; ++i)
            if (group[i]) group[i]->ProcessGroup(count, i, group);
    if (!IsEnabled() || !lines_) return;
    const long frames = context_->GetBlockLength();
    if (inPlace_)
        ProcessInPlace(frames);
    else
        ProcessSeparate(frames);
}

void CRingDelay::ProcessSeparate(long frames) {
    int32_t end = write_;
    for (int c = 0; c < channels_; ++c) {
        float* line = lines_.get() + static_cast<long>(c) * size_;
        const float* in = inputs_[c];
        float* out = outputs_[c];
        int32_t p = write_;
        for (long k = 0; k < frames; ++k) {
            line[p] = in[k];
            out[k] = line[(p - delay_) & mask_];
            p = (p + 1) & mask_;
        }
        for (long k = 0; k < frames; ++k) out[k] = delayedGain_ * out[k] + directGain_ * in[k];
        end = p;
    }
    write_ = end;
}

void CRingDelay::ProcessInPlace(long frames) {
    int32_t p = write_;
    for (long k = 0; k < frames; ++k) {
        const int32_t r = (p - delay_) & mask_;
        for (int c = 0; c < channels_; ++c) {
            float* line = lines_.get() + static_cast<long>(c) * size_;
            const float x = inputs_[c][k];
            line[p] = x;
            outputs_[c][k] = directGain_ * x + delayedGain_ * line[r];
        }
        p = (p + 1) & mask_;
    }
    write_ = p;
}
