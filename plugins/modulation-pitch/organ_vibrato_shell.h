#pragma once
// Wavrelos, the organ scanner vibrato: scanner mode (C0 .. C3, V1 .. V3),
// chorus intensity, vibrato rate and, with two outputs, a right rate and a
// stereo phase that locks the right LFO to the left one or frees it.

#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/modulation-pitch/organ_vibrato_dsp.h"

class COrganVibratoShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 229;
    static constexpr long kPerformanceReason = 8;
    static constexpr float kFreePhase = -10.0f;
    enum Parameter : long { kMode = 1, kChorusIntensity, kRateLeft, kRateRight, kStereoPhase, kControllerCount };

    COrganVibratoShell();
    ~COrganVibratoShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override;
    void ParameterChanged(long index) override;
    // Six entries in either layout, so a setting keeps its length.
    long GetControllerCount() override { return kControllerCount; }
    CCTRLController* GetController(long index) override;
    void BuildEditor() override;

    COrganVibratoDSP* GetDSP() const { return dsp_.get(); }

private:
    void Put(long index, CCTRLController* controller);

    std::unique_ptr<COrganVibratoDSP> dsp_;
    std::unique_ptr<CCTRLController> controllers_[kControllerCount];
};
