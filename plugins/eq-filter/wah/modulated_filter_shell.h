#pragma once
// Movikelor, the automatic filter: a resonant multi-mode filter whose
// cutoff is moved by an ADSR envelope (triggered by the input level or a
// side chain) and by an LFO (free or tempo-synchronised), with input and
// output distortion, a dry-signal mix and an output level. The shell keeps
// the values it last gave the filter and hands all of them over whenever
// one changes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "plugin-framework/editor/editor_shell.h"

class CModulatedFilterDSP;
class GImageView;

class CModulatedFilterShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 162;
    static constexpr long kControllerCount = 31;
    static constexpr long kValueCount = 28;

    enum Parameter : long {
        kInputDistortion = 1,
        kOutputDistortion,
        kCutoff,
        kResonance,
        kFatness,
        kFilterMode,
        kRateCoarse,
        kRateFine,
        kRateModulation,
        kStereophase,
        kWaveform,
        kPulseWidth,
        kLfoCutoff,
        kRetrigger,
        kLegacyDelay,
        kThreshold,
        kAttack,
        kDecay,
        kSustain,
        kRelease,
        kAdsrCutoff,
        kEnvelopeAdsr,
        kMainOut,
        kRegionGate,
        kBeatSync,
        kRate,
        kSyncPhase,
        kDrySignal,
        kUnused,  // stays empty
        kDecayDelay,
    };

    CModulatedFilterShell();
    ~CModulatedFilterShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override;
    long GetControllerCount() override { return kControllerCount; }
    CCTRLController* GetController(long index) override;
    void AllParametersChanged(long reason) override;
    // A loaded setting never starts with the LFO retriggered: Retrigger goes
    // off and the rate returns to its default.
    bool SetSetting(const void* data, long size, long flags) override;

    // ---- Editor ----
    static constexpr long kEditorWidth = 750;
    static constexpr long kEditorHeight = 367;
    static constexpr long kEditorControls = 76;
    // Editor control ids the shell itself reaches.
    enum Control : long {
        kSyncPhaseKnob = 65,
        kSyncPhaseValue = 66,
        kSyncPhaseSwitch = 14,
        kRateField = 47,
        kTempoRateField = 48,
    };

    void BuildEditor() override;
    void EditorOpened() override;
    // Parameter refreshes drive the rate read-outs.
    void ControlsUpdated(long index, long controlId) override;
    // The rate field hands its typed text on as a rate.
    void OnControlMessage(GChangeMessage& message) override;
    // The free or tempo rate into its field; with the free rate the fine
    // knob turns endlessly, carrying into the coarse rate two steps at a
    // time; the sync-phase knob follows its switch.
    void RefreshRate(long index);
    // Null while there is no editor.
    GImageView* GetRatePanel() const { return HasControlTable() ? ratePanel_ : nullptr; }
    GImageView* GetSyncPhaseCover() const { return HasControlTable() ? syncPhaseCover_ : nullptr; }

    // A rate the user typed, in Hz: the coarse step nearest to it and the
    // fine percentage that makes up the rest.
    void SetRateFromHz(float hz);
    // The typed text read in the C locale; a decimal comma counts as a
    // point. Text that is not a positive number leaves the rate as it is.
    bool SetRateFromText(const char* text);

    CModulatedFilterDSP* GetFilter() const { return filter_.get(); }
    // How often the filter was handed the values (tests).
    long GetUpdateCount() const { return updates_; }

private:
    void MakeControllers();
    void ShowFreeRate();
    // The fine knob's position now counts as where it was: no carry.
    void KeepFineStep();
    void ShowTempoRate();
    void ShowSyncPhaseState();
    void Put(long index, CCTRLController* controller);

    std::unique_ptr<CModulatedFilterDSP> filter_;
    std::array<std::unique_ptr<CCTRLController>, kControllerCount> controllers_;
    std::array<float, kValueCount> cache_{};
    long updates_ = 0;
    long previousFineStep_ = 0;
    // The text the shell last put in the rate field: a message that carries
    // it back is no typed rate.
    std::string shownRate_;
    GImageView* ratePanel_ = nullptr;      // owned by the editor's views
    GImageView* syncPhaseCover_ = nullptr;  // owned by the editor's views
};
