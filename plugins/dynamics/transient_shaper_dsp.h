#pragma once
// The transient shaper: a fast peak follower of the input is compared with a
// slower attack follower and a slower release follower. While the level
// rises faster than the attack follower the ratio of the two is the attack,
// while it falls faster than the release follower their ratio is the decay;
// each is mixed with unity by its gain and applied to the audio, which is
// delayed by the look-ahead so the change arrives with the transient. Stereo
// is detected jointly: the louder channel drives one gain for both.
//
// Settings reach the audio thread through a triple buffer.

#include <cstdint>
#include <vector>

#include "dsp/triple_buffer.h"
#include "plugin-framework/dsp_object.h"

struct TTransientShaperSettings {
    float attackCoefficient = 1.0f;
    float releaseCoefficient = 1.0f;
    float levelCoefficient = 1.0f;
    float gainCoefficient = 1.0f;
    bool attackBoost = false;
    float attackAmount = 0.0f;
    bool releaseCut = true;
    float releaseAmount = 0.0f;
    float threshold = 1e-5f;
    float outputGain = 1.0f;
    int32_t lookahead = 0;
};

class CTransientShaperDSP : public CDSPObject {
public:
    static constexpr long kClampedStatus = 1005;

    CTransientShaperDSP(float sampleRate, long channels);

    // Clamps each value to its range and applies it; kClampedStatus when any
    // was clamped (NaN counts as clamped to the low end), else 0.
    long SetParameters(float attackMs, float releaseMs, float attackGain, float releaseGain, float thresholdDb,
                       float lookaheadMs, float outLevelDb, float sampleRate);
    long GetDelaySamples() const { return lookahead_.load(std::memory_order_relaxed); }
    long GetTail() const { return 2 * GetDelaySamples(); }
    long GetLineLength() const { return length_; }
    // Audio thread, or while no block runs.
    long Reset();

    long ProcessList(TBufferList& list) override;

private:
    struct TState {
        int32_t position = 0;
        float attackEnvelope = 0.0f;
        float releaseEnvelope = 0.0f;
        float level = 0.0f;
        // Starts at unity: a start from 0 would fade in the first
        // milliseconds of audio that the shaper should pass unchanged.
        float gain = 1.0f;
    };

    static float Gain(const TTransientShaperSettings& s, TState& st, float e);
    void ProcessMono(const TTransientShaperSettings& s, const float* in, float* out, long n, long channel);
    void ProcessStereo(const TTransientShaperSettings& s, TBufferList& list, long n);

    long channels_;
    long length_;
    std::vector<TState> states_;
    std::vector<float> lines_;  // channels x length
    CTripleBuffer<TTransientShaperSettings> settings_;
    std::atomic<int32_t> lookahead_{0};
};
