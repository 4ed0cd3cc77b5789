#pragma once
// The phaser: per channel a chain of 4 to 12 first-order all-pass stages
// sharing one coefficient, read from a 256-entry table that spans the sweep
// range; two triangle LFOs and a level follower move the position in the
// table; the chain output is fed back (optionally band-limited and
// soft-clipped) and mixed with the dry signal.
//
// The caller's thread builds each new settings snapshot, table included,
// and hands it over whole; the audio thread picks up the newest at the
// start of a block.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "dsp/triple_buffer.h"
#include "plugin-framework/spatial_dsp_object.h"

class CPhaserDSP : public CSpatialDSPObject {
public:
    static constexpr long kMaxChannels = 8;
    static constexpr long kMaxStages = 12;
    static constexpr long kTableSize = 256;
    static constexpr long kClampedStatus = 1005;
    static constexpr long kLargestBlock = 8192;

    // The seventeen settings, in the phaser's parameter order.
    struct Values {
        float rate1 = 0.1f;          // 1: 0..10 Hz
        float rate2 = 0.5f;          // 2: 0..10 Hz
        float lfoMix = 0.0f;         // 3: 0..100 % of LFO 2
        float feedback = 0.0f;       // 4: 0..100 %
        float sweepFloor = 40.0f;    // 5: 20..20000 Hz
        float sweepCeiling = 10000.0f;  // 6: 20..20000 Hz
        float order = 4.0f;          // 7: 4..12 stages
        float lfoFollow = 0.0f;      // 8: -100..100, the follower's push on LFO 1's speed
        float phase = 0.0f;          // 9: -180..360 degrees
        float outputMix = 50.0f;     // 10: -100..100
        float follow = 0.0f;         // 11: -100..100, the follower's push on the sweep
        float warmth = 0.0f;         // 12: exactly 1 soft-clips
        float feedbackFilter = 0.0f; // 13: exactly 1 band-limits the feedback
        float lowPass = 20000.0f;    // 14: Hz
        float highPass = 20.0f;      // 15: Hz, at most 0.04535 x rate
        float phaseMode = 0.0f;      // 16: surround phase mode
        float randomSeed = 0.0f;     // 17
    };

    // GSysMemoryException for more than two channels without angles, more
    // than 8 channels, or an input count other than 1, 2 or the channel count.
    CPhaserDSP(float sampleRate, long inputs, long channels, long maxBlock, const float* angles);

    // Clamps, derives the working values, rebuilds the table when the sweep
    // range changed and hands everything to the audio thread; 1005 when a
    // value had to be clamped (NaN included), else 0.
    long SetParameters(const Values& values);
    // Frames the effect rings on after the input stops.
    long GetTailFrames() const { return static_cast<long>(sampleRate_ * 0.5f); }
    // The caller's view of what it last set.
    float GetTableCoefficient(long i) const { return staged_.table[i]; }
    float GetPhaseOffset(long channel) const { return staged_.phaseOffset[channel]; }
    long GetStageCount() const { return staged_.stages; }
    long Reset();

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;

private:
    struct Snapshot {
        float increment1 = 0.0f, increment2 = 0.0f;
        float weight1 = 1.0f, weight2 = 0.0f;
        float feedback = 0.0f, dry = 0.5f, wet = 0.5f;
        float followerToRate = 0.0f, followerToSweep = 0.0f;
        long stages = 4;
        bool followerOff = true, softClip = false, feedbackFilter = false;
        float lowPass = 1.0f, highPass = 0.0f;
        std::array<float, kMaxChannels> phaseOffset{};
        std::array<float, kTableSize> table{};
    };
    struct ChannelState {
        std::array<float, kMaxStages> stage{};
        float follower = 0.0f;
        float phase1 = 0.0f, phase2 = 0.0f;
        float lastOutput = 0.0f;
        float wet = 0.0f, dry = 0.0f, feedback = 0.0f;
        float lowPassState = 0.0f, highPassState = 0.0f;
    };

    void BuildTable(float floor, float ceiling);
    void SetOffsets(const Values& v);
    float CotangentCoefficient(float hz) const;
    float AllPassCoefficient(float hz) const;

    float sampleRate_;
    long inputs_;
    long channels_;
    long blockLimit_;
    bool hasAngles_ = false;
    std::array<float, kMaxChannels> angle_{};
    std::array<float, kMaxChannels> random_{};
    long lastSeed_ = -1;
    float tableFloor_ = 0.0f, tableCeiling_ = 0.0f;
    std::vector<float> inputCopy_;
    std::array<ChannelState, kMaxChannels> state_{};
    Snapshot staged_;
    CTripleBuffer<Snapshot> shared_;
    const Snapshot* block_ = nullptr;  // the audio thread's snapshot for this block
};
