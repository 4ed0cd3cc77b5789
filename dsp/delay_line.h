#pragma once
// The cabinet filter of the amp simulations: each channel runs through one
// impulse response of up to a few thousand taps, with an onset of silent
// samples before the first tap, without latency: the first kHeadTaps taps
// (onset included) run directly in the time domain, the rest through a
// partitioned FFT convolution whose own delay of kHeadTaps samples lines
// its output up behind the head. The line's capacity is the power of two
// at or above the maximum taps plus the context's largest block less one;
// onset plus taps are cut to it. Taps may be set from another thread than
// the one that processes: the new set takes effect at the start of the
// next block, where the audio thread loads its tail into the convolution's
// spare slot (a few small FFTs, no allocation) and switches over.

#include <memory>

#include "dsp/dsp_module.h"
#include "dsp/fir_head_lanes.h"
#include "dsp/triple_buffer.h"

class CConvolver;

class CDelayLine : public CDSPModule {
public:
    static constexpr long kMaxChannels = 8;
    // The convolution's FFT order: partitions and latency of 64 samples.
    static constexpr long kTailOrder = 7;
    static constexpr long kHeadTaps = 64;
    // The slot in use and the one the next response is loaded into.
    static constexpr long kTailSlots = 2;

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
    // How many outputs the head computes side by side; kOne is the plain
    // per-sample form. Every width gives the same samples.
    void SetHeadWidth(dsp::EFirHeadWidth width) { headWidth_ = width; }

private:
    // One response: its head reversed so that the dot product runs forward
    // over the history, and the rest (the tail) as it stands.
    struct TTapSet {
        std::unique_ptr<float[]> reversed;
        std::unique_ptr<float[]> tail;
        long headCount = 0;  // 0 = unit impulse, no onset
        long tailCount = 0;
        long count = 0;
        long onset = 0;
        long serial = 0;
    };

    void ProcessChannel(long channel, long frames, const float* head, long headCount);
    void LoadTail(const TTapSet& set);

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
    std::unique_ptr<CConvolver> tails_[kMaxChannels];
    std::unique_ptr<float[]> tailOutput_;
    CTripleBuffer<TTapSet> pending_;
    TTapSet active_;
    long activeSlot_ = -1;
    long loadedSerial_ = 0;
    long nextSerial_ = 0;
    dsp::EFirHeadWidth headWidth_ = dsp::EFirHeadWidth::kBest;
};
