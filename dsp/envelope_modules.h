#pragma once
// Building blocks that link audio and control signals: a peak envelope
// follower, a ramped gain stage driven by control inputs, and a breakpoint
// table that maps one control value onto up to twenty control outputs.

#include <algorithm>
#include <memory>

#include "dsp/dsp_module.h"

class CEnvelopeFollower : public CDSPModule {
public:
    static constexpr long kInputs = 16;

    explicit CEnvelopeFollower(CProcData* context);

    float* SetInput(long index, float* buffer) override;
    // Index 0: an array of one value per control step.
    float* SetOutput(long index, float* buffer) override;
    void Update() override;
    void Reset() override;
    void Process() override;
    // What a.Process() then b.Process() give, faster: two followers of one
    // context that each read one or two inputs.
    static void ProcessPair(CEnvelopeFollower& a, CEnvelopeFollower& b);

    virtual void SetAttack(float ms);
    virtual void SetRelease(float ms);
    void SetInputGain(float gain) { inputGain_ = gain; }
    void SetLimit(float limit) { limit_ = limit; }
    float GetPeak() const { return peak_; }
    float GetEnvelope() const { return envelope_; }
    long GetInputCount() const { return inputCount_; }

private:
    // The running values of one block. Each glide v + (t - v) c runs as
    // v (1 - c) + (t c): the part that waits on the previous sample is one
    // multiply and one add, and that wait bounds the follower's speed.
    struct TTrack {
        float limit, gain, holdDecay, attack, release;
        float hold, envelope, peak;
        float holdKeep, attackKeep, releaseKeep;
        void Tick(float input) {
            const float level = std::min(limit, input * gain);
            const float decayed = hold * holdKeep + (level * holdDecay + 1e-10f);
            hold = level > hold ? level : decayed;
            const bool rising = envelope < hold;
            envelope = envelope * (rising ? attackKeep : releaseKeep) + (hold * (rising ? attack : release) + 1e-10f);
        }
    };

    float Level(long n) const;
    float LevelOfOneOrTwo(long n) const;
    template <typename LevelOf>
    void Follow(LevelOf levelOf);
    TTrack Start() const;
    void EndStep(TTrack& t, long step);
    void Finish(const TTrack& t);

    float* output_ = nullptr;
    float* inputs_[kInputs];
    float hold_ = 0.0f;
    float envelope_ = 0.0f;
    float attack_ = 1.0f;
    float release_ = 1.0f;
    float holdDecay_ = 1.0f;
    float peak_ = 0.0f;
    float inputGain_ = 1.0f;
    float limit_ = 3.4028235e38f;
    long inputCount_ = 1;
};

class CGainModule : public CDSPModule {
public:
    explicit CGainModule(CProcData* context);

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    // 0: gain control; 1: divisor control; 2: multiplier control.
    float* SetControlInput(long index, float* buffer) override;
    void Reset() override { gain_ = 0.0f; }
    void Process() override;

    virtual void SetExponent(float exponent);
    float GetGain() const { return gain_; }

private:
    void Ramp(long begin, long length, float start, float increment);

    float* inputs_[2];
    float* outputs_[2];
    float* gainControl_ = nullptr;
    float* multiplierControl_ = nullptr;
    float* divisorControl_ = nullptr;
    float gain_ = 0.0f;
    float exponent_ = 1.0f;
    bool useExponent_ = false;
    long channels_ = 1;
};

class CBreakpointTable : public CDSPModule {
public:
    static constexpr long kMaxOutputs = 20;

    // outputs is limited to 1 .. 20; fewer than two breakpoints throws
    // GSysMemoryException.
    CBreakpointTable(CProcData* context, long outputs, long breakpoints);
    ~CBreakpointTable() override;

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    void Process() override;

    virtual void ProcessValues(const float* in, float** outputs, long count);
    void SetUniformBreakpoints(float start, float step, bool active);
    void SetBreakpoints(const float* positions, bool active);
    void SetActiveCount(long count);
    void SetValue(long output, long breakpoint, float value);
    void SetColumn(long output, const float* values, bool active);

private:
    long outputCount_;
    long breakpointCount_;
    long activeCount_;
    float* input_;
    float* outputs_[kMaxOutputs] = {};
    std::unique_ptr<float[]> positions_;
    std::unique_ptr<float[]> values_;
    std::unique_ptr<float[]> spans_;
    bool uniform_ = true;
};
