#pragma once
// A general-purpose second-order (biquad) filter module: one input, one
// output, thirteen filter types designed by the bilinear transform.

#include "dsp/biquad_section_type.h"
#include "dsp/dsp_module.h"

class CFilterModule : public CDSPModule {
public:
    using Type = TBiquadSection::Type;
    using enum TBiquadSection::Type;
    enum OutputMode : long { kAdd = 0, kOverwrite = 1 };

    explicit CFilterModule(CProcData* context);

    void SetType(long type);
    // Stores min(0.45 x sample rate, hz).
    void SetFrequency(float hz);
    void SetQ(float q);
    void SetGain(float dB);
    void SetLevel(float linear);
    // Analog low-pass prototype 1 / (b s^2 + a s + 1).
    void SetPrototype(float a, float b);
    // Prototype with pole quality q and its -3 dB point at ratio x frequency.
    void SetPrototypeFromQ(float q, float ratio);
    void SetOutputMode(long mode) { outputMode_ = mode; }
    // b0, b1, b2, a2, a1, direct gain.
    void GetCoefficients(float* out) const;

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    void Update() override { Design(); }
    void Reset() override { z1_ = z2_ = 0.0f; }
    void Process() override;
    // first.Process() then second.Process() on one block, in one loop, so
    // that the two recursions' sample-to-sample chains overlap. Each step
    // reads and writes only the sample it is at, so the result is the same
    // whatever buffers the two share (the second may filter the first's
    // output).
    static void ProcessPair(CFilterModule& first, CFilterModule& second);
    // The four in turn, likewise in one loop.
    static void ProcessPairs(CFilterModule& first, CFilterModule& second, CFilterModule& third,
                             CFilterModule& fourth);

    float GetFrequency() const { return frequency_; }

private:
    struct TRun;
    // Whether the filter can run in a shared loop over a block of frames.
    bool Joins(long frames) const;
    void Design();

    float* input_;
    float* output_;
    float direct_ = 0.0f;
    float frequency_ = 1000.0f;
    float q_ = 1.0f;
    float level_ = 1.0f;
    float gain_ = 0.0f;
    float protoA_ = 1.2872f;
    float protoB_ = 0.4142f;
    float a1_ = 0.0f, a2_ = 0.0f;
    float b0_ = 0.0f, b1_ = 0.0f, b2_ = 0.0f;
    float z1_ = 0.0f, z2_ = 0.0f;
    long type_ = 0;
    long outputMode_ = kOverwrite;
};
