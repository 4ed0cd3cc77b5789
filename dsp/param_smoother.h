#pragma once
// Control-rate building blocks that turn parameter values into smooth
// control signals: a smoother that glides to its target, and a ramp that
// maps a modulation signal between a start and an end value onto up to
// eight control buffers.

#include "dsp/dsp_module.h"

class CParamSmoother : public CDSPModule {
public:
    enum OutputMode : long { kWrite = 0, kWritePlusInput = 1, kMultiply = 2 };

    explicit CParamSmoother(CProcData* context);

    // Index 0: an input makes the output value + input.
    float* SetInput(long index, float* buffer) override;
    // Index 0: the output written; index 1: an output multiplied in place.
    float* SetOutput(long index, float* buffer) override;
    void Reset() override;
    void Process() override { ProcessGroup(1, 0, nullptr); }
    void ProcessGroup(long channels, long index, CDSPModule** group) override;

    virtual float* GetInput(long index) const { return index == 0 ? input_ : nullptr; }
    virtual float* GetOutput(long index) const { return index == 0 || index == 1 ? output_ : nullptr; }

    // Jumps when immediate, while disabled, or before the first block.
    void SetTarget(float value, bool immediate);
    void SetTime(float ms);
    void SetMode(bool exponential);
    // Stores ((3 + x) / 3)^8 as the factor on the time.
    void SetTimeScale(float x);
    float GetValue(bool target) const { return target || first_ ? target_ : current_; }

private:
    void UpdateRamp();
    void Run(long offset, long stride);

    float* input_ = nullptr;
    float* output_ = nullptr;
    float current_ = 0.0f;
    float increment_ = 0.0f;
    float target_ = 0.0f;
    float coefficient_ = 1.0f;
    float time_ = 0.0f;
    float timeScale_ = 1.0f;
    long remaining_ = 0;
    long outputMode_ = kWrite;
    long exponential_ = 1;
    bool first_ = true;
};

class CRampModule : public CDSPModule {
public:
    static constexpr long kOutputs = 8;

    explicit CRampModule(CProcData* context);
    ~CRampModule() override;

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    // 0: modulation control; 1: add input.
    float* SetControlInput(long index, float* buffer) override;
    void Process() override;
    void ProcessGroup(long channels, long index, CDSPModule** group) override;

    virtual float* GetInput() const;
    virtual float* GetControlInput(long index) const;
    virtual float* GetOutput(long index) const;

    void SetStart(float value);
    void SetEnd(float value);
    void SetMapping(unsigned long mapping);
    void SetMode(unsigned long mode);
    void SetInvert(bool invert) { invert_ = invert; }
    // Outputs 1 to 7; output 0 keeps gain 1.
    void SetOutputGain(long index, float gain);
    void ProcessFrame();
    void ProcessFrameGroup(long channels, long index, CDSPModule** group);

    float GetMappedStart() const { return mappedStart_; }
    float GetMappedEnd() const { return mappedEnd_; }
    // The shared curve that mapping 1 reads (101 entries).
    static const float* CurveTable();

private:
    void Remap();
    void ProcessRange(long steps, long stride, long offset);

    float* input_;
    float* modulation_ = nullptr;
    float* outputs_[kOutputs] = {};
    float gains_[kOutputs] = {1, 1, 1, 1, 1, 1, 1, 1};
    long outputCount_ = 0;
    float* addInput_ = nullptr;
    float start_ = 0.0f, end_ = 0.0f;
    float mappedStart_ = 0.0f, mappedEnd_ = 0.0f;
    float span_ = 0.0f;
    bool invert_ = false;
    long mapping_ = 0;
    long outputMode_ = 0;
};
