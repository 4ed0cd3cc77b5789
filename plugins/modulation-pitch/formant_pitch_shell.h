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

#include <array>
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
    // No editor of its own yet: the program shows the generic view.
    void BuildEditor() override {}

    CFormantPitchDSP* GetDSP() const { return dsp_.get(); }

private:
    void MakeControllers();
    void Put(long index, CCTRLController* controller);
    float Value(long index);
    CCTRLMenu* PitchMenu();
    void RelabelPitchMenu();

    std::unique_ptr<CFormantPitchDSP> dsp_;
    std::unique_ptr<CWholeStepFeeder> feeder_;
    std::array<std::unique_ptr<CCTRLController>, kControllerCount> controllers_{};
};
