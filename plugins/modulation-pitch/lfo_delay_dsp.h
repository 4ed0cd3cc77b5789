#pragma once
// The modulated delay behind the chorus, the flanger and the modulation
// delay: per output channel a short delay line whose read position two
// triangle LFOs move, with feedback, dry/wet mix, an optional all-pass on
// the dry path, an optional second stage that cancels the pitch wobble of
// the wet signal ("De-Warble") and an optional volume modulation.
//
// Settings are computed on the caller's thread and handed to the audio
// thread as one snapshot per block, so a block never sees half a change.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "dsp/triple_buffer.h"
#include "plugin-framework/spatial_dsp_object.h"

class CLfoDelayDSP : public CSpatialDSPObject {
public:
    static constexpr long kMaxChannels = 8;
    static constexpr long kClampedStatus = 1005;
    // Blocks above this size are cut by ProcessBlock.
    static constexpr long kLargestBlock = 8192;

    // The nineteen settings, in the modulation delay's parameter order.
    struct Values {
        float mix = 50.0f;             // 1: 0..100 %
        float offset = 0.0f;           // 2: 0..100, 10 trunc(v) + 1 samples
        float intensity = 10.0f;       // 3: 0..100, 10 v samples
        float rate1Left = 0.5f;        // 4: Hz
        float rate2Left = 1.0f;        // 5: Hz
        float lfoMix = 0.0f;           // 6: 0..100 % of LFO 2
        float feedback = 0.0f;         // 7: -99..99 %
        float volumeModulation = 0.0f; // 8: 0..100 %
        float deWarble = 0.0f;         // 9: on above 0
        float constantMod = 0.0f;      // 10: depth divided by LFO 1's rate
        float lfoPhase = 180.0f;       // 11: -180..360 degrees
        float allPass = 0.0f;          // 12: on for exactly 1
        float allPassLeft = 100.0f;    // 13: Hz
        float allPassRight = 100.0f;   // 14: Hz
        float rate1Right = 0.5f;       // 15: Hz
        float rate2Right = 1.0f;       // 16: Hz
        float stereo = 0.0f;           // 17: 0 linked, else free
        float phaseMode = 0.0f;        // 18: 0 circular, 1 random, 2 left-right, 3 front-rear
        float randomSeed = 0.0f;       // 19
    };

    // Throws GSysMemoryException for an impossible layout: more than two
    // channels without angles, more than 8 channels, fewer channels than
    // inputs, or an input count other than 1, 2 or the channel count.
    // `maxBlock` 0 means the largest block (8192).
    CLfoDelayDSP(float sampleRate, long inputs, long channels, long maxBlock, const float* angles);

    // Clamps, derives the working values and hands them to the audio
    // thread; 1005 when any value had to be clamped (NaN included), else 0.
    long SetParameters(const Values& values);
    // Frames the effect rings on after the input stops.
    long GetTailFrames() const { return tail_.load(std::memory_order_relaxed); }
    long GetBufferLength() const { return length_; }
    float GetChannelBalance(long channel) const { return balance_[channel]; }
    // The phase offset of a channel in LFO phase units (2 = one cycle).
    float GetPhaseOffset(long channel) const { return staged_.phaseOffset[channel]; }
    bool ChannelsLinked() const { return staged_.linked; }
    long Reset();

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;

private:
    // What the audio thread works with for one block.
    struct Snapshot {
        float mix = 0.0f;
        long offset = 1;
        float depth = 0.0f;
        float feedback = 0.0f;
        float lfo1Weight = 1.0f;
        float lfo2Weight = 0.0f;
        float volumeModulation = 0.0f;
        float deWarbleFactor = 0.0f;
        bool allPassOn = false;
        bool deWarbleOn = false;
        bool linked = true;
        std::array<float, kMaxChannels> increment1{};
        std::array<float, kMaxChannels> increment2{};
        std::array<float, kMaxChannels> phaseOffset{};
        std::array<float, kMaxChannels> allPassCoefficient{};
    };
    struct ChannelState {
        float phase1 = 0.0f;
        float delay = 0.0f;
        float phase2 = 0.0f;
        long writeIndex = 0;
        float mix = 0.0f;
        float feedback = 0.0f;
        float h1 = 0.0f, h2 = 0.0f;  // the first read's history
        float g1 = 0.0f, g2 = 0.0f;  // the De-Warble read's history
        float a1 = 0.0f, a2 = 0.0f;  // all-pass states
    };

    void ComputeBalances(const float* angles);
    void ApplySeed(long seed);
    void SetChannelRates(const Values& v);
    void SetSurroundOffsets(long mode, float phase);
    float AllPassCoefficient(float hz) const;

    float sampleRate_;
    long inputs_;
    long channels_;
    long length_;
    long mask_;
    long blockLimit_;
    std::vector<float> lines_;       // channels x 2 x length: main line, De-Warble line
    std::vector<float> inputCopy_;   // inputs x block limit, for routed layouts
    std::array<ChannelState, kMaxChannels> state_{};
    std::array<float, kMaxChannels> balance_{};
    std::array<float, kMaxChannels> angle_{};
    std::array<float, kMaxChannels> random_{};
    bool hasAngles_ = false;
    long lastSeed_ = -1;
    Snapshot staged_;                // the caller's side
    CTripleBuffer<Snapshot> shared_;
    Snapshot block_;                 // the audio thread's copy for this block
    std::atomic<int32_t> tail_{0};
};
