#pragma once
// The Duplenne stereo delay: left and right delays in milliseconds (or, in
// beat-sync mode, as note value and groove), feedback, crossfeed with
// selectable phase, high and low cut, and the input routing of each line,
// over one stereo delay DSP object. A loaded setting always comes up in
// millisecond mode.
//
// The shell is an editor shell so that its editor can be laid out on it;
// until the effect-editor widgets exist it offers no editor of its own and
// the host shows its generic parameter view.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/delay/dual_delay_dsp.h"

class CDualDelayShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 148;
    enum Parameter : long {
        kLeftMix = 1,
        kRightMix,
        kLeftDelay,
        kRightDelay,
        kLeftFeedback,
        kRightFeedback,
        kCrossLeftToRight,
        kCrossRightToLeft,
        kHighCut,
        kLowCut,
        kBeatSync,
        kLeftNote,
        kGrooveLeft,
        kRightNote,
        kGrooveRight,
        kLeftInput,
        kRightInput,
        kPhaseLeftFeedback,
        kPhaseRightFeedback,
        kPhaseLeftToRight,
        kPhaseRightToLeft,
        kTempoFreeze,
        kParameterCount,
    };

    CDualDelayShell();
    ~CDualDelayShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return 1.0f; }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}
    void TempoChanged(float bpm) override;
    bool SetSetting(const void* data, long size, long flags) override;
    void BuildEditor() override {}

    CDualDelayDSP* GetDSP() const { return dsp_.get(); }
    bool IsTempoFrozen() const { return tempoFrozen_; }

private:
    void MakeControllers();
    float Value(long index);

    std::unique_ptr<CDualDelayDSP> dsp_;
    // Written between blocks, read by the tempo hook on the host's thread.
    std::atomic<bool> tempoFrozen_{false};
};
