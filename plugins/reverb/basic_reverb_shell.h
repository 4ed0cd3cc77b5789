#pragma once
// Lumco, a small room reverb on the basic reverb engine: mix, pre-delay,
// reflectivity, room size and density; the tone filters are fixed at a
// 2500 Hz high cut and a 300 Hz low cut.

#include <cstdint>
#include <memory>

#include "dsp/basic_reverb_dsp.h"
#include "plugin-framework/editor/editor_shell.h"

class CBasicReverbShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 192;
    enum Parameter : long { kMix = 1, kPreDelay, kReflectivity, kRoomSize, kDensity, kParameterCount };
    static constexpr float kHighCutHz = 2500.0f;
    static constexpr float kLowCutHz = 300.0f;
    // Editor control ids; each control's value field follows it.
    enum Control : long {
        kPreDelayFader = 7,
        kPreDelayValue,
        kReflectivityKnob,
        kReflectivityValue,
        kRoomSizeKnob,
        kRoomSizeValue,
        kDensitySlider = 18,
        kDensityValue,
        kMixFader,
        kMixValue,
        kControlCount,
    };

    CBasicReverbShell();
    ~CBasicReverbShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    float GetPerformance() override;
    void AllParametersChanged(long reason) override;
    void BuildEditor() override;

    CBasicReverbDSP* GetEngine() const { return engine_.get(); }

private:
    std::unique_ptr<CBasicReverbDSP> engine_;
};
