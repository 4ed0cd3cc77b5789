#pragma once
// The three feedback compressor models that follow analog circuits: the
// detector sees the output (the input times the gain of the previous
// sample), a knee function shapes the level above the threshold, a ratio
// slope scales it, and each circuit maps its envelope to a gain in its own
// way: a VCA in the log domain, a FET by its transfer curve, an optical
// cell by the resistance of its photocell.

#include <algorithm>

#include "dsp/compressor_base.h"

class CCompressorFeedback : public CCompressorBase {
public:
    using CCompressorBase::CCompressorBase;

    void Init() override;
    void ResetState() override;
    long SetParameter(long type, float value) override;
    long GetStaticGain(float* gains, const float* levels, long count) override;

    float GetSlope() const { return slope_; }
    float GetInverseThreshold() const { return inverseThreshold_; }

protected:
    // Steady gains of the bare circuit for the levels, one state carried
    // from each level to the next.
    virtual void IterateStaticGains(float* gains, const float* levels, long count) = 0;
    virtual float AttackTime(float ms) const { return std::max(0.2f, 5.0f * ms); }
    // The block's epilogue shared by the models: meter, limiter, ramp.
    void FinishBlock(float smallest, float lastGain, long n);

    float feedback_ = 1.0f;
    float inverseThreshold_ = 1.0f;
    float slope_ = 0.0f;
};

// Gain in the log domain: 10^(-envelope).
class CCompressorVCA : public CCompressorFeedback {
public:
    explicit CCompressorVCA(CProcData* context);
    void Process() override;
    void SetGain(float g) override;

protected:
    void IterateStaticGains(float* gains, const float* levels, long count) override;
    float AttackTime(float ms) const override { return 5.0f * ms; }
    virtual float GainOf(float envelope) const;
};

// Gain along a FET's transfer curve: 1.0 at envelope 0.
class CCompressorFET : public CCompressorVCA {
public:
    explicit CCompressorFET(CProcData* context);
    void SetGain(float g) override;
    static float FetGain(float envelope);

protected:
    void IterateStaticGains(float* gains, const float* levels, long count) override;
    float AttackTime(float ms) const override { return std::max(0.2f, 5.0f * ms); }
    float GainOf(float envelope) const override { return FetGain(envelope); }
};

// A photocell whose resistance follows the knee output with a fast fall and
// a slow rise; the gain is the divider R / (R + 100).
class CCompressorOpto : public CCompressorFeedback {
public:
    explicit CCompressorOpto(CProcData* context);
    void Init() override;
    void ResetState() override;
    long SetParameter(long type, float value) override;
    void Process() override;
    void SetGain(float g) override;
    static float CellResistance(float kneeOutput);

protected:
    void IterateStaticGains(float* gains, const float* levels, long count) override;

private:
    float resistance_ = 0.0f;
    float previousKnee_ = 0.0f;
    float fallingCoefficient_ = 1.0f;
    float risingCoefficient_ = 1.0f;
};
