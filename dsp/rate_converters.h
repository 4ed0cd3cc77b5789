#pragma once
// Integer-ratio rate converters between two processing contexts, on the FIR
// filter's block convolution: CUpSampler stuffs zeros between the samples of
// the low-rate input and low-passes the result at the own (high) rate;
// CResampler low-passes at the own (high) rate and keeps every ratio-th
// sample. The low-pass is a linear-phase windowed sinc (Dolph-Chebyshev
// window, 80 dB side lobes) of 2^(e-1) taps run in partitions of 2^(e-1)
// samples; with e = 7 each converter delays by 64 + 31 = 95 own-rate
// samples. Positions are carried between calls, so any block length
// passes every frame.

#include <memory>

#include "dsp/fir_filter.h"

class CFIRRateConverter : public CFIRFilter {
public:
    ~CFIRRateConverter() override;
    long Ratio() const { return ratio_; }
    // Own-rate delay: the convolver's block plus the filter's centre tap.
    long DelaySamples() const { return GetLatency() + GetLength() / 2 - 1; }

protected:
    CFIRRateConverter(CProcData* own, CProcData* other, float* buffer, long firExponent, long mode);
    // Rates and ratio from the two contexts, the work buffer, the filter.
    void PrepareRates(float lowRate, float highRate);
    void ResetPhase() { phase_ = 0; }

    CProcData* other_;
    float* output_ = nullptr;
    float* input_;
    float* work_;
    std::unique_ptr<float[]> ownedWork_;
    float rate1_ = 44100.0f;
    float rate2_ = 44100.0f;
    long ratio_ = 1;
    long phase_ = 0;
    long mode_;
};

// From a low-rate source context up to the own context.
class CUpSampler : public CFIRRateConverter {
public:
    CUpSampler(CProcData* source, CProcData* own, float* buffer, long firExponent, long mode);
    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    void Update() override;
    void Reset() override;
    // Converts the own context's current block; returns the input frames used.
    long Convert();
    long ConvertOffset() const;
};

// From the own context down to a low-rate target context.
class CResampler : public CFIRRateConverter {
public:
    CResampler(CProcData* own, CProcData* other, float* buffer, long firExponent, long mode);
    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    void Update() override;
    void Reset() override;
    // Converts the own context's current block; returns the output frames
    // written (the low-rate context's block length).
    long Convert();
    long ConvertOffset() const;
};
