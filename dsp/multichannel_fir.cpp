#include "dsp/multichannel_fir.h"

#include <algorithm>
#include <new>
#include <thread>

#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

std::unique_ptr<float[]> ZeroedFloats(long count) {
    return std::unique_ptr<float[]>(GCheckAlloc(new (std::nothrow) float[std::max(1L, count)]()));
}

}  // namespace

CMultiChannelFIR::CMultiChannelFIR(CProcData* context, long channels, long fftOrder, long k)
    : CDSPModule(context),
      channels_(std::clamp(channels, 1L, kMaxChannels)),
      k_(k),
      fftOrder_(fftOrder),
      crossfadeLength_(long(0.02f * context->GetSampleRate())) {
    std::fill(inputs_, inputs_ + kMaxChannels, ZeroBuffer());
    std::fill(outputs_, outputs_ + kMaxChannels, ScratchBuffer());
}

CMultiChannelFIR::~CMultiChannelFIR() = default;

float* CMultiChannelFIR::SetInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (index >= 0 && index < kMaxChannels) inputs_[index] = effective;
    return effective;
}

float* CMultiChannelFIR::SetOutput(long index, float* buffer) {
    float* effective = buffer ? buffer : ScratchBuffer();
    if (index >= 0 && index < kMaxChannels) {
        outputs_[index] = effective;
        connected_[index] = effective != ScratchBuffer();
    }
    return effective;
}

void CMultiChannelFIR::Update() {
    const long maxBlock = std::max(1L, context_->GetMaxBlock());
    rampBuffer_ = ZeroedFloats(maxBlock / std::max(1L, context_->GetControlBlock()) + 1);
    outputPair_ = ZeroedFloats(2 * maxBlock);
    for (long c = 0; c < channels_; ++c) {
        // Every block of every channel runs these transforms: worth timing
        // their plans once per process.
        filters_[c].reset(GCheckAlloc(new (std::nothrow) CFIRFilter(context_, kSlots, fftOrder_, k_, true)));
        filters_[c]->Update();
        for (long j = 0; j < kSlots; ++j) filters_[c]->EnableSlot(j, j == currentSlot_);
    }
    ramp_ = std::make_unique<CParamSmoother>(context_);
    ramp_->SetMode(false);
    ramp_->SetTime(20.0f);
    ramp_->SetOutput(0, rampBuffer_.get());
    // A smoother jumps to targets set before its first block; one block now
    // makes the first crossfade glide like every later one.
    const long savedLength = context_->GetBlockLength();
    context_->SetBlockLength(0);
    ramp_->Process();
    context_->SetBlockLength(savedLength);
    crossfader_ = std::make_unique<CTriInputModule>(context_);
    crossfader_->SetRateMode(CTriInputModule::kControlMix);
    crossfader_->SetInput(0, outputPair_.get());
    crossfader_->SetInput(1, outputPair_.get() + maxBlock);
    crossfader_->SetControlInput(0, rampBuffer_.get());
    ready_ = true;
}

long CMultiChannelFIR::GetLatency() const { return filters_[0] ? filters_[0]->GetLatency() : 0; }
long CMultiChannelFIR::GetLength() const { return filters_[0] ? filters_[0]->GetLength() : 0; }

// Designs into the pending slot, which no filter sounds. The counter keeps
// Process from switching slots while any design runs, and Process holds it
// at kSwitching while it switches, so that a design never starts on a slot
// that is just being brought in. Only the designing thread waits, and only
// for the few instructions of a switch; Process never waits.
template <typename Design>
long CMultiChannelFIR::DesignAll(Design design) {
    if (!ready_) return 0;
    int designers = designers_.load(std::memory_order_acquire);
    for (;;) {
        if (designers == kSwitching) {
            std::this_thread::yield();
            designers = designers_.load(std::memory_order_acquire);
        } else if (designers_.compare_exchange_weak(designers, designers + 1, std::memory_order_acq_rel)) {
            break;
        }
    }
    const long slot = pendingSlot_.load(std::memory_order_acquire);
    for (long c = 0; c < channels_; ++c) design(*filters_[c], slot, c);
    pending_.store(true, std::memory_order_release);
    designers_.fetch_sub(1, std::memory_order_acq_rel);
    return channels_;
}

long CMultiChannelFIR::SetMagnitudes(long arrays, long bins, const float* const* magnitudes, bool minimumPhase) {
    if (!magnitudes) return 0;
    return DesignAll([&](CFIRFilter& f, long slot, long c) {
        f.SetMagnitude(slot, bins, magnitudes[arrays == channels_ ? c : 0], minimumPhase);
    });
}

long CMultiChannelFIR::SetResponses(long arrays, long count, const float* freqs, const float* const* values,
                                    bool minimumPhase) {
    if (!values) return 0;
    return DesignAll([&](CFIRFilter& f, long slot, long c) {
        f.SetResponse(slot, count, freqs, values[arrays == channels_ ? c : 0], minimumPhase);
    });
}

