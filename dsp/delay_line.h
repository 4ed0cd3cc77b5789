#pragma once
// The cabinet filter of the amp simulations: each channel runs through one
// impulse response of up to a few thousand taps, with an onset of silent
// samples before the first tap, computed directly in the time domain so
// that it adds no latency. The line's capacity is the power of two at or
// above the maximum taps plus the context's largest block less one; onset
// plus taps are cut to it. Taps may be set from another thread than the one
// that processes: the new set takes effect at the start of the next block.

#include <memory>

#include "dsp/dsp_module.h"
#include "dsp/triple_buffer.h"

class CDelayLine : public CDSPModule {
public:
    static constexpr long kMaxChannels = 8;

    // layout 0 is the single-line layout (one response for every channel),
    // the only one the amps use. Throws GSysMemoryException for channels
    // outside 1..kMaxChannels or maxTaps below 1.
    CDelayLine(CProcData* context, long layout, long channels, long voices, long maxTaps);
    ~CDelayLine() override;

    float* SetInput(long channel, float* buffer) override;
    float* SetOutput(long channel, float* buffer) override;
    void Reset() override;
    void Process() override;

    // Null taps load a unit impulse. Lines other than 0 are ignored.
    void SetTaps(long line, long unused, long count, long onset, const float* taps, float scale);
    void SetMode(long mode) { mode_ = mode; }
    // Low at least 0, high at most half the sample rate, low not above high.
    void SetBandLimits(float low, float high);

    long GetCapacity() const { return capacity_; }
    long GetMode() const { return mode_; }
    float GetLowLimit() const { return low_; }
    float GetHighLimit() const { return high_; }
    // What the audio thread runs with since its last block.
    long GetActiveCount() const { return active_.count; }
    long GetActiveOnset() const { return active_.onset; }

private:
    // One set of taps, reversed so that the dot product runs forward over
    // the history.
    struct TTapSet {
        std::unique_ptr<float[]> reversed;
        long count = 0;  // 0 = unit impulse
        long onset = 0;
    };

    void ProcessChannel(long channel, long frames);

    long channels_;
    long capacity_;
    long mode_ = 0;
    float low_ = 0.0f;
    float high_ = 0.0f;
    float* inputs_[kMaxChannels];
    float* outputs_[kMaxChannels];
    // Each channel's input history, written twice (at i and i + capacity)
    // so that any window of up to capacity samples is contiguous.
    std::unique_ptr<float[]> history_;
    long writeIndex_ = 0;
    CTripleBuffer<TTapSet> pending_;
    TTapSet active_;
    const float* activeTaps_ = nullptr;
};
