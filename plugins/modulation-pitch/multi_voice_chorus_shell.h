#pragma once
// Plurvo, the multi-voice chorus: mix, effect volume, one to eight voices,
// two LFOs, random motion, the voices' phase spread and their spread over
// the outputs, over the multi-voice chorus DSP. Its cost follows the voice
// count.

#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/modulation-pitch/multi_voice_chorus_dsp.h"

class CMultiVoiceChorusShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 161;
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
    void BuildEditor() override {}

    CMultiVoiceChorusDSP* GetDSP() const { return dsp_.get(); }

private:
    float Value(long index);

    std::unique_ptr<CMultiVoiceChorusDSP> dsp_;
    long voices_ = 0;
};
