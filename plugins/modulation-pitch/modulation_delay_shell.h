#pragma once
// Wobbelon, the modulation delay: every setting of the modulated delay as
// one of its nineteen parameters, in the DSP's own order. With more than one
// output the left and right LFO rates can be linked ("Stereo" "Link"), and
// surround layouts choose how the channels' LFO phases spread, with a
// random seed that "new random" renews.

#include <array>
#include <cstdint>

#include "plugins/modulation-pitch/lfo_delay_shell_base.h"
#include "plugins/modulation-pitch/surround_phase_menu.h"

class CDEPLinkGroup;

class GImageView;

class CLfoDelayShell : public CLfoDelayShellBase {
public:
    static constexpr long kPlugInId = 181;
    enum Parameter : long {
        kOutputMix = 1, kOffset, kIntensity, kRate1Left, kRate2Left, kLfoMix, kFeedback, kVolumeModulation,
        kDeWarble, kConstantMod, kLfoPhase, kAllPass, kAllPassLeft, kAllPassRight, kRate1Right, kRate2Right,
        kStereo, kPhaseMode, kRandomSeed, kParameterCount
    };
    // Steps of "Phase Mode".
    using PhaseModeStep = SurroundPhaseStep;
    using enum SurroundPhaseStep;
    static constexpr long kPerformanceReason = 8;

    CLfoDelayShell();
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    float GetPerformance() override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long index) override;
    bool SetSetting(const void* data, long size, long flags) override;

    bool HasLinkGroups() const { return rateGroups_[0] != nullptr; }

    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;
    // Editor control ids.
    enum Control : long {
        kLfo1ShareLabel = 14, kPhaseModeField = 31, kLfoPhaseValue = 29, kLfoPhaseKnob = 30, kLfoMixFader = 34,
        kStereoButton = 36
    };
    GImageView* GetPhaseCover() const { return phaseCover_; }

private:
    void ShowLfo1Share();
    // Free rates have no phase between the sides: the cover stands over the
    // phase knob and the phase-mode field goes.
    void ShowStereoControls();

    void AddParameters();
    void LinkRates(bool linked);

    std::array<CDEPLinkGroup*, 2> rateGroups_{};  // owned by the shell's dependency list
    std::array<float, kParameterCount> sent_{};
    GImageView* phaseCover_ = nullptr;  // owned by the editor's views
};
