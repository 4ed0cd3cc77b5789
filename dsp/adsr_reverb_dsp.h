#pragma once
// A reverb shaped by a level envelope instead of a decay time: pre-delay,
// attack, decay to a sustain level, hold and release. Up to seven envelope
// lines each take five weighted taps from a long input line and feed two
// cascaded feedback combs of a fixed period; the taps are solved so that the
// lines' summed impulse response, sampled on the comb period, meets the
// envelope at its corners and is zero after the release. The sum passes a
// high cut, a two-band crossover with an adjustable low band and four
// all-passes, and is mixed with the dry signal, which may itself be delayed
// by up to five seconds (the host compensates that delay as latency).

#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin-framework/dsp_object.h"

class CAdsrReverbDSP : public CDSPObject {
public:
    static constexpr uint16_t kClamped = 1005;
    static constexpr int kLines = 7;
    static constexpr int kTaps = 5;
    static constexpr int kCombLineLength = 2048;
    static constexpr float kCombFeedback = 0.984375f;
    static constexpr int32_t kCombPeriods[kLines] = {882, 1279, 1075, 1509, 1634, 1193, 978};
    // At most this many floats of reverb memory are cleared per block.
    static constexpr int32_t kClearChunk = 100000;

    struct Parameters {
        float dry = 50.0f;           // %
        float dryDelayMs = 0.0f;
        float wet = 50.0f;           // %
        float preDelayMs = 10.0f;
        float attackMs = 10.0f;
        float decayMs = 10.0f;
        float sustain = 100.0f;      // %
        float holdMs = 10.0f;
        float releaseMs = 20.0f;
        float density = 50.0f;       // %
        float crossoverHz = 500.0f;
        float lowLevelDb = 0.0f;
        float highCutHz = 5000.0f;
        float spread = 100.0f;       // %
        float sampleRate = 44100.0f;
    };

    // The dry delay in samples; the shell reports the same figure as latency.
    static int32_t DryDelaySamples(float ms, float rate) { return static_cast<int32_t>(ms * 0.001f * rate); }

    // Throws GSysMemoryException on bad channel counts or no memory.
    CAdsrReverbDSP(float sampleRate, long inputs, long outputs);
    ~CAdsrReverbDSP() override;

    // Out-of-range values are clamped; answers kClamped then, else 0. A
    // change of the envelope silences the output, dry signal included,
    // while the whole line memory is cleared over the next blocks (at most
    // kClearChunk floats a block); memory that holds no sound yet is not
    // cleared.
    uint16_t SetParameters(const Parameters& parameters);
    // Clears all memory at once and ends any pending clear.
    uint16_t Reset();
    int32_t GetTailLength() const { return tailLength_; }
    int32_t GetDryDelay() const { return dryDelay_; }

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;

    // Read-outs for tests and the editor.
    int GetActiveLines() const { return activeLines_; }
    int32_t GetTapDelay(int line, int tap) const { return tapDelay_[line][tap]; }
    float GetTapWeight(int line, int tap) const { return tapWeight_[line][tap]; }
    int32_t GetAllPassDelay(int channel, int section) const { return allPassDelay_[channel][section]; }
    float GetWetGain() const { return wetGain_; }
    bool IsClearing() const { return clearPending_.load(std::memory_order_relaxed); }

private:
    struct ChannelState {
        float highPass[2] = {};
        float lowPass[2] = {};
        float highCut[2] = {};
        uint32_t t = 0;
    };

    void SolveEnvelope(const Parameters& p);
    void DesignFilters(const Parameters& p);
    void ClearNextChunk();
    float* InputLine(long channel) const { return memory_.get() + channel * channelFloats_; }
    float* ReverbMemory(long channel) const { return InputLine(channel) + inputLength_; }

    float rate_;
    long outputs_;
    std::unique_ptr<ChannelState[]> states_;
    std::unique_ptr<float[]> memory_;
    int32_t inputLength_ = 1;
    int32_t allPassLength_ = 1;
    size_t channelFloats_ = 0;
    size_t reverbFloats_ = 0;  // comb and all-pass lines of one channel
    float dryGain_ = 0.5f;
    float wetGain_ = 0.0f;
    int32_t dryDelay_ = 0;
    int activeLines_ = 1;
    int32_t tapDelay_[kLines][kTaps] = {};
    float tapWeight_[kLines][kTaps] = {};
    int32_t allPassDelay_[2][4] = {};
    float lowPassB0_ = 0.0f, lowPassA1_ = 0.0f, lowPassA2_ = 0.0f;
    float highPassB0_ = 0.0f, highPassA1_ = 0.0f, highPassA2_ = 0.0f;
    float highCutB0_ = 0.0f, highCutA1_ = 0.0f, highCutA2_ = 0.0f;
    float lowBandGain_ = 1.0f;
    float cachedEnvelope_[8];
    float cachedFilters_[3];
    // The reverb memory holds sound; a clear of silent memory is skipped.
    bool reverbDirty_ = false;
    std::atomic<bool> clearPending_{false};
    std::atomic<int64_t> floatsToClear_{0};
    int32_t tailLength_ = 0;
};
