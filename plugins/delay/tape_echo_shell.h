#pragma once
// The Spulvo tape echo: mix, delay time (free or as note value, groove and
// tempo), feedback, a band of two cut-offs, glide, flutter, LFO, freeze and
// clip level over one tape-echo DSP object. The controllers live in a fixed
// table by parameter index; indexes 17 to 19 hold none and are stored as 0.
//
// Its editor lays the effect widgets out on one background; the Sync button
// there only shows the state (host automation may switch it).

#include <array>
#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/delay/delay_time_dependency.h"
#include "plugins/delay/tape_echo_dsp.h"

class CTapeEchoShell : public CEditorShellBasis, private CDelayTimeOwner {
public:
    static constexpr long kPlugInId = 147;
    enum Parameter : long {
        kMix = 1,
        kDelayCoarse,
        kDelayFine,
        kFeedback,
        kHighCut,
        kLowCut,
        kSync,
        kNote,
        kGroove,
        kSmooth,
        kFlutterRate,
        kFlutterIntensity,
        kLfoRate,
        kLfoDepth,
        kFreeze,
        kDelayTempo,
        kDry = 20,
        kWet,
        kClipLevel,
        kDelayTime,
        kParameterCount,
    };
    // Editor control ids. The layout has no control 9 (kDelayTimeRelated):
    // the greying of the tempo controls while synced needs all of them, so
    // it stays idle in this layout, and the limited-step pulse, which would
    // move controls 8 and 9, is not wired at all.
    enum Control : long {
        kGrooveSlider = 7,
        kDelayTimeLabel = 8,
        kDelayTimeRelated = 9,
        kGrooveValue = 10,
        kFeedbackFader = 11,
        kFeedbackValue = 12,
        kNoteButton2 = 13,
        kCutSlider = 14,
        kNoteButton4 = 15,
        kNoteButton8 = 16,
        kNoteButton16 = 17,
        kHighCutLabel = 18,
        kDryFader = 19,
        kDryValue = 20,
        kWetFader = 21,
        kWetValue = 22,
        kDelayTempoField = 23,
        kLowCutLabel = 24,
        kNoteGroup = 25,
        kFlutterRateSlider = 26,
        kFlutterIntensitySlider = 27,
        kLfoRateKnob = 28,
        kLfoDepthKnob = 29,
        kSmoothFader = 30,
        kFlutterRateValue = 31,
        kFlutterIntensityValue = 32,
        kLfoRateValue = 33,
        kLfoDepthValue = 34,
        kSmoothValue = 35,
        kFreezeButton = 36,
        kSyncButton = 37,
        kControlCount = 38,
    };

    CTapeEchoShell();
    ~CTapeEchoShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    bool ApplyWetOnly() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override;
    long GetControllerCount() override { return kParameterCount; }
    CCTRLController* GetController(long index) override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long index) override;
    void TempoChanged(float bpm) override;
    long GetSetting(void* buffer) override;
    bool SetSetting(const void* data, long size, long flags) override;
    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;

    CTapeEchoDSP* GetDSP() const { return dsp_.get(); }
    CDelayTimeDependency* GetDelayTime() const { return delayTime_; }
    long GetEditorCountdown() const { return editorCountdown_; }

private:
    // The values handed to the DSP, in the order they are compared.
    enum Cached { kCDry, kCWet, kCFeedback, kCHighCut, kCLowCut, kCSmooth, kCFlutterRate, kCFlutterIntensity,
                  kCLfoRate, kCLfoDepth, kCFreeze, kCTempo, kCachedCount };

    bool HasSyncControls() const;
    void ShowSyncState();
    void MakeControllers();
    void Put(long index, CCTRLController* controller);
    void DelayValuesChanged() override { dspValuesChanged_ = true; }
    void DelayStepLimited() override { editorCountdown_ = 100; }
    void DelayRetimed() override;

    std::unique_ptr<CTapeEchoDSP> dsp_;
    std::array<std::unique_ptr<CCTRLController>, kParameterCount> table_;
    CDelayTimeDependency* delayTime_ = nullptr;  // owned by the dependency list
    std::array<float, kCachedCount> cached_{};
    float appliedClipLevel_ = 0.0f;
    bool clipLevelApplied_ = false;
    bool dspValuesChanged_ = true;
    long editorCountdown_ = 0;
};
