#pragma once
// The Duplenne stereo delay: left and right delays in milliseconds (or, in
// beat-sync mode, as note value and groove), feedback, crossfeed with
// selectable phase, high and low cut, and the input routing of each line,
// over one stereo delay DSP object. A loaded setting always comes up in
// millisecond mode.
//
// Its editor mirrors the left line's controls on the right. Beat Sync is
// hidden from the host and its button only shows the mode, so the editor
// normally shows the millisecond fields with the groove sliders covered.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/delay/dual_delay_dsp.h"

class GImageView;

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
    // Editor control ids.
    enum Control : long {
        kLeftFeedbackValue = 7,
        kRightGrooveValue = 8,
        kRightFeedbackKnob = 9,
        kRightCrossKnob = 10,
        kLeftCrossKnob = 11,
        kRightNoteButton2 = 12,
        kRightNoteButton4 = 13,
        kRightNoteButton8 = 14,
        kLeftNoteDelay = 15,
        kLeftDelayField = 16,
        kRightNoteButton16 = 17,
        kCutSlider = 18,
        kLeftGrooveSlider = 19,
        kHighCutLabel = 20,
        kLeftGrooveValue = 21,
        kLeftFeedbackKnob = 22,
        kRightMixFader = 23,
        kRightFeedbackValue = 24,
        kLeftNoteButton2 = 25,
        kLeftNoteButton4 = 26,
        kLeftNoteButton8 = 27,
        kRightCrossValue = 28,
        kLeftCrossValue = 29,
        kLeftNoteButton16 = 30,
        kLeftMixFader = 31,
        kLowCutLabel = 32,
        kRightNoteDelay = 33,
        kRightDelayField = 34,
        kRightGrooveSlider = 35,
        kRightNoteGroup = 36,
        kLeftNoteGroup = 37,
        kLeftInputField = 39,
        kPhaseLeftButton = 40,
        kPhaseLeftToRightButton = 41,
        kBeatSyncButton = 42,
        kLeftMixValue = 43,
        kRightMixValue = 44,
        kRightInputField = 45,
        kPhaseRightToLeftButton = 46,
        kPhaseRightButton = 47,
        kControlCount = 48,
    };

    CDualDelayShell();
    ~CDualDelayShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    bool ApplyWetOnly() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return 1.0f; }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}
    void TempoChanged(float bpm) override;
    bool SetSetting(const void* data, long size, long flags) override;
    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override;

    CDualDelayDSP* GetDSP() const { return dsp_.get(); }
    bool IsTempoFrozen() const { return tempoFrozen_; }

private:
    void MakeControllers();
    void ShowDelayMode();
    bool HasSyncControls() const;
    void ShowSyncControls();
    void ShowNoteDelay(long textId, long groove, long note);
    void ShowNoteDelays();

    std::unique_ptr<CDualDelayDSP> dsp_;
    // Written between blocks, read by the tempo hook on the host's thread.
    std::atomic<bool> tempoFrozen_{false};
    // The editor's note-delay texts need the host tempo again; set by the
    // tempo hook, taken by the editor's idle step.
    std::atomic<bool> refreshPending_{true};
    // The covers over the groove sliders; owned by the editor's views.
    GImageView* leftCover_ = nullptr;
    GImageView* rightCover_ = nullptr;
};
