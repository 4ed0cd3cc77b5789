#include "plugins/reverb/convolution/convolver_pair.h"

#include <algorithm>
#include <new>

#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

std::unique_ptr<float[]> ZeroedFloats(long count) {
    return std::unique_ptr<float[]>(GCheckAlloc(new (std::nothrow) float[std::max(1L, count)]()));
}

}  // namespace

CConvolverPair::CConvolverPair(CProcData* context, long outputs)
    : CDSPModule(context), outputs_(std::max(1L, outputs)), maxBlock_(context->GetMaxBlock()), input_(ZeroBuffer()) {
    slots_.reset(GCheckAlloc(new (std::nothrow) float*[outputs_]));
    std::fill_n(slots_.get(), outputs_, ScratchBuffer());
    shortResults_ = ZeroedFloats(outputs_ * maxBlock_);
    longResults_ = ZeroedFloats(outputs_ * maxBlock_);
    padded_ = ZeroedFloats(kLongBlock);
    short_.reset(GCheckAlloc(new (std::nothrow) CConvolver(context)));
    long_.reset(GCheckAlloc(new (std::nothrow) CConvolver(context)));
    short_->Setup(kShortExponent, 0, outputs_);
    long_->Setup(kLongExponent, 0, outputs_);
    for (long s = 0; s < outputs_; ++s) {
        short_->SetOutput(s, shortResults_.get() + s * maxBlock_);
        long_->SetOutput(s, longResults_.get() + s * maxBlock_);
    }
}

CConvolverPair::~CConvolverPair() = default;

void CConvolverPair::SetInputBuffer(float* input) {
    input_ = input ? input : ZeroBuffer();
    short_->SetInput(0, input_);
    long_->SetInput(0, input_);
}

void CConvolverPair::SetSlotOutput(float* buffer, long slot) {
    if (slot < 0 || slot >= outputs_) return;
    slots_[slot] = buffer ? buffer : ScratchBuffer();
}

void CConvolverPair::SetIRLength(long samples) {
    short_->SetIRLength(std::min(samples, kSplitPoint));
    long_->SetIRLength(samples - kSplitPoint);
    short_->Reset(0);
    long_->Reset(0);
}

void CConvolverPair::AddPartitions(CConvolver& convolver, const float* samples, long count, long slot, float* padded) {
    const long block = convolver.GetBlockSize();
    long done = 0;
    do {
        const long c = std::min(count - done, block);
        const float* source = samples + done;
        if (c < block) {
            std::fill_n(padded, block, 0.0f);
            if (c > 0) std::copy_n(samples + done, c, padded);
            source = padded;
        }
        convolver.AddPartition(source, slot, 0);
        done += c;
    } while (done < count);
}

void CConvolverPair::AddIR(const float* samples, long count, long slot) {
    if (slot < 0 || slot >= outputs_ || !samples || count < 0) return;
    const long head = std::min(count, kSplitPoint);
    AddPartitions(*short_, samples, head, slot, padded_.get());
    if (count > kSplitPoint) AddPartitions(*long_, samples + kSplitPoint, count - kSplitPoint, slot, padded_.get());
}

void CConvolverPair::Reset(long stagger) {
    short_->Reset(stagger);
    long_->Reset(stagger);
    std::fill_n(shortResults_.get(), outputs_ * maxBlock_, 0.0f);
    std::fill_n(longResults_.get(), outputs_ * maxBlock_, 0.0f);
}

void CConvolverPair::Process() {
    const long frames = std::clamp(context_->GetBlockLength(), 0L, maxBlock_);
    // A slot the convolvers skip (switched off or being loaded) must not
    // repeat its last block.
    for (long s = 0; s < outputs_; ++s) {
        std::fill_n(shortResults_.get() + s * maxBlock_, frames, 0.0f);
        std::fill_n(longResults_.get() + s * maxBlock_, frames, 0.0f);
    }
    short_->Process();
    long_->Process();
    for (long s = 0; s < outputs_; ++s) {
        const float* head = shortResults_.get() + s * maxBlock_;
        const float* tail = longResults_.get() + s * maxBlock_;
        float* out = slots_[s];
        for (long k = 0; k < frames; ++k) out[k] += head[k] + tail[k];
    }
}

void CConvolverPair::WarmUp() {
    short_->WarmUp();
    long_->WarmUp();
}
