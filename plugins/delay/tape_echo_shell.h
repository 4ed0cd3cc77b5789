#pragma once
// The Spulvo tape echo: mix, delay time (free or as note value, groove and
// tempo), feedback, a band of two cut-offs, glide, flutter, LFO, freeze and
// clip level over one tape-echo DSP object. The controllers live in a fixed
// table by parameter index; indexes 17 to 19 hold none and are stored as 0.
//
// The shell is an editor shell so that its editor can be laid out on it;
// until the effect-editor widgets exist it offers no editor of its own and
// the host shows its generic parameter view.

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

    CTapeEchoShell();
    ~CTapeEchoShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override;
    long GetControllerCount() override { return kParameterCount; }
    CCTRLController* GetController(long index) override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long index) override;
    void TempoChanged(float bpm) override;
    long GetSetting(void* buffer) override;
    bool SetSetting(const void* data, long size, long flags) override;
    void BuildEditor() override {}

    CTapeEchoDSP* GetDSP() const { return dsp_.get(); }
    CDelayTimeDependency* GetDelayTime() const { return delayTime_; }
    long GetEditorCountdown() const { return editorCountdown_; }

private:
    // The values handed to the DSP, in the order they are compared.
    enum Cached { kCDry, kCWet, kCFeedback, kCHighCut, kCLowCut, kCSmooth, kCFlutterRate, kCFlutterIntensity,
                  kCLfoRate, kCLfoDepth, kCFreeze, kCTempo, kCachedCount };

    void MakeControllers();
    void Put(long index, CCTRLController* controller);
    float Value(long index);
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
