#pragma once
// The stereo delay: two lines of up to four seconds, each fed by a chosen mix
// of the two inputs, by its own filtered output (feedback) and by the other
// line's (crossfeed). Each line's output passes a one-pole low-pass (high
// cut) and a one-pole high-pass (low cut). A new delay time crossfades from
// the old read taps to the new ones within one block.
//
// The setters run between blocks; the tempo may be written from any thread
// and is read once per block.

#include <atomic>
#include <cstdint>
#include <vector>

#include "plugin-framework/dsp_object.h"

class CDualDelayDSP : public CDSPObject {
public:
    static constexpr int32_t kEndlessTail = 2147483647;
    static constexpr long kClampedResult = 1005;
    // Input routing of a line.
    enum InputMode : long { kInputOff = 0, kInputLeft, kInputRight, kInputSum, kInputDifference };

    // Up to two channels, equal counts or one input; GSysMemoryException
    // otherwise.
    CDualDelayDSP(float sampleRate, long inputs, long outputs);

    // Mixes in %, delays in ms (ms x tempo when synced), feedbacks and
    // crossfeeds in % (-99..99), the two cut-offs in Hz, sync 0/1, the input
    // modes of the two lines and the sample rate. Every value is clamped;
    // answers kClampedResult when one had to be, else 0.
    long SetParameters(float leftMix, float rightMix, float leftDelay, float rightDelay, float leftFeedback,
                       float rightFeedback, float crossLeftToRight, float crossRightToLeft, float highCut,
                       float lowCut, float sync, float leftInput, float rightInput, float sampleRate);
    long Reset();
    int32_t GetTail() const { return kEndlessTail; }

    void SetTempo(float bpm) { tempo_.store(bpm, std::memory_order_relaxed); }
    float GetTempo() const { return tempo_.load(std::memory_order_relaxed); }
    // A tempo change alone moves the taps without crossfade; this asks for one.
    void MarkDelaysChanged() { delayChanged_ = true; }

    long GetLineLength() const { return length_; }
    int32_t GetLeftDelay() const { return leftDelay_; }
    int32_t GetRightDelay() const { return rightDelay_; }
    float GetLeftFeedback() const { return leftFeedback_; }
    float GetHighCutCoefficient() const { return highCut_; }
    float GetLowCutCoefficient() const { return lowCut_; }

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    long ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) override;

    // Every block through the per-sample loop, which the chunked loop must
    // match bit for bit; for tests that compare the two.
    void UsePerSampleLoopOnly(bool only) { perSampleOnly_ = only; }
    // Steady blocks in groups of four samples even where the processor
    // could take sixteen; for tests that compare the two.
    void UseFourSampleGroupsOnly(bool only) { fourSampleGroupsOnly_ = only; }

private:
    static constexpr float kAntiDenormal = 1.0e-10f;
    // Feedback and crossfeed together can raise the loop gain above one; the
    // lines stay bounded far above any sensible level, so nothing overflows.
    static constexpr float kLineCeiling = 1.0e6f;

    struct Taps {
        int32_t left = 0;
        int32_t right = 0;
    };
    // The block's coefficients, copied from the members.
    struct LoopConstants {
        float highCut, lowCut, keepHigh, keepLow, keepMix, towardsL, towardsR;
        float feedbackL, feedbackR, crossRL, crossLR;
        float route[4];  // left line from left, from right; right line from left, from right
    };
    // What runs on from sample to sample.
    struct LoopState {
        float lpL, lpR, hpL, hpR, mixL, mixR;
        long w;
    };
    struct Buffers {
        const float* inL;
        const float* inR;
        float* outL;
        float* outR;
        long frames;
        bool mono;
    };
    Taps TargetTaps() const;
    LoopConstants MakeLoopConstants() const;
    // Any block, crossfade or not; answers the crossfade reached.
    float RunPerSample(const LoopConstants& k, LoopState& state, Taps a, Taps b, float g, float step,
                       const Buffers& io);
    // A block without crossfade, every buffer present: the same arithmetic,
    // several samples at a time wherever the line reads and writes allow.
    void RunInChunks(const LoopConstants& k, LoopState& state, Taps taps, const Buffers& io);

    float sampleRate_;
    long length_;
    std::vector<float> leftLine_;
    std::vector<float> rightLine_;
    float smoothing_;

    int32_t leftDelay_ = 0, rightDelay_ = 0;
    std::atomic<bool> delayChanged_{false};
    bool synced_ = false;
    float leftMix_ = 0.0f, rightMix_ = 0.0f;
    float leftFeedback_ = 0.0f, rightFeedback_ = 0.0f;
    float crossLeftToRight_ = 0.0f, crossRightToLeft_ = 0.0f;
    float highCut_ = 1.0f, lowCut_ = 0.0f;
    // Gains of the left and right input into the left line, then the right.
    float route_[2][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    std::atomic<float> tempo_{120.0f};

    int32_t writeIndex_ = 0;
    Taps setA_, setB_;
    float crossfade_ = 1.0f;
    bool selectedB_ = false;
    float lowPass_[2] = {};
    float highPass_[2] = {};
    float leftMixNow_ = 0.0f, rightMixNow_ = 0.0f;
    bool initialised_ = false;
    bool perSampleOnly_ = false;
    bool fourSampleGroupsOnly_ = false;
};
