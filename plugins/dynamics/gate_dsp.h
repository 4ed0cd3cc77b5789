#pragma once
// The processing core of the two gates: a mono key from the side chain (or
// the main inputs), optional key high-cut and low-cut, an instant-attack
// level follower, an open/closed state machine with hysteresis and hold, a
// linear attack ramp and an exponential release, and a look-ahead that
// delays the audio (never the key) so the gate is open when a transient
// arrives. Monitor sends the filtered key to the outputs instead.
//
// Settings are computed on the caller's thread and handed to the audio
// thread through a triple buffer; the open state and the time since the last
// block are read back as single atomic words.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/triple_buffer.h"
#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CRingDelay;

struct TGateSettings {
    float openThreshold = 1.0f;
    float closeThreshold = 1.0f;
    float releaseCoefficient = 1.0f;
    float closedGain = 0.0f;
    float openGain = 1.0f;
    int32_t holdSamples = 0;
    int32_t attackSamples = 1;
    int32_t lookaheadSamples = 0;
    bool monitor = false;
    bool highCutOn = false;
    bool lowCutOn = false;
    float highCut[3] = {0, 0, 0};  // b, a1, a2; numerator b, 2b, b
    float lowCut[3] = {0, 0, 0};   // b, a1, a2; numerator b, -2b, b
};

class CGateDSP : public CDSPObject {
public:
    static constexpr long kClampedStatus = 1005;
    static constexpr long kMaxFrames = 2048;
    enum Exchange : long { kOpenState = 1, kSecondsSinceBlock = 2 };

    CGateDSP(float sampleRate, long sideChainChannels, long channels);
    ~CGateDSP() override;

    // Clamps each value to its range and applies it; kClampedStatus when any
    // was clamped (NaN counts as clamped to the low end), else 0.
    long SetParameters(float thresholdDb, float hysteresisDb, float reductionDb, float attackMs, float holdMs,
                       float releaseMs, float highCutHz, float lowCutHz, float lookaheadMs, float monitor,
                       float sampleRate);
    // Frames the audio is delayed by: the look-ahead.
    long GetDelaySamples() const { return delay_.load(std::memory_order_relaxed); }
    // How long output may go on after the input stops: twice the look-ahead.
    long GetTail() const { return 2 * GetDelaySamples(); }
    // Audio thread, or while no block runs.
    long Reset();

    long ProcessList(TBufferList& list) override;
    const void* GetData(long id, long size, long index, bool swap) override;

private:
    struct TChannelState {
        float envelope = 0.0f;
        float gain = 0.0f;
        int32_t state = 0;
        int32_t hold = 0;
        int32_t attack = 0;
        float attackStep = 0.0f;
        float highCut[2] = {0, 0};
        float lowCut[2] = {0, 0};
    };

    void MixKey(const TBufferList& list, long frames);
    void FilterKey(const TGateSettings& settings, long frames);
    void FollowAndGate(const TGateSettings& settings, long frames);
    void DelayAudio(const TBufferList& list, long frames);

    long channels_;
    long sideChainChannels_;
    CProcData context_;
    std::unique_ptr<CRingDelay> delay_line_;
    std::vector<std::vector<float>> delayed_;
    std::vector<float> key_;
    TChannelState state_;
    CTripleBuffer<TGateSettings> settings_;
    bool monitorWasOn_ = false;
    int32_t appliedDelay_ = 0;
    std::atomic<int32_t> delay_{0};
    std::atomic<int32_t> open_{0};
    TExchangeWord answer_{};
};