// Every channel takes the same response: it is designed and transformed
// once, for the first channel's filter, and the others take its taps and
// its transformed partitions (the filters are all made alike, and a design
// depends on nothing but its inputs).
long CMultiChannelFIR::SetResponse(long count, const float* freqs, const float* values, bool minimumPhase) {
    return DesignAll([&](CFIRFilter& f, long slot, long c) {
        if (c == 0) f.SetResponse(slot, count, freqs, values, minimumPhase);
        else f.SetImpulseOf(*filters_[0], slot);
    });
}

void CMultiChannelFIR::EnableSlots() {
    for (long j = 0; j < kSlots; ++j) {
        const bool on = j == currentSlot_ || (state_ != kSteady && j == nextSlot_);
        for (long c = 0; c < channels_; ++c) filters_[c]->EnableSlot(j, on);
    }
}

void CMultiChannelFIR::Reset() {
    if (!ready_) return;
    for (long c = 0; c < channels_; ++c) filters_[c]->Reset();
    ramp_->Reset();
    const long maxBlock = std::max(1L, context_->GetMaxBlock());
    std::fill_n(rampBuffer_.get(), maxBlock / std::max(1L, context_->GetControlBlock()) + 1, 0.0f);
    std::fill_n(outputPair_.get(), 2 * maxBlock, 0.0f);
    // A reset jumps to the newest response: the one being brought in, or a
    // finished design waiting in the pending slot. The pending slot is taken
    // only while no design runs (as Process takes it); a design under way
    // keeps its slot and is brought in by the next block.
    if (state_ != kSteady) {
        currentSlot_ = nextSlot_;
        state_ = kSteady;
        warmUp_ = -1;
        crossfadeCountdown_ = -1;
    }
    if (int idle = 0; designers_.compare_exchange_strong(idle, kSwitching, std::memory_order_acq_rel)) {
        const long pendingSlot = pendingSlot_.load(std::memory_order_acquire);
        if (pending_.load(std::memory_order_acquire)) {
            pending_.store(false, std::memory_order_release);
            currentSlot_ = pendingSlot;
        }
        const long newPending = (currentSlot_ + 1) % kSlots;
        pendingSlot_.store(newPending, std::memory_order_release);
        for (long c = 0; c < channels_; ++c) filters_[c]->EnableSlot(newPending, false);
        designers_.store(0, std::memory_order_release);
    }
    nextSlot_ = currentSlot_;
    reset_ = true;
}

void CMultiChannelFIR::Process() {
    if (!IsEnabled() || !ready_) return;
    const bool reset = reset_;
    reset_ = false;
    const long L = context_->GetBlockLength();
    const long maxBlock = std::max(1L, context_->GetMaxBlock());
    if (state_ == kCrossfading && crossfadeCountdown_ == crossfadeLength_) {
        ramp_->SetTarget(0.0f, true);
        ramp_->SetTime(float(crossfadeLength_) * 1000.0f / context_->GetSampleRate());
        ramp_->SetTarget(1.0f, false);
    } else if (int idle = 0; state_ == kSteady && pending_.load(std::memory_order_acquire) &&
                                designers_.compare_exchange_strong(idle, kSwitching, std::memory_order_acq_rel)) {
        const long pendingSlot = pendingSlot_.load(std::memory_order_acquire);
        if (reset) {
            currentSlot_ = pendingSlot;
            warmUp_ = -1;
        } else {
            state_ = kWarmingUp;
            nextSlot_ = pendingSlot;
            warmUp_ = GetLatency() + GetLength() / 2;
        }
        const long newPending = (pendingSlot + 1) % kSlots;
        pendingSlot_.store(newPending, std::memory_order_release);
        for (long c = 0; c < channels_; ++c) filters_[c]->EnableSlot(newPending, false);
        pending_.store(false, std::memory_order_release);
        designers_.store(0, std::memory_order_release);
    }
    EnableSlots();
    float* first = outputPair_.get();
    float* second = outputPair_.get() + maxBlock;
    if (state_ == kCrossfading) ramp_->Process();
    for (long c = 0; c < channels_; ++c) {
        if (!connected_[c]) continue;
        CFIRFilter& f = *filters_[c];
        f.SetInput(0, inputs_[c]);
        if (state_ == kCrossfading) {
            f.SetOutput(currentSlot_, first);
            f.SetOutput(nextSlot_, second);
            f.Process();
            crossfader_->SetOutput(0, outputs_[c]);
            crossfader_->Process();
        } else {
            f.SetOutput(currentSlot_, outputs_[c]);
            if (state_ == kWarmingUp) f.SetOutput(nextSlot_, second);
            f.Process();
        }
    }
    if (state_ == kWarmingUp) {
        warmUp_ -= L;
        if (warmUp_ <= 0) {
            state_ = kCrossfading;
            warmUp_ = -1;
            crossfadeCountdown_ = crossfadeLength_;
        }
    } else if (state_ == kCrossfading) {
        crossfadeCountdown_ -= L;
        if (crossfadeCountdown_ <= 0) {
            state_ = kSteady;
            currentSlot_ = nextSlot_;
            crossfadeCountdown_ = -1;
            warmUp_ = -1;
        }
    }
}
