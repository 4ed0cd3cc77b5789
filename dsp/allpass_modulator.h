#pragma once
// The modulation stage of the amp simulations: per channel the dry signal
// and two all-pass-filtered copies, mixed with gains that an LFO moves in
// opposite directions. Construction allocates nothing; the chains, the LFO,
// the mixer and the buffers belong to the set-up of the plug-in that uses
// the stage, and processing does nothing until then.

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"

class CBiquadChain;
class CLfo;
class CMixer;

class CAllpassModulator : public CDSPModule {
public:
    CAllpassModulator(CProcData* context, long channels);
    ~CAllpassModulator() override;

    long Channels() const { return channels_; }
    long Mode() const { return mode_; }
    bool Ready() const { return ready_; }
    float* Input(int channel) const { return inputs_[channel]; }
    float* Output(int channel) const { return outputs_[channel]; }
    float* AllpassOutput(int index) const { return allpassOutputs_[index]; }
    bool HasParts() const { return work_ || lfoOutput_ || chains_[0] || chains_[1] || lfo_ || mixer_; }
    static long InstancesCreated() { return instancesCreated_.load(); }

private:
    float* inputs_[2];
    float* outputs_[2];
    float* allpassOutputs_[4] = {};
    std::unique_ptr<float[]> work_;
    std::unique_ptr<float[]> lfoOutput_;
    int32_t channels_;
    int32_t mode_ = 0;
    std::unique_ptr<CBiquadChain> chains_[2];
    std::unique_ptr<CLfo> lfo_;
    std::unique_ptr<CMixer> mixer_;
    bool ready_ = false;

    static std::atomic<long> instancesCreated_;
};
