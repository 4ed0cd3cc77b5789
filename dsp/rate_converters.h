#pragma once
// Integer-factor converters between a module's context and a reduced
// context at 1/d of its rate (d = ratio of the two sample rates): a
// windowed-sinc low-pass of 2^sizeExponent taps in front of the decimation
// and behind the zero-stuffing. The down-converter emits one frame at every
// d-th input frame; the up-converter takes one at the same places, so a
// block's frames pass through the reduced context in step.

#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"

class CIntegerRateConverter : public CDSPModule {
public:
    long Factor() const { return factor_; }
    long Taps() const { return taps_; }
    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    void Update() override;
    void Reset() override;
    // Converts one block; returns the frames written.
    virtual long ProcessBlock() = 0;
    void Process() override { ProcessBlock(); }

protected:
    CIntegerRateConverter(CProcData* fast, CProcData* slow, float* external, long sizeExponent, long mode);
    float Filter() const;

    CProcData* fast_;
    CProcData* slow_;
    long factor_;
    long taps_;
    std::unique_ptr<float[]> coefficients_;
    std::unique_ptr<float[]> history_;  // 2 x taps, written twice for a contiguous read
    long write_ = 0;
    int64_t frame_ = 0;
    float* input_;
    float* output_;
};

// From the processing context down to the reduced one.
class CResampler : public CIntegerRateConverter {
public:
    CResampler(CProcData* context, CProcData* reduced, float* external, long sizeExponent, long mode)
        : CIntegerRateConverter(context, reduced, external, sizeExponent, mode) {}
    long ProcessBlock() override;
};

// From the reduced context back up to the processing one.
class CUpSampler : public CIntegerRateConverter {
public:
    CUpSampler(CProcData* reduced, CProcData* context, float* external, long sizeExponent, long mode)
        : CIntegerRateConverter(context, reduced, external, sizeExponent, mode) {}
    long ProcessBlock() override;
};
