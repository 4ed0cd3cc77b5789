#pragma once
// A multichannel delay by whole samples, up to one ring length less one.
// A changed delay takes effect at the next block, which crossfades linearly
// from the old read position to the new one, so a change never clicks. One
// input may feed several outputs.

#include <atomic>
#include <cstdint>
#include <vector>

#include "plugin-framework/dsp_object.h"

class CSampleDelayDSP : public CDSPObject {
public:
    static constexpr long kMaxChannels = 8;

    // `ringLength` must be a power of two. Throws GSysMemoryException for
    // more than eight channels, no channels, or inputs that are neither one
    // nor the output count.
    CSampleDelayDSP(float sampleRate, long inputs, long outputs, long ringLength);

    // Rounds to the nearest sample and holds the delay within the ring;
    // channels out of range are ignored. Safe from another thread while
    // blocks run.
    void SetDelay(long channel, float samples);
    long GetDelay(long channel) const;
    // Clears the rings and write positions; delays stay.
    long Reset();
    // As Reset, and the next block fades in from the silent ring as a new
    // delay's first block does: what an owner that starts over as new asks.
    long ResetAsNew();

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;

private:
    bool CopiesThroughTheRing(const float* in, const float* out, long frames, long delay) const;
    void WriteRing(float* ring, long start, const float* in, long frames) const;
    void ReadRing(const float* ring, long start, float* out, long frames) const;

    long ringLength_;
    long mask_;
    std::vector<float> rings_;
    long write_[kMaxChannels] = {};
    // -1 at first, so that the first block fades in from the ring's oldest,
    // still silent, samples.
    int32_t inUse_[kMaxChannels];
    std::atomic<int32_t> delay_[kMaxChannels];
};
