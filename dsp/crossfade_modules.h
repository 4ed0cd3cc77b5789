#pragma once
// Two small control and audio building blocks: a crossfade between two
// inputs under a mix input, and a gain-and-offset stage.

#include "dsp/dsp_module.h"

class CTriInputModule : public CDSPModule {
public:
    // 0: everything at control rate; 1: audio inputs and output at audio
    // rate, mix at control rate; 2: everything at audio rate.
    enum RateMode : long { kControlRate = 0, kControlMix = 1, kAudioRate = 2 };

    explicit CTriInputModule(CProcData* context);

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    float* SetControlInput(long index, float* buffer) override;
    void Process() override { ProcessGroup(1, 0, nullptr); }
    void ProcessGroup(long channels, long index, CDSPModule** group) override;
    void SetRateMode(long mode) { rateMode_ = mode; }

private:
    float* output_;
    float* inputA_;
    float* inputB_;
    float* mix_;
    long rateMode_ = kControlRate;
};

class CScaleOffsetModule : public CDSPModule {
public:
    explicit CScaleOffsetModule(CProcData* context);

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    void Process() override { ProcessGroup(1, 0, nullptr); }
    void ProcessGroup(long channels, long index, CDSPModule** group) override;
    virtual void SetOffset(float offset) { offset_ = offset; }
    virtual void SetGain(float gain) { gain_ = gain; }

private:
    float* output_;
    float* input_;
    float offset_ = 0.0f;
    float gain_ = 1.0f;
    long order_ = 0;
};
