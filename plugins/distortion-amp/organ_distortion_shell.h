#pragma once
// Krazzel II (228): Pre Gain, Drive, Tone and a distortion type (Growl,
// Bity, Nasty) over the two-stage organ distortion, mono or stereo. Its
// editor is drawn in the organ look: three knobs and the type field.

#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"

class COrganDistortionDSP;

class COrganDistortionShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 228;
    enum Parameter : long { kPreGain = 1, kDrive, kTone, kDistType, kParameterCount };

    COrganDistortionShell();
    ~COrganDistortionShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    // 3.0 for two channels of one of the heavier types, else 2.0.
    float GetPerformance() override;
    void ParameterChanged(long index) override;
    void AllParametersChanged(long reason) override;
    void BuildEditor() override;

    // Null until init.
    COrganDistortionDSP* GetOrganDistortion() const { return dsp_.get(); }

private:
    struct TApplied {
        float preGain, drive, tone;
        long type;
    };

    void ApplyChangedParameters();

    std::unique_ptr<COrganDistortionDSP> dsp_;
    // The type the controller shows; read by the performance query.
    std::atomic<long> type_{0};
    // What the chains were last given: the audio thread hands over only
    // what changed, because a type change resets the chains and a tone
    // change redesigns the shelves.
    TApplied applied_{};
    bool appliedValid_ = false;
};
