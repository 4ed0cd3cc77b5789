#pragma once
// Esmora, the basic reverb engine with user tone filters (high cut, low cut)
// and a modulated copy of the head (rate, intensity, stereo phase).

#include <cstdint>
#include <memory>

#include "dsp/basic_reverb_dsp.h"
#include "plugin-framework/editor/editor_shell.h"

class CSimpleReverbShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 150;
    enum Parameter : long {
        kMix = 1,
        kPreDelay,
        kReflectivity,
        kRoomSize,
        kHighCut,
        kLowCut,
        kDensity,
        kModulationRate,
        kModulationIntensity,
        kModulationPhase,
        kParameterCount,
    };
    // Editor control ids, as (control, value field) pairs.
    enum Control : long {
        kPreDelayFader = 7,
        kRoomSizeFader = 8,
        kPreDelayValue = 9,
        kReflectivityFader = 10,
        kRoomSizeValue = 11,
        kLowCutSlider = 12,
        kReflectivityValue = 13,
        kLowCutValue = 14,
        kMixFader = 15,
        kMixValue = 16,
        kHighCutSlider = 17,
        kHighCutValue = 18,
        kDensityFader = 19,
        kDensityValue = 20,
        kRateKnob = 21,
        kRateValue = 22,
        kPhaseKnob = 23,
        kPhaseValue = 24,
        kIntensityFader = 25,
        kIntensityValue = 26,
        kControlCount = 28,
    };

    CSimpleReverbShell();
    ~CSimpleReverbShell() override;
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
    void SendModulation();

    std::unique_ptr<CBasicReverbDSP> engine_;
    // The modulation last handed to the engine; the stereo phase is only
    // re-set when it changed, so other changes never make the LFO jump.
    float sentModulation_[3];
};
