#pragma once
// Zirkolan, the ring modulator and frequency shifter: 31 parameter slots
// (six of them section captions) over one ring-modulator DSP, with a
// tempo-syncable LFO rate and delay time and a low and high cut kept in
// order. Every change of a parameter reaches the DSP under the DSP's own
// parameter number.

#include <array>
#include <initializer_list>
#include <cstdint>
#include <memory>
#include <string>

#include "plugin-framework/controller.h"
#include "plugin-framework/editor/editor_shell.h"
#include "plugins/modulation-pitch/ring_freq_shift_dsp.h"

class GQdrCreate;

class CRingFreqShiftShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 252;
    static constexpr long kControllerCount = 32;
    enum Parameter : long {
        kOscillatorCaption = 1, kFrequency = 2, kShiftMode = 4, kEnvToOsc = 5, kLfoToOsc = 6, kGeneralCaption = 7,
        kOperatingMode = 8, kFeedback = 9, kStereoWidth = 10, kMixCaption = 11, kDryWet = 12, kEnvToDryWet = 13,
        kLfoToDryWet = 14, kEnvelopeCaption = 15, kEnvOn = 16, kEnvSensitivity = 17, kEnvAttack = 18,
        kEnvRelease = 19, kLfoCaption = 20, kLfoOn = 21, kLfoSync = 22, kLfoRate = 23, kLfoSymmetry = 24,
        kLfoSmooth = 25, kDelayCaption = 26, kDelayAmount = 27, kDelaySync = 28, kDelayTime = 29, kLowCut = 30,
        kHighCut = 31
    };
    // What a parameter index becomes in the DSP; kNotForDsp stops it here.
    static constexpr long kNotForDsp = -1;
    static long DspParameterOf(long index);

    CRingFreqShiftShell();
    ~CRingFreqShiftShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override;
    long GetDelaySamples() override { return dsp_ ? dsp_->GetLatencyFrames() : 0; }
    long GetControllerCount() override { return kControllerCount; }
    CCTRLController* GetController(long index) override;
    void ParameterChanged(long index) override;
    void AllParametersChanged(long reason) override;
    // A loaded setting never starts synced: both sync switches go off.
    bool SetSetting(const void* data, long size, long flags) override;
    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;

    // Editor control ids the shell reaches.
    enum Control : long {
        kFrequencyDial = 16, kFrequencyText = 51, kLfoView = 50, kEditorControls = 53
    };
    // The dial's text for a carrier frequency in Hz.
    static std::string FrequencyText(float hz);

    CRingFreqShiftDSP* GetDSP() const { return dsp_.get(); }

private:
    void MakeControllers();
    void Put(long index, CCTRLController* controller);

    void ShowFrequency();
    void ShowOscillatorControls();
    void ShowSection(long switchIndex, std::initializer_list<long> controls);
    void DrawLfoCurve();
    void AddCaptions(GQdrCreate& factory);

    std::unique_ptr<CRingFreqShiftDSP> dsp_;
    std::array<std::unique_ptr<CCTRLController>, kControllerCount> controllers_{};
};
