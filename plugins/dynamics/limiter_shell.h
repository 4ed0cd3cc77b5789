#pragma once
// The Capstrel lookahead limiter: input gain, lookahead, soft knee, release
// and output level over one lookahead limiter DSP object; it reports the
// ring's delay as its latency and ten release times as its tail.
// Its editor has three faders, a knob, the soft-knee button and the gain
// reduction meter.

#include <array>
#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/dynamics/lookahead_limiter.h"

class GLevelMeterImageBar;

class CLimiterShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 199;
    static constexpr long kEditorWidth = 273;
    static constexpr long kEditorHeight = 235;
    static constexpr long kEditorControls = 17;
    enum Parameter : long { kGain = 1, kLookahead, kSoftKnee, kRelease, kOutputLevel, kParameterCount };
    // Control ids of the editor.
    enum Control : long {
        kGainFader = 7,
        kLookaheadFader,
        kReleaseFader,
        kOutputKnob,
        kGainBox,
        kLookaheadBox,
        kReleaseBox,
        kOutputBox,
        kSoftKneeButton = 15,
        kReductionMeter = 16,
    };

    CLimiterShell();
    ~CLimiterShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    long GetDelaySamples() override;
    float GetPerformance() override { return static_cast<float>(GetOutputChannels(0)); }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}

    // ---- Editor ----
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override { meter_ = nullptr; }
    void IdleHook() override { UpdateMeter(); }
    // Shows the limiter's gain reduction; does nothing while no editor is open.
    void UpdateMeter();
    // The open editor's meter; null while no editor is shown.
    GLevelMeterImageBar* GetReductionMeter() const { return meter_; }

    CLookaheadLimiter* GetLimiter() const { return limiter_.get(); }

private:
    std::unique_ptr<CLookaheadLimiter> limiter_;
    GLevelMeterImageBar* meter_ = nullptr;
    std::array<float, kParameterCount> applied_{};
};
