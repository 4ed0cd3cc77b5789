#include "dsp/delay_line.h"

#include <algorithm>
#include <cstring>
#include <new>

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
    capacity_ = PowerOfTwoAtLeast(maxTaps + std::max(context->GetMaxBlock(), 1L) - 1);
    history_.reset(GCheckAlloc(new (std::nothrow) float[size_t(2 * capacity_ * channels_)]()));
    for (long c = 0; c < kMaxChannels; ++c) {
        inputs_[c] = ZeroBuffer();
        outputs_[c] = ScratchBuffer();
    }
    high_ = context->GetSampleRate() * 0.5f;
}

CDelayLine::~CDelayLine() = default;

float* CDelayLine::SetInput(long channel, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (channel >= 0 && channel < channels_) inputs_[channel] = effective;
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
}

void CDelayLine::SetBandLimits(float low, float high) {
    const float nyquist = context_->GetSampleRate() * 0.5f;
    high_ = std::clamp(high, 0.0f, nyquist);
    low_ = std::clamp(low, 0.0f, high_);
}

void CDelayLine::SetTaps(long line, long, long count, long onset, const float* taps, float scale) {
    if (line != 0) return;
    TTapSet set;
    set.onset = std::clamp(onset, 0L, capacity_ - 1);
    set.count = taps ? std::clamp(count, 0L, capacity_ - set.onset) : 1;
    // Built here, on the setting thread; the audio thread only swaps it in.
    set.reversed.reset(GCheckAlloc(new (std::nothrow) float[size_t(std::max(set.count, 1L))]));
    if (!taps) {
        set.reversed[0] = scale;
    } else {
        for (long k = 0; k < set.count; ++k) set.reversed[set.count - 1 - k] = taps[k] * scale;
    }
    pending_.Back() = std::move(set);
    pending_.Publish();
}

void CDelayLine::Process() {
    const long frames = std::min(context_->GetBlockLength(), capacity_);
    if (frames <= 0) return;
    // The front slot stays the reader's until its next Front(), so its
    // taps may be used through a plain pointer for the whole block.
    const TTapSet& front = pending_.Front();
    active_.count = front.count;
    active_.onset = front.onset;
    activeTaps_ = front.reversed.get();
    const long start = writeIndex_;
    for (long c = 0; c < channels_; ++c) {
        writeIndex_ = start;
        ProcessChannel(c, frames);
    }
}

void CDelayLine::ProcessChannel(long channel, long frames) {
    float* history = history_.get() + 2 * capacity_ * channel;
    const float* in = inputs_[channel];
    float* out = outputs_[channel];
    const long mask = capacity_ - 1;
    const float* taps = activeTaps_;
    const long count = taps ? active_.count : 0;
    const long onset = active_.onset;
    long w = writeIndex_;
    for (long n = 0; n < frames; ++n) {
        history[w] = history[w + capacity_] = in[n];
        // The newest sample lies at w + capacity; the window ends onset
        // samples before it and spans count samples.
        const long newest = w + capacity_ - onset;
        float y;
        if (!taps) {
            y = history[newest];
        } else {
            const float* x = history + newest - count + 1;
            // Eight independent sums that the compiler keeps in vector
            // lanes; their order of addition is fixed, so results repeat.
            float s[8] = {};
            long k = 0;
            for (; k + 8 <= count; k += 8)
                for (int j = 0; j < 8; ++j) s[j] += taps[k + j] * x[k + j];
            for (; k < count; ++k) s[0] += taps[k] * x[k];
            y = ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
        }
        out[n] = y;
        w = (w + 1) & mask;
    }
    writeIndex_ = w;
}
