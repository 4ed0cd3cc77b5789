#pragma once
// Mixes M inputs into N outputs through an M x N matrix of gains. A changed
// gain ramps linearly over the next processed block; a gain of exactly 0
// drops the pair at once. With accumulate set the mix is added to what the
// outputs already hold.

#include <memory>

#include "dsp/dsp_module.h"

class CMatrixMixer : public CDSPModule {
public:
    // *ok (when given) becomes true once every buffer exists; an allocation
    // failure throws GSysMemoryException and leaves it false.
    CMatrixMixer(CProcData* context, unsigned long inputs, unsigned long outputs, bool accumulate, bool* ok);
    ~CMatrixMixer() override;

    // A null buffer makes the input or output absent; an index out of range
    // is ignored.
    float* SetInput(long input, float* buffer) override;
    float* SetOutput(long output, float* buffer) override;
    void SetInputs(float* const* buffers);
    void SetOutputs(float* const* buffers);

    // The target gain of one pair, reached by a ramp over the next block.
    void SetGain(float gain, long input, long output);
    // Every pair at its target at once, without ramps.
    void CommitGains();
    void Update() override { CommitGains(); }
    void Process() override;

    unsigned long Inputs() const { return inputs_; }
    unsigned long Outputs() const { return outputs_; }
    float CurrentGain(long input, long output) const { return current_[Pair(input, output)]; }
    // How often the shared ramp buffer was filled (for tests of the cache).
    long RampFills() const { return rampFills_; }

protected:
    long Pair(long input, long output) const { return input * static_cast<long>(outputs_) + output; }

private:
    void MixPair(long input, long output, long frames);

    unsigned long inputs_;
    unsigned long outputs_;
    bool accumulate_;
    long maxBlock_;
    std::unique_ptr<float*[]> inputBuffers_;
    std::unique_ptr<float*[]> outputBuffers_;
    std::unique_ptr<float[]> work_;
    std::unique_ptr<float[]> ramp_;
    std::unique_ptr<float[]> target_;
    std::unique_ptr<float[]> current_;
    float rampStart_ = 0.0f;
    float rampEnd_ = 0.0f;
    long rampLength_ = 0;
    long rampFills_ = 0;
};
