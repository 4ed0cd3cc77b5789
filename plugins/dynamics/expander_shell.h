#pragma once
// The Widmaro expander: the dynamics engine's digital model at ratios below
// 1, where its gain rises above the threshold; auto gain (on by default,
// referenced to 0 dB) brings a full-scale signal back to its level, so
// quieter signals are pulled down. Channels are linked into one group led
// by the first.
// Its editor shows the main controls and the transfer curve; the output
// clip is left to the host's parameter view.

#include <array>
#include <cstdint>
#include <memory>

#include "dsp/dynamics_detector.h"
#include "plugin-framework/editor/editor_shell.h"

class GFXGraphCurve;

class CExpanderShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 156;
    static constexpr long kEditorWidth = 432;
    static constexpr long kEditorHeight = 208;
    static constexpr long kEditorControls = 24;
    // The transfer curve: gains at kCurveLevels input levels from -50 dB to
    // 0 dB in steps of 50/93 dB, drawn as kCurveRows pixel rows.
    static constexpr long kCurveLevels = 94;
    static constexpr long kCurveRows = 108;
    // Control ids of the editor.
    enum Control : long {
        kReleaseKnob = 7,
        kPeakButton = 8,
        kAttackBox = 9,
        kGainFader = 10,
        kRatioSlider = 11,
        kGainBox = 12,
        kRatioBox = 13,
        kKneeSlider = 14,
        kReleaseBox = 15,
        kKneeBox = 16,
        kAttackKnob = 17,
        kRmsButton = 18,
        kThresholdFader = 19,
        kCurveGraph = 20,
        kThresholdBox = 21,
        kAutoGainButton = 22,
        kPeakRmsGroup = 23,
    };
    enum Parameter : long {
        kThreshold = 1,
        kRatio,
        kAttack,
        kRelease,
        kGain,
        kSoftKnee,
        kPeakRms,
        kAutoGain,
        kOutputClip,
        kParameterCount,
    };

    CExpanderShell();
    ~CExpanderShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override;
    void ParameterChanged(long index) override;
    void AllParametersChanged(long) override {}

    // ---- Editor ----
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override;
    // Any parameter's change marks the curve; the host's pulse redraws it.
    void ControlsUpdated(long, long) override { curveDirty_ = true; }
    void IdleHook() override { UpdateCurve(); }
    // Recomputes and shows the curve when a change marked it; does nothing
    // otherwise.
    void UpdateCurve();
    // The transfer curve as the graph shows it: pixel rows, one per x pixel,
    // rising from the graph's lower left corner.
    const std::array<long, kCurveRows>& ComputeCurve();
    // The input levels of the curve's points, linear.
    static const std::array<float, kCurveLevels>& CurveLevels();
    // The open editor's graph; null while no editor is shown.
    GFXGraphCurve* GetCurveGraph() const { return graph_; }

    CDynamicsDetector* GetEngine() const { return engine_.get(); }

private:
    void MakeControllers();

    std::unique_ptr<CDynamicsDetector> engine_;
    std::array<float, kCurveLevels> curveGains_{};
    std::array<long, kCurveRows> curveRows_{};
    GFXGraphCurve* graph_ = nullptr;
    bool curveDirty_ = true;
};
