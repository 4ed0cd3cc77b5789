#pragma once
// Knickel (196), the phase distortion: the signal is delayed by an amount
// its own low-passed copy modulates. Cutoff and Resonance shape the
// modulator, Max. Modulation sets the centre delay and Intensity the depth;
// Monitor plays the modulator itself and Phase Reverse turns the right
// channel's modulator over. Mono or stereo. Its editor shows a plane
// picture that follows Cutoff, Resonance and Max. Modulation.

#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/distortion-amp/phase_mod_distort_dsp.h"

class GFXTalvenor;

class CPhaseModDistortShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 196;
    enum Parameter : long {
        kMix = 1,
        kIntensity,
        kMaxModulation,
        kCutoff,
        kResonance,
        kMonitor,
        kPhaseReverse,
        kParameterCount
    };

    CPhaseModDistortShell();
    ~CPhaseModDistortShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return GetOutputChannels(0) > 1 ? 3.0f : 2.0f; }
    // The centre delay in whole samples.
    long GetDelaySamples() override { return centreDelay_; }
    void ParameterChanged(long index) override;
    void AllParametersChanged(long reason) override;
    void BuildEditor() override;
    void EditorOpened() override;
    void IdleHook() override;

    // The editor's control ids.
    enum Control : long { kCutoffKnob = 7, kResonanceKnob = 8, kMixFader = 9, kMaxModulationSlider = 10,
                          kIntensitySlider = 11, kMonitorButton = 17, kPicture = 18 };

    // Null until a successful initialisation.
    CPhaseModDistortDSP* GetDSP() const { return dsp_.get(); }

private:
    void DrawPicture(GFXTalvenor& picture);

    // The positions of Cutoff, Resonance and Max. Modulation last drawn.
    struct TPictureSettings {
        float cutoff = -1.0f, resonance = -1.0f, maxModulation = -1.0f;
        bool operator==(const TPictureSettings&) const = default;
    };
    TPictureSettings drawn_;

    std::unique_ptr<CPhaseModDistortDSP> dsp_;
    long centreDelay_ = 0;
};
