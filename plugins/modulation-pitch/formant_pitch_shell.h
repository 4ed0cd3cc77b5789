#pragma once
// Larynthe, the voice transformer: transposes a voice and, independently,
// its formants, and can robotize it, holding it on a note that follows the
// sung pitch by an adjustable amount. Nine parameters in a table of its own
// over the formant-pitch DSP.
//
// The parameter rules (the Pitch menu's texts follow Robotize; switching
// Robotize off returns PitchTracking and PitchBase to 0) run where a
// parameter changes; the DSP learns the values on the audio thread, in the
// full update the framework runs before the next block.
//
// The grain engine keeps time in whole control steps, so host blocks reach
// it through a feeder that holds back an unfinished step (one step more of
// latency, reported with the engine's).
//
// The editor (formant_pitch_editor.cpp) shows the detected pitch on a graph
// strip under the PitchBase slider, and enables the robot's controls only
// while Robotize is on.

#include <array>
#include <climits>
#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/modulation-pitch/formant_pitch_dsp.h"
#include "plugins/modulation-pitch/whole_step_feeder.h"

class CCTRLMenu;

class CFormantPitchShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 249;
    static constexpr long kControllerCount = 10;
    static constexpr long kPitchEntries = 49;
    enum Parameter : long {
        kPitch = 1, kFormant, kMix, kRobotize, kPitchBase, kPitchTracking, kGlide, kGrainSize, kFormants
    };
    // Editor controls; the tracking step buttons are kFirstTrackingStep to
    // kFirstTrackingStep + 3.
    enum Control : long {
        kPitchKnob = 7, kPitchText, kRobotButton, kBaseSlider, kPitchGraph, kBaseText, kTrackingSlider,
        kFirstTrackingStep, kTrackingText = 18, kMixSlider, kMixText, kFormantKnob, kFormantText, kEditorControls
    };
    // The shown pitch when the graph strip shows none.
    static constexpr int32_t kNoPitchShown = INT32_MIN;

    CFormantPitchShell();
    ~CFormantPitchShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override;
    // The engine's own latency plus the step the feeder holds back.
    long GetDelaySamples() override { return dsp_ && feeder_ ? dsp_->DryDelay() + feeder_->Delay() : 0; }
    long GetControllerCount() override { return kControllerCount; }
    CCTRLController* GetController(long index) override;
    void ParameterChanged(long index) override;
    void AllParametersChanged(long reason) override;

    // ---- Editor (formant_pitch_editor.cpp) ----
    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override;
    // The graph strip's position of a detected note: ten units a semitone,
    // 0 at A 0; kNoPitchShown for a negative octave or no pitch class.
    static int32_t PitchPosition(int32_t octave, int32_t pitchClass);
    int32_t GetShownPitch() const { return shownPitch_; }

    CFormantPitchDSP* GetDSP() const { return dsp_.get(); }

private:
    void MakeControllers();
    void Put(long index, CCTRLController* controller);
    CCTRLMenu* PitchMenu();
    void RelabelPitchMenu();
    void EnableRobotControls(bool enable);
    void ShowPitch(int32_t position);

    std::unique_ptr<CFormantPitchDSP> dsp_;
    std::unique_ptr<CWholeStepFeeder> feeder_;
    std::array<std::unique_ptr<CCTRLController>, kControllerCount> controllers_{};
    int32_t shownPitch_ = kNoPitchShown;
};
