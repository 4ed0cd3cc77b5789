#pragma once
// The Drossel compressor: threshold, ratio, attack and release on the
// dynamics engine's digital model, everything else fixed (no make-up, knee
// 1, peak detection, auto gain referred to 0 dB, no output distortion), and
// a gain-reduction reading for the editor's meter.
// Its editor: the four controls and the gain-reduction meter.

#include <cstdint>
#include <memory>

#include "dsp/dynamics_detector.h"
#include "plugin-framework/editor/editor_shell.h"

class GLevelMeterImageBar;

class CSimpleCompressorShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 176;
    static constexpr long kEditorWidth = 360;
    static constexpr long kEditorHeight = 219;
    static constexpr long kEditorControls = 16;
    // Control ids of the editor.
    enum Control : long {
        kThresholdFader = 7,
        kThresholdBox = 8,
        kRatioSlider = 9,
        kRatioBox = 10,
        kAttackKnob = 11,
        kAttackBox = 12,
        kReleaseKnob = 13,
        kReleaseBox = 14,
        kReductionMeter = 15,
    };
    enum Parameter : long { kThreshold = 1, kRatio, kAttack, kRelease, kParameterCount };

    CSimpleCompressorShell();
    ~CSimpleCompressorShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return static_cast<float>(GetOutputChannels(0)); }
    void ParameterChanged(long index) override;
    void AllParametersChanged(long) override {}

    // ---- Editor ----
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override;
    void IdleHook() override { UpdateMeter(); }
    // Shows the gain reduction; does nothing while no editor is open or no
    // block has arrived for half a second.
    void UpdateMeter();
    // The open editor's meter; null while no editor is shown.
    GLevelMeterImageBar* GetReductionMeter() const { return meter_; }

    // Main thread: the gain-reduction meter's position (0..216) of the first
    // channel, or -1 when no block has arrived for half a second and the
    // meter should stay as it is.
    long ReadReductionMeter();

    CDynamicsDetector* GetEngine() const { return engine_.get(); }

private:
    std::unique_ptr<CDynamicsDetector> engine_;
    GLevelMeterImageBar* meter_ = nullptr;
};
