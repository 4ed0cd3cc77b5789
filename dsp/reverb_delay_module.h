#pragma once
// One delay line of the room-shape reverb, either a feedback comb whose
// input is scaled by its feedback gain and whose loop averages two
// neighbouring samples (damping), or the all-pass (z^-D - g) / (1 - g z^-D).
// Several combs sum into one output through the accumulate factor.

#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"

class CReverbDelayModule : public CDSPModule {
public:
    enum Mode : long { kComb = 0, kAllPass = 1 };

    // The line holds at least `length` samples (a power of two).
    CReverbDelayModule(CProcData* context, long length);
    ~CReverbDelayModule() override;

    // Only index 0 exists; a null input selects the zero buffer, a null
    // output the shared scratch buffer.
    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    void Reset() override { Clear(); }
    void Clear();
    void Process() override;

    void SetDamping(float b);
    void SetMode(long mode) { mode_ = mode; }
    // 0 overwrites the output, 1 adds to it.
    void SetAccumulate(float c) { accumulate_ = c; }
    void SetDelay(long samples);
    // Comb: feedback and input gain g; all-pass: feedback g, input gain
    // 1 - g^2 and direct gain -g. g is held in -1 .. 1.
    void SetFeedback(float g);
    void SetDirectGain(float f);

    long GetDelay() const { return delay_; }
    long GetLineLength() const { return length_; }
    float GetFeedback() const { return feedback_; }

private:
    float* input_;
    float* output_;
    std::unique_ptr<float[]> line_;
    float damping_ = 0.0f;
    float accumulate_ = 0.0f;
    float feedback_ = 0.0f;
    float inputGain_ = 0.0f;
    float directGain_ = 0.0f;
    long delay_ = 1;
    uint32_t readIndex_ = 0;
    long length_ = 1;
    long mode_ = kComb;
};
