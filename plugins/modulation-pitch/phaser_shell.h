#pragma once
// Quenta, the phaser, and its reduced variant Quentolo (sub-ID 34): one
// shell over the phaser DSP. The variant shows only "LFO Rate", "Feedback"
// and "Intensity"; the intensity moves the sweep floor below a fixed
// ceiling, every other parameter is fixed.

#include <array>
#include <cstdint>
#include <memory>

#include "plugin-framework/controller.h"
#include "plugin-framework/editor/editor_shell.h"
#include "plugins/modulation-pitch/phaser_dsp.h"

class CPhaserShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 152;
    static constexpr long kReducedVariant = 34;
    enum Parameter : long {
        kRate1 = 1, kRate2, kLfoMix, kFeedback, kSweepFloor, kSweepCeiling, kOrder, kLfoFollow, kPhase,
        kOutputMix, kFollow, kWarmth, kFeedbackFilter, kLowPass, kHighPass, kIntensity, kPhaseMode, kRandomSeed,
        kControllerCount
    };

    explicit CPhaserShell(long variant);
    ~CPhaserShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return 2.0f * static_cast<float>(GetOutputChannels(0)); }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long index) override;
    bool ApplyWetOnly() override;
    long GetControllerCount() override { return kControllerCount; }
    CCTRLController* GetController(long index) override;
    bool AcceptsSetting(const void* data, long size) override;
    bool SetSetting(const void* data, long size, long flags) override;
    void BuildEditor() override;
    // Keeps the LFO 1 share beside the "LFO Mix" slider, which shows LFO 2's.
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;
    // Editor control ids.
    enum Control : long { kLfoMixSlider = 13, kLfo1ShareLabel = 16, kSweepFader = 32 };

    CPhaserDSP* GetDSP() const { return dsp_.get(); }

private:
    bool IsReduced() const { return GetVariant() == kReducedVariant; }
    bool SubIdAccepted(const void* data, long size) const;
    void AddParameters();
    void Put(long index, CCTRLController* controller);
    void ShowLfo1Share();

    std::unique_ptr<CPhaserDSP> dsp_;
    std::array<std::unique_ptr<CCTRLController>, kControllerCount> controllers_{};
};
