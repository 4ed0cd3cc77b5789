#pragma once
// The bass amp's compressor: one class-A compressor model keyed from the
// sum of the channels, its gain applied to each channel. Positions: 0 model
// (0 bypasses; 1..3 pick the curve set), 1 ratio (0..1, the curve
// position), 2 threshold (dB), 3 and 4 kept but not read.

#include <memory>

#include "dsp/dsp_module.h"

class CCompressorClassA;

class CBassCompressorStage : public CDSPModule {
public:
    enum Position : long { kModel, kRatio, kThreshold, kSpare3, kSpare4, kPositions };

    CBassCompressorStage(CProcData* context, long channels);
    ~CBassCompressorStage() override;

    float* SetInput(long channel, float* buffer) override;
    float* SetOutput(long channel, float* buffer) override;
    // Creates the buffers and the compressor. Throws GSysMemoryException.
    void Update() override;
    void Reset() override;
    void Process() override;

    void SetParameter(long position, float value, bool applyNow);
    void Apply();

    float GetParameter(long position) const { return p_[position]; }
    bool IsBypassed() const { return bypass_; }
    CCompressorClassA& Compressor() { return *compressor_; }

private:
    long channels_;
    float* inputs_[2];
    float* outputs_[2];
    std::unique_ptr<float[]> detector_;
    std::unique_ptr<float[]> gain_;
    std::unique_ptr<CCompressorClassA> compressor_;
    float p_[kPositions] = {};
    bool changed_[kPositions] = {};
    bool bypass_ = true;
};
