#pragma once
// One channel of a tonewheel organ's scanner vibrato: the signal, lifted
// by 1.45 and a +6 dB shelf at 4200 Hz, runs through a short delay line
// whose read position a rounded triangle LFO sweeps over up to 1.2 ms; the
// swept tap is darkened by a fourth-order Bessel low pass at 2800 Hz in
// proportion to the sweep and either output alone (vibrato modes V1 to V3)
// or mixed with the unswept signal (chorus modes C0 to C3).

#include <memory>
#include <vector>

#include "dsp/dsp_module.h"

class CFilterModule;
class CProcData;

class COrganVibratoCore : public CDSPModule {
public:
    enum Mode : long { kC0 = 0, kV1, kC1, kV2, kC2, kV3, kC3 };

    explicit COrganVibratoCore(CProcData* context);
    ~COrganVibratoCore() override;

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    void Reset() override;
    void Process() override;

    void SetMode(long mode);
    // -1 .. +1: the chorus modes' share of the swept signal, 0 .. 2 x the mode's.
    void SetChorusIntensity(float intensity);
    void SetRate(float hz);
    // The LFO's phase in cycles, 0 .. 1 (0.25: at its centre, rising).
    float GetPhase() const;
    void SetPhase(float phase);

    float GetWetShare() const { return wet_; }
    float GetSweepDepth() const { return depth_; }
    long GetSweepRange() const { return static_cast<long>(range_); }

private:
    void RecomputeWet();

    std::unique_ptr<CFilterModule> lowPassA_, lowPassB_, shelf_;
    std::vector<float> line_;
    std::vector<float> lfo_, control_, lowPassed_, tap_, dry_;
    float* input_;
    float* output_;
    long length_;
    long write_ = 0;
    float readBase_ = 0.0f;
    float range_;
    float mix_ = 0.0f, intensity_ = 0.0f, wet_ = 0.0f, depth_ = 0.0f, tone_ = 0.0f;
    float k1_ = 1.0f, k_ = 0.0f;
    int exponent_ = 0;
    float value_ = 0.0f, direction_ = 1.0f, step_ = 0.0f;
};
