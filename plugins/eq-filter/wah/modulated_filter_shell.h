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

#include "plugin-framework/editor/editor_shell.h"

class CModulatedFilterDSP;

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

    // ---- Editor: the host's parameter view serves until it has its own ----
    void BuildEditor() override {}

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
    void Put(long index, CCTRLController* controller);
    float Value(long index);

    std::unique_ptr<CModulatedFilterDSP> filter_;
    std::array<std::unique_ptr<CCTRLController>, kControllerCount> controllers_;
    std::array<float, kValueCount> cache_{};
    long updates_ = 0;
};
