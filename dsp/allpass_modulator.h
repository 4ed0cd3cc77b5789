#pragma once
// The modulation stage of the amp simulations: per channel the dry signal
// and two all-pass-filtered copies, mixed with gains that an LFO moves in
// opposite directions. Mode 0 plays the dry signal alone (tremolo); modes 1
// and 2 play only the two all-pass copies, first-order or second-order, at
// 700 and 140 Hz, whose crossfade sweeps the phase (vibrato).
//
// Construction allocates nothing; Prepare creates the chains, the LFO, the
// mixer and the buffers at the plug-in's set-up, and processing does
// nothing until then.

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"

class CBiquadChain;
class CLfo;
class CMixer;

class CAllpassModulator : public CDSPModule {
public:
    enum Mode : long { kDry = 0, kFirstOrderAllPass = 1, kSecondOrderAllPass = 2 };
    static constexpr float kPathFrequencies[2] = {700.0f, 140.0f};
    static constexpr float kSecondOrderQ = 0.707f;

    CAllpassModulator(CProcData* context, long channels);
    ~CAllpassModulator() override;

    // Channels above 1 are ignored; a null input is silence.
    float* SetInput(long channel, float* buffer) override;
    float* SetOutput(long channel, float* buffer) override;
    float* SetControlInput(long, float* buffer) override { return buffer; }
    // Allocates; at set-up, never on the audio thread. Applies the mode and
    // depth set so far.
    void Prepare();
    void Reset() override;
    void Process() override { ProcessGroup(1, 0, nullptr); }
    void ProcessGroup(long channels, long index, CDSPModule** group) override;

    // A mode above 2 is refused and changes nothing.
    void SetMode(long mode);
    // Clamped to -1..1; a negative depth turns every input's modulation round.
    void SetDepth(float depth);
    void SetRate(float hz);
    // Restarts the LFO's cycle at a frame of the next block (tempo sync).
    void Restart(long frameOffset, bool sync);

    long Channels() const { return channels_; }
    long Mode() const { return mode_; }
    float Depth() const { return depth_; }
    bool Ready() const { return ready_; }
    float* Input(int channel) const { return inputs_[channel]; }
    float* Output(int channel) const { return outputs_[channel]; }
    float* AllpassOutput(int index) const { return allpassOutputs_[index]; }
    bool HasParts() const { return work_ || lfoOutput_ || chains_[0] || chains_[1] || lfo_ || mixer_; }
    const CBiquadChain* Path(int index) const { return chains_[index].get(); }
    const CMixer* Mixer() const { return mixer_.get(); }
    static long InstancesCreated() { return instancesCreated_.load(); }

private:
    void ApplyMode();
    void ApplyDepth();

    float* inputs_[2];
    float* outputs_[2];
    float* allpassOutputs_[4] = {};
    std::unique_ptr<float[]> work_;
    std::unique_ptr<float[]> lfoOutput_;
    int32_t channels_;
    int32_t mode_ = 0;
    float depth_ = 0.0f;
    std::unique_ptr<CBiquadChain> chains_[2];
    std::unique_ptr<CLfo> lfo_;
    std::unique_ptr<CMixer> mixer_;
    bool ready_ = false;

    static std::atomic<long> instancesCreated_;
};
