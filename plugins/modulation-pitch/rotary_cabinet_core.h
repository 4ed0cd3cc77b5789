#pragma once
// The network of a rotary speaker cabinet: a horn rotor pair for the upper
// band and a drum rotor pair for the lower band, each turned by a motor with
// its own inertia, heard by two microphones; two Doppler paths add the
// horn's direct sound. Seven cabinet types set the filters, balances and
// reflections; types 5 to 7 feed the horn from two stored horn responses
// instead of its filters. Distances are in metres, at 334 m/s.
//
// All operations run on the audio thread (the DSP object applies the
// shell's settings at the start of a block), so no operation races a block.

#include <array>
#include <memory>
#include <vector>

#include "dsp/dsp_module.h"

class CDopplerDelay;
class CFilterModule;
class CIRConvolver;
class CProcData;
class CRotorMotor;
class CRotorWaveguide;
class CStateVariableFilter;

class CRotorCabinetCore : public CDSPModule {
public:
    enum Speed : long { kChorale = 0, kBrake = 1, kTremolo = 2 };

    explicit CRotorCabinetCore(CProcData* context);
    ~CRotorCabinetCore() override;

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    // Connects the network and loads the horn responses; allocates.
    void Update() override;
    void Reset() override;
    void Process() override;
    // Process with the rotor modules' plain per-sample forms, kept as the
    // reference the block forms must match bit for bit.
    void ProcessPerSample();

    void SetSpeed(long speed);
    void SetMotorControl(long mode);
    void SetCabinet(long type);
    void SetDeflector(long value);
    void SetMicDistance(float d);
    void SetMicAngle(float degrees);
    void SetHornFastRate(float hz);
    void SetDrumFastRate(float hz);
    void SetInertiaScale(float scale);

    bool UsesHornResponses() const { return useResponses_; }
    const CRotorMotor& HornMotor() const { return *hornMotor_; }
    const CRotorMotor& DrumMotor() const { return *drumMotor_; }
    const CRotorWaveguide& HornRotor(int i) const { return *hornRotor_[i]; }
    const CRotorWaveguide& DrumRotor(int i) const { return *drumRotor_[i]; }
    const CDopplerDelay& Doppler(int i) const { return *doppler_[i]; }

private:
    struct RotorPreset {
        float position, filterHz, filterLevel;
        float depthMetres;
        float channel1Hz, channel1Level, channel0Hz, channel0Level;
    };
    struct CabinetPreset {
        RotorPreset horn, drum;
        float balance, polarity;
        float hornSplit, drumSplit;
        float crossoverHz, crossoverSpread;
    };
    static const CabinetPreset& PresetFor(long type);

    void Run(bool perSample);
    float Samples(float metres) const;
    void ApplyPreset(const CabinetPreset& p, bool single);
    void ApplyRotorPreset(CRotorWaveguide& first, CRotorWaveguide& second, const RotorPreset& p);
    void SetCrossover(float hz, float spread);
    void SetHornBalance(float a, float polarity);
    void SetHornDepth(float metres);
    void SetDrumDepth(float metres);
    void SetHornOutputSplit(float x);
    void SetDrumOutputSplit(float x);

    std::unique_ptr<CRotorMotor> hornMotor_, drumMotor_;
    std::array<std::unique_ptr<CRotorWaveguide>, 2> hornRotor_, drumRotor_;
    std::unique_ptr<CFilterModule> hornHighPass_, hornBandPass_;
    std::array<std::unique_ptr<CFilterModule>, 2> drumLowPass_;
    std::unique_ptr<CIRConvolver> hornConvolver_;
    std::unique_ptr<CStateVariableFilter> stateVariable_;
    std::array<std::unique_ptr<CDopplerDelay>, 2> doppler_;
    std::array<std::vector<float>, 7> scratch_;
    float* input_;
    float* outputs_[2];
    float leftGain_ = 1.0f, rightGain_ = 1.0f;
    float micDistance_ = 1.0f;
    long motorControl_ = 0;
    long speed_ = 1;
    bool useResponses_ = false;
};
