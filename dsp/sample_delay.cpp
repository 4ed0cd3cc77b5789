#include "dsp/sample_delay.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "toolkit/foundation/exceptions.h"

CSampleDelayDSP::CSampleDelayDSP(float sampleRate, long inputs, long outputs, long ringLength)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, outputs, nullptr, 0),
      ringLength_(ringLength),
      mask_(ringLength - 1) {
    const bool channelsValid = outputs >= 1 && outputs <= kMaxChannels && (inputs == outputs || inputs == 1);
    if (!channelsValid || ringLength < 1 || !std::has_single_bit(static_cast<unsigned long>(ringLength)))
        throw GSysMemoryException();
    rings_.assign(static_cast<size_t>(outputs * ringLength), 0.0f);
    for (long c = 0; c < kMaxChannels; ++c) {
        inUse_[c] = -1;
        delay_[c].store(0, std::memory_order_relaxed);
    }
}

void CSampleDelayDSP::SetDelay(long channel, float samples) {
    if (channel < 0 || channel >= GetOutputChannels()) return;
    // NaN holds at 0 like every value below it.
    const float held = samples >= 0.0f ? std::min(samples, static_cast<float>(mask_)) : 0.0f;
    delay_[channel].store(static_cast<int32_t>(held + 0.5f), std::memory_order_relaxed);
}

long CSampleDelayDSP::GetDelay(long channel) const {
    if (channel < 0 || channel >= GetOutputChannels()) return 0;
    return std::min<long>(delay_[channel].load(std::memory_order_relaxed), mask_);
}

long CSampleDelayDSP::Reset() {
    std::fill(rings_.begin(), rings_.end(), 0.0f);
    std::fill(std::begin(write_), std::end(write_), 0L);
    return 0;
}

long CSampleDelayDSP::ResetAsNew() {
    Reset();
    std::fill(std::begin(inUse_), std::end(inUse_), -1);
    return 0;
}

long CSampleDelayDSP::ProcessList(TBufferList& list) {
    if (GetInputChannels() == GetOutputChannels()) ProcessChannels(list);
    else ProcessChannelsShared(list);
    return list.frameCount;
}

// A steady delay may write the whole block into the ring and then read the
// whole block out, as runs of copies, when no sample written in the block
// lands on a slot that a later output of the block still reads (the block
// and the delay fit in the ring), and when the output does not partly
// overlap the input (one and the same buffer is fine: every input is read
// before any output is written). Otherwise it goes sample by sample.
bool CSampleDelayDSP::CopiesThroughTheRing(const float* in, const float* out, long frames, long delay) const {
    if (frames + delay > ringLength_) return false;
    if (!in || !out || in == out) return true;
    return out + frames <= in || in + frames <= out;
}

void CSampleDelayDSP::WriteRing(float* ring, long start, const float* in, long frames) const {
    const long first = std::min(frames, ringLength_ - start);
    if (in) {
        std::copy(in, in + first, ring + start);
        std::copy(in + first, in + frames, ring);
    } else {
        std::fill(ring + start, ring + start + first, 0.0f);
        std::fill(ring, ring + (frames - first), 0.0f);
    }
}

void CSampleDelayDSP::ReadRing(const float* ring, long start, float* out, long frames) const {
    const long first = std::min(frames, ringLength_ - start);
    std::copy(ring + start, ring + start + first, out);
    std::copy(ring, ring + (frames - first), out + first);
}

long CSampleDelayDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel < 0 || channel >= GetOutputChannels() || frames <= 0) return std::max(0L, frames);
    float* ring = rings_.data() + channel * ringLength_;
    long p = write_[channel];
    const long d = GetDelay(channel);
    const long d0 = inUse_[channel];
    // The write comes first, so that a delay of 0 passes the input itself;
    // input and output may be one buffer.
    if (d == d0 && CopiesThroughTheRing(in, out, frames, d)) {
        WriteRing(ring, p, in, frames);
        if (out) ReadRing(ring, (p - d) & mask_, out, frames);
        p = (p + frames) & mask_;
    } else if (d == d0) {
        for (long j = 0; j < frames; ++j) {
            ring[p] = in ? in[j] : 0.0f;
            if (out) out[j] = ring[(p - d) & mask_];
            p = (p + 1) & mask_;
        }
    } else {
        inUse_[channel] = static_cast<int32_t>(d);
        const float step = 1.0f / static_cast<float>(frames);
        float g = 0.0f;
        for (long j = 0; j < frames; ++j) {
            ring[p] = in ? in[j] : 0.0f;
            const float fresh = ring[(p - d) & mask_];
            const double old = ring[(p - d0) & mask_];
            if (out) out[j] = static_cast<float>(g * fresh + (1.0 - g) * old);
            p = (p + 1) & mask_;
            g += step;
        }
    }
    write_[channel] = p;
    return frames;
}
