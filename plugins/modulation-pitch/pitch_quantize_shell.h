#pragma once
// Intonara, the pitch correction: a twelve-note grid of allowed notes and
// per-note bypasses over the pitch-quantising DSP. A Scale/Chord Type with a
// Root Note rewrites the grid from a scale or chord; the last hand-made grid
// (the user scale) and the last root are remembered, so that going back to
// the user scale restores what the user had.
//
// The note-grid rules run where a parameter changes (editor or host thread);
// the DSP learns every value on the audio thread, in the full update the
// framework runs before the next block. The editor shows the grid as a
// keyboard whose keys light for the detected note.
//
// A host that sets the host flag before init gets the easy face, Kantile:
// the same parameters, the main ones as rows of the easy view.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "music-theory/chord.h"
#include "music-theory/key.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/editor/editor_shell.h"
#include "plugins/modulation-pitch/pitch_display.h"
#include "plugins/modulation-pitch/pitch_quantize_dsp.h"

class CCTRLMenu;
class GZellCreate;

class CPitchQuantizeShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 235;
    static constexpr long kControllerCount = 59;
    static constexpr int kPitchClasses = 12;
    enum Parameter : long {
        kReference = 4, kUseC = 5, kRootNote = 17, kScaleType = 18, kDetune = 27, kResponse = 31, kBypassAll = 37,
        kGlobalTuning = 44, kBypassC = 45, kPitchRange = 57, kDisplayPitch = 58
    };
    // Scale/Chord Type values (not entry positions) the note-grid rules test.
    enum ScaleValue : long { kUserScale = 0, kChromatic = 1, kMajorScale = 2 };
    // Editor controls; the Use key of pitch class p is kFirstUseKey + p and
    // its Bypass button kFirstBypassKey + p.
    enum Control : long {
        kGlobalTuningButton = 7, kDetuneSlider = 8, kDetuneText = 9, kReferenceText = 10, kResponseSlider = 12,
        kResponseText = 13, kRootField = 14, kScaleField = 15, kRangeNormal = 16, kRangeLow = 17, kRangeGroup = 18,
        kFirstUseKey = 19, kFirstBypassKey = 31, kShowInput = 43, kShowOutput = 44, kDisplayGroup = 45,
        kCentreMeter = 46, kLowArrow = 47, kHighArrow = 48, kBypassAllButton = 49, kDetuneMark = 50
    };

    CPitchQuantizeShell();
    ~CPitchQuantizeShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return 12.0f; }
    long GetDelaySamples() override { return dsp_ ? dsp_->GetLatency() : 0; }
    long GetControllerCount() override { return kControllerCount; }
    CCTRLController* GetController(long index) override;
    void ParameterChanged(long index) override;
    void AllParametersChanged(long reason) override;

    // ---- Editor (pitch_quantize_editor.cpp; the easy face's rows in
    // pitch_quantize_easy_view.cpp) ----
    // One row of the easy face: the parameter it shows, the kind of row,
    // its first control id and its top; a slider row's range-end texts.
    enum class EasyRowKind { kSlider, kMenu, kButtons };
    struct TEasyRow {
        long parameter;
        EasyRowKind kind;
        long firstId, y;
        const char* leftText;
        const char* rightText;
    };
    static constexpr long kEasyEditorWidth = 290;
    bool IsEasyLayout() const { return easy_; }
    // The main parameters in controller order; empty without the easy face.
    const std::vector<TEasyRow>& GetEasyRows() const { return easyRows_; }
    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override;
    void OnControlMessage(GChangeMessage& message) override;
    const CPitchDisplay& GetDisplay() const { return display_; }
    // With Use Global Tuning on, sets Reference to the host's tuning (as a
    // host-side change). Main thread.
    void FollowHostTuning();

    // The allowed pitch classes (0 = C) of a Scale/Chord Type value built
    // on root pitch class `root`; a value that is neither a chord nor a
    // scale gives the major scale.
    std::array<bool, kPitchClasses> AllowedPitchClasses(long type, int root);

    CPitchQuantizeDSP* GetDSP() const { return dsp_.get(); }
    const std::array<float, kPitchClasses>& GetUserScale() const { return userScale_; }
    float GetRememberedRoot() const { return rememberedRoot_; }

private:
    void MakeControllers();
    void Put(long index, CCTRLController* controller);
    void SetQuietly(long index, float value);
    CCTRLMenu* RootMenu();
    void EnableRootNotes(bool notes);
    void ForgetRoot();
    void WriteGrid(long type, long root);

    void BuildKeyboard(GZellCreate& factory);
    // Lays out the easy face's rows and sizes its editor.
    void LayOutEasyRows();
    bool FirstStepFitsBesideButton(long index);
    void BuildEasyEditor();
    // The Reference can be typed in or dragged only while the host's tuning
    // is not followed.
    void ShowReferenceState();
    std::vector<long> ReferenceControls() const;
    CPitchDisplay::TReading ReadPitch();
    // After a DSP reset: every key dark, the display started afresh.
    void SwitchOffKeyLights();

    std::unique_ptr<CPitchQuantizeDSP> dsp_;
    std::array<std::unique_ptr<CCTRLController>, kControllerCount> controllers_{};
    std::unique_ptr<CChord> chord_;
    std::unique_ptr<CKey> key_;
    std::array<float, kPitchClasses> userScale_{};
    float rememberedRoot_ = 0.0f;
    bool initialising_ = true;
    bool easy_ = false;
    std::vector<TEasyRow> easyRows_;
    long easyFrameId_ = 0;
    CPitchDisplay display_;
    std::atomic<bool> keyLightsOut_{false};
};
