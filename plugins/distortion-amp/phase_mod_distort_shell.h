#pragma once
// Knickel (196), the phase distortion: the signal is delayed by an amount
// its own low-passed copy modulates. Cutoff and Resonance shape the
// modulator, Max. Modulation sets the centre delay and Intensity the depth;
// Monitor plays the modulator itself and Phase Reverse turns the right
// channel's modulator over. Mono or stereo; the host's parameter view is its
// editor.

#include <cstdint>
#include <memory>

#include "plugin-framework/plugin_shell.h"
#include "plugins/distortion-amp/phase_mod_distort_dsp.h"

class CPhaseModDistortShell : public CPlugInShell {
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

    // Null until a successful initialisation.
    CPhaseModDistortDSP* GetDSP() const { return dsp_.get(); }

private:
    // The host's rate, or the project rate while the host has set none.
    float ProjectRate() const { return GetSampleRate() > 0.0f ? GetSampleRate() : 44100.0f; }
    float Value(long index);

    std::unique_ptr<CPhaseModDistortDSP> dsp_;
    long centreDelay_ = 0;
};
