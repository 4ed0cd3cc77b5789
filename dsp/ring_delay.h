#pragma once
// A ring-buffer delay building block: its input delayed by a whole number of
// samples. Inputs default to the zero buffer and outputs to the scratch
// buffer, so an unconnected delay runs without audible effect.

#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"

class CRingDelay : public CDSPModule {
public:
    // maxDelay samples of capacity (rounded up to a power of two); channels
    // is the number of independent lines (inputs and outputs pair up).
    CRingDelay(CProcData* context, long maxDelay, long channels);
    ~CRingDelay() override;

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    void Update() override;
    void Reset() override;
    void Process() override;
    // Delay in samples, limited to the capacity minus one.
    virtual void SetDelay(long samples);

    long Delay() const { return delay_; }

private:
    static constexpr int kMaxChannels = 8;
    int32_t capacity_;
    int32_t channels_;
    int32_t delay_ = 0;
    int32_t write_ = 0;
    float* inputs_[kMaxChannels];
    float* outputs_[kMaxChannels];
    std::unique_ptr<float[]> rings_;
};
