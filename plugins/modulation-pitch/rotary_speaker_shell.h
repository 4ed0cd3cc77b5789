#pragma once
// Vorquen, the rotary speaker cabinet: rotor speed, cabinet type, horn
// deflector, motor control, fast rate, inertia and the microphones'
// distance and angle over the rotary cabinet DSP. Stereo output only.

#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/modulation-pitch/rotary_cabinet_dsp.h"

class CRotarySpeakerShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 230;
    static constexpr long kRefusedOutputs = -1001;
    static constexpr long kPerformanceReason = 8;
    enum Parameter : long {
        kRotorSpeed = 1, kCabinetType, kHornDeflector, kMotorControl, kFastRate, kInertiaScale, kMicDistance,
        kMicAngle, kParameterCount
    };

    CRotarySpeakerShell();
    ~CRotarySpeakerShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override;
    void ParameterChanged(long index) override;
    void BuildEditor() override;
    // Editor control ids: the speed buttons, one per "Rotor Speed" step.
    enum Control : long { kChoraleButton = 14, kBrakeButton, kTremoloButton, kSpeedGroup };

    CRotorCabinetDSP* GetDSP() const { return dsp_.get(); }

private:
    void AddParameters();

    std::unique_ptr<CRotorCabinetDSP> dsp_;
};
