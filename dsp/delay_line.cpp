#include "dsp/delay_line.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "dsp/convolver.h"
#include "dsp/fir_head_lanes.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

long PowerOfTwoAtLeast(long n) {
    long p = 1;
    while (p < n) p <<= 1;
    return p;
}

}  // namespace

CDelayLine::CDelayLine(CProcData* context, long /*layout*/, long channels, long /*voices*/, long maxTaps)
    : CDSPModule(context), channels_(channels) {
    if (channels < 1 || channels > kMaxChannels || maxTaps < 1) GCheckAlloc(nullptr);
    const long maxBlock = std::max(context->GetMaxBlock(), 1L);
    capacity_ = std::max(PowerOfTwoAtLeast(maxTaps + maxBlock - 1), 2 * kHeadTaps);
    history_.reset(GCheckAlloc(new (std::nothrow) float[size_t(2 * capacity_ * channels_)]()));
    tailOutput_.reset(GCheckAlloc(new (std::nothrow) float[size_t(maxBlock)]()));
    for (long c = 0; c < kMaxChannels; ++c) {
        inputs_[c] = ZeroBuffer();
        outputs_[c] = ScratchBuffer();
    }
    for (long c = 0; c < channels_; ++c) {
        tails_[c].reset(GCheckAlloc(new (std::nothrow) CConvolver(context)));
        if (tails_[c]->Init(kTailOrder, kTailSlots) != 0) GCheckAlloc(nullptr);
        tails_[c]->SetIRLength(capacity_ - kHeadTaps);
        for (long s = 0; s < kTailSlots; ++s) {
            tails_[c]->SetSlotEnabled(s, false);
            tails_[c]->SetOutput(s, tailOutput_.get());
        }
        tails_[c]->Reset();
    }
    high_ = context->GetSampleRate() * 0.5f;
}

CDelayLine::~CDelayLine() = default;

float* CDelayLine::SetInput(long channel, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (channel >= 0 && channel < channels_) {
        inputs_[channel] = effective;
        tails_[channel]->SetInput(0, effective);
    }
    return effective;
}

float* CDelayLine::SetOutput(long channel, float* buffer) {
    float* effective = buffer ? buffer : ScratchBuffer();
    if (channel >= 0 && channel < channels_) outputs_[channel] = effective;
    return effective;
}

void CDelayLine::Reset() {
    std::fill_n(history_.get(), 2 * capacity_ * channels_, 0.0f);
    writeIndex_ = 0;
    for (long c = 0; c < channels_; ++c) tails_[c]->Reset();
}

void CDelayLine::SetBandLimits(float low, float high) {
    const float nyquist = context_->GetSampleRate() * 0.5f;
    high_ = std::clamp(high, 0.0f, nyquist);
    low_ = std::clamp(low, 0.0f, high_);
}

// Runs on the setting thread: the response is laid out with its onset and
// split into head and tail; the audio thread takes it over at its next block.
void CDelayLine::SetTaps(long line, long, long count, long onset, const float* taps, float scale) {
    if (line != 0) return;
    TTapSet set;
    set.onset = std::clamp(onset, 0L, capacity_ - 1);
    set.count = taps ? std::clamp(count, 0L, capacity_ - set.onset) : 1;
    std::vector<float> response(size_t(set.onset + set.count), 0.0f);
    for (long k = 0; k < set.count; ++k) response[size_t(set.onset + k)] = taps ? taps[k] * scale : scale;
    const long length = long(response.size());
    set.headCount = std::max(1L, std::min(length, kHeadTaps));
    set.reversed.reset(GCheckAlloc(new (std::nothrow) float[size_t(set.headCount)]()));
    for (long k = 0; k < std::min(length, kHeadTaps); ++k) set.reversed[size_t(set.headCount - 1 - k)] = response[size_t(k)];
    set.tailCount = std::max(0L, length - kHeadTaps);
    if (set.tailCount > 0) {
        set.tail.reset(GCheckAlloc(new (std::nothrow) float[size_t(set.tailCount)]));
        std::copy(response.begin() + kHeadTaps, response.end(), set.tail.get());
    }
    set.serial = ++nextSerial_;
    pending_.Back() = std::move(set);
    pending_.Publish();
}

// On the audio thread: the tail goes into the slot not in use, which is
// then switched on in place of the other.
void CDelayLine::LoadTail(const TTapSet& set) {
    const long slot = set.tailCount > 0 ? (activeSlot_ == 0 ? 1 : 0) : -1;
    for (long c = 0; c < channels_; ++c) {
        if (slot >= 0) {
            tails_[c]->ClearSlot(slot);
            for (long at = 0; at < set.tailCount; at += kHeadTaps)
                tails_[c]->AddPartition(set.tail.get() + at, slot, std::min(kHeadTaps, set.tailCount - at));
        }
        if (activeSlot_ >= 0) tails_[c]->SetSlotEnabled(activeSlot_, false);
        if (slot >= 0) tails_[c]->SetSlotEnabled(slot, true);
    }
    activeSlot_ = slot;
}

void CDelayLine::Process() {
    const long frames = std::min(context_->GetBlockLength(), capacity_);
    if (frames <= 0) return;
    // The front slot stays the reader's until its next Front(), so its
    // taps may be used through a plain pointer for the whole block.
    const TTapSet& front = pending_.Front();
    active_.count = front.count;
    active_.onset = front.onset;
    if (front.serial != loadedSerial_) {
        LoadTail(front);
        loadedSerial_ = front.serial;
    }
    const float* head = front.reversed.get();
    const long headCount = head ? front.headCount : 0;
    const long start = writeIndex_;
    for (long c = 0; c < channels_; ++c) {
        writeIndex_ = start;
        ProcessChannel(c, frames, head, headCount);
        // The convolution runs even without a tail, so that its input
        // history is current when a response with a tail comes.
        tails_[c]->Process();
        if (activeSlot_ < 0) continue;
        float* out = outputs_[c];
        const float* tail = tailOutput_.get();
        for (long n = 0; n < frames; ++n) out[n] += tail[n];
    }
}

void CDelayLine::ProcessChannel(long channel, long frames, const float* head, long headCount) {
    float* history = history_.get() + 2 * capacity_ * channel;
    const float* in = inputs_[channel];
    float* out = outputs_[channel];
    const long mask = capacity_ - 1;
    long w = writeIndex_;
    // Runs that stop where the write index wraps, so that each output's
    // window lies in one piece right behind the previous one's. The run's
    // input is all in the history before any output is written, which also
    // lets the output be the input buffer.
    for (long n = 0; n < frames;) {
        const long run = std::min(frames - n, capacity_ - w);
        for (long i = 0; i < run; ++i) history[w + i] = history[w + i + capacity_] = in[n + i];
        // The newest sample of output n lies at w + capacity; the head
        // spans the headCount samples that end there.
        const long newest = w + capacity_;
        if (!head)
            std::copy_n(history + newest, run, out + n);
        else
            dsp::RunFirHead(head, headCount, history + newest - headCount + 1, out + n, run, headWidth_);
        n += run;
        w = (w + run) & mask;
    }
    writeIndex_ = w;
}
