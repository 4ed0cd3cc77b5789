#pragma once
// The tape echo: per channel a delay line of up to five seconds whose read
// head glides towards the wanted delay, wanders with a held random offset
// (flutter) and a triangle LFO, is read with linear interpolation, passes a
// cubic soft clipper and a band-pass resonator, and feeds back into the line.
// Freeze stops taking input and keeps the stored loop circulating.
//
// The setters run between blocks (the shell applies parameter changes on the
// processing thread before a block); the tempo may be written from any
// thread and is read once per block.

#include <atomic>
#include <cstdint>
#include <vector>

#include "plugin-framework/dsp_object.h"

class CTapeEchoDSP : public CDSPObject {
public:
    static constexpr long kMaxChannels = 2;
    static constexpr int32_t kEndlessTail = 2147483647;
    static constexpr long kClampedResult = 1005;
    static constexpr long kClipLevelId = 22;

    // Mono or stereo with equal channel counts; anything else raises
    // GSysMemoryException.
    CTapeEchoDSP(float sampleRate, long inputs, long outputs);

    // Dry and wet in %, the delay as coarse + fine ms (coarse carries ms x
    // tempo when synced), feedback in % (-99..99), two band edges in Hz, sync
    // 0/1, glide in ms, flutter rate in Hz and depth in %, LFO rate in Hz and
    // depth in %, freeze 0/1. Every value is clamped to its range; answers
    // kClampedResult when one had to be, else 0.
    long SetParameters(float dry, float wet, float delayCoarse, float delayFine, float feedback, float edge1,
                       float edge2, float sync, float glideMs, float randomRate, float randomDepth, float lfoRate,
                       float lfoDepth, float freeze);
    // Only kClipLevelId (the clip level in dB) has an effect.
    long SetParameter(long id, float value);
    long Reset();
    // Twice the delay without feedback, else kEndlessTail.
    int32_t GetTail() const { return tail_; }

    void SetTempo(float bpm) { tempo_.store(bpm, std::memory_order_relaxed); }
    float GetTempo() const { return tempo_.load(std::memory_order_relaxed); }

    long GetLineLength() const { return length_; }
    int32_t GetDelaySamples() const { return delay_; }
    float GetFeedbackGain() const { return feedbackGain_; }
    float GetClipLevel() const { return clipLevel_; }

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;

    // Blocks (one per channel) that ran with the read head and the smoothed
    // gains at rest, their steps left out.
    long GetSteadyBlocks() const { return steadyBlocks_; }
    // For tests: steps the head and the gains every sample even at rest.
    void StepEverySample(bool on) { stepEverySample_ = on; }

private:
    struct ChannelState {
        float y1 = 0.0f, y2 = 0.0f;
        double currentDelay = 0.0;
        float randomOffset = 0.0f;
        float lfoPhase = 0.0f;
        float freeze1 = 0.0f, freeze2 = 0.0f;
        float dryNow = 0.0f, wetNow = 0.0f, feedbackNow = 0.0f;
        float gNow = 0.0f, r2Now = 0.0f, cNow = 0.0f;
        int32_t writeIndex = 0;
        uint32_t randomState = 0;
        int32_t holdCounter = 0;
        int32_t blockCounter = 0;
    };
    // The read delay this block aims for, in samples.
    double TargetDelay() const;

    float sampleRate_;
    long length_;
    std::vector<std::vector<float>> lines_;
    ChannelState states_[kMaxChannels];

    int32_t delay_ = 0;
    float feedbackGain_ = 0.0f;
    float dry_ = 0.0f, wet_ = 0.0f;
    float glide_ = 1.0f;
    float smoothing_;
    float g_ = 0.0f, c_ = 0.0f, r2_ = 0.0f;
    float freeze_ = 0.0f;
    float randomScale_ = 0.0f;
    int32_t randomHold_ = 2147483647;
    float lfoDepth_ = 0.0f;
    float lfoIncrement_ = 0.0f;
    float clipGainIn_ = 1.0f, clipLevel_ = 1.0f;
    std::atomic<float> tempo_{120.0f};
    bool synced_ = false;
    bool rampPending_ = false;
    int32_t tail_ = 0;
    long steadyBlocks_ = 0;
    bool stepEverySample_ = false;
};
