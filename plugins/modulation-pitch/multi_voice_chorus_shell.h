#pragma once
// Plurvo, the multi-voice chorus: mix, effect volume, one to eight voices,
// two LFOs, random motion, the voices' phase spread and their spread over
// the outputs, over the multi-voice chorus DSP. Its cost follows the voice
// count. The editor's voice picture follows the LFO, random and voice
// controls and is redrawn on the editor's pulse only after one moved.

#include <cstdint>
#include <optional>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/modulation-pitch/multi_voice_chorus_dsp.h"

class GFXTalvenor;

class CMultiVoiceChorusShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 161;
    // Editor control ids.
    enum Control : long {
        kPhaseKnob = 7, kVolumeKnob = 8, kIntensity1Fader = 9, kIntensity2Fader = 10, kMixFader = 11,
        kVoicesSlider = 13, kRandomRateKnob = 16, kSpreadSlider = 20, kRate1Knob = 23, kRate2Knob = 25,
        kRandomIntensityFader = 27, kVoiceGraph = 29, kControlCount = 30
    };
    static constexpr long kPerformanceReason = 8;
    enum Parameter : long {
        kMix = 1, kEffectVolume, kVoices, kRate1, kIntensity1, kRate2, kIntensity2, kRandomRate, kRandomIntensity,
        kPhase, kSpread, kParameterCount
    };

    CMultiVoiceChorusShell();
    ~CMultiVoiceChorusShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    // trunc((voices + 2) / 4) + 2: 2 for one voice, 3 for two to five, 4 above.
    float GetPerformance() override { return static_cast<float>((voices_ + 2) / 4 + 2); }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}
    bool ApplyWetOnly() override;
    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override;

    CMultiVoiceChorusDSP* GetDSP() const { return dsp_.get(); }
    // The open editor's voice picture; null without an editor.
    GFXTalvenor* GetVoiceGraph();
    // Set when a picture setting changed and the picture awaits its redraw.
    bool IsVoiceGraphMarked() const { return graphMarked_; }
    // A setting of the voice picture's selected plane; none without one.
    std::optional<float> GetVoiceGraphWord(int word);

private:
    // Writes the picture settings that the LFO, random and voice controls
    // stand at; marks the picture when any of them changed.
    void UpdateVoiceGraph();

    std::unique_ptr<CMultiVoiceChorusDSP> dsp_;
    long voices_ = 0;
    bool graphMarked_ = false;
};
