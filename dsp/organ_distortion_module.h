#pragma once
// One channel of a two-stage, tube-like waveshaper: a first-order high
// shelf at 1 kHz lifts (or lowers) the treble before two passes through an
// asymmetric saturation curve, each pass followed by a 20 Hz DC blocker,
// and a matching shelf after them undoes the tilt. Three distortion types
// set the stages' biases and gains; an automatic make-up gain keeps the
// small-signal gain of the two stages at 1. Gains, the mix and the make-up
// gain glide with a 20 ms time constant.

#include <memory>

#include "dsp/dsp_module.h"

class CBiquadChain;
class CFilterModule;

class COrganDistortionModule : public CDSPModule {
public:
    enum Type : long { kGrowl = 0, kBity = 1, kNasty = 2 };

    // Throws GSysMemoryException when the context's block is too large or
    // memory runs out.
    explicit COrganDistortionModule(CProcData* context);
    ~COrganDistortionModule() override;

    // Index 0 only: the host's buffers of the current block.
    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    // Designs the filters for the context's sample rate.
    void Init();
    void Reset() override;
    void Process() override;

    void SetPreGain(float dB);
    void SetDrive(float amount);
    void SetTone(float dB);
    // Types outside 0..2 keep the constants they had; resets the chain.
    void SetType(long type);
    void SetMix(float mix);
    // The output stage's gain in dB, in place of the automatic make-up gain
    // until a drive, type, stage-gain or bias change works that out again.
    void SetOutputGain(float dB);
    void SetStageGain1(float gain);
    void SetStageGain2(float gain);
    void SetBias1(float bias);
    void SetBias2(float bias);

    // The saturation curve: flat at 0.630035 above 0.320018 and at
    // -1.165451 below -1.7548, a quadratic and a polynomial between. Every
    // piece is computed and the right one selected, so that the sample
    // loops have no branch to mispredict and stay in vector code.
    static double Curve(double x) {
        const double quadratic = (-6.152 * x + 3.9375) * x;
        const double v = x + 1.03084;
        const double v2 = v * v, v4 = v2 * v2;
        const double polynomial = 0.75 * (v4 * v4 * v4 + 0.333332985639572 * v) - 1.0;
        double y = x > -0.08862 ? quadratic : polynomial;
        y = x > 0.320018 ? 0.630035 : y;
        return x < -1.7548 ? -1.165451 : y;
    }

    float GetStageGain1() const { return stageGain1_; }
    float GetStageGain2() const { return stageGain2_; }
    float GetBias1() const { return bias1_; }
    float GetBias2() const { return bias2_; }
    float GetMakeUpTarget() const { return makeUpTarget_; }
    float GetPreGainFactor() const { return preGain_; }

private:
    void UpdateMakeUp();
    void Shape(float gainTarget, float& gain, float bias, float offset, long frames);
    void Blend(long frames);

    std::unique_ptr<CFilterModule> dcBlocker1_;
    std::unique_ptr<CFilterModule> dcBlocker2_;
    std::unique_ptr<CBiquadChain> emphasis_;
    std::unique_ptr<CBiquadChain> deEmphasis_;
    float* input_;
    float* output_;
    std::unique_ptr<float[]> work_;
    float mixTarget_ = 1.0f;
    float bias1_ = 0.0f, bias2_ = 0.0f;
    float offset1_ = 0.0f, offset2_ = 0.0f;
    float stageGain1_ = 1.0f, stageGain2_ = 1.0f;
    float factor1_ = 1.0f, factor2_ = 1.0f;
    float makeUpTarget_ = 1.0f;
    float mix_ = 1.0f;
    float makeUp_ = 0.0f;
    float smoothing_ = 1.0f;
    float gain1Base_ = 0.0f, gain2Base_ = 0.0f;
    float gain1PerDrive_ = 0.0f, gain2PerDrive_ = 0.0f;
    float drive_ = 0.0f;
    float preGain_ = 1.0f;
};
