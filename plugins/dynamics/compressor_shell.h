#pragma once
// The Dunkaro compressor: five circuit models chosen from a menu, threshold,
// ratio, attack, release, make-up gain, knee, peak or RMS detection, auto
// gain, output distortion, a soft limiter, automatic two-stage release, an
// external side chain with filter and listen mode, stereo detection by
// maximum or sum, and a dry/wet mix, all on one dynamics engine.
// Its editor shows the main controls, the transfer curve, the gain
// reduction and the limiter's activity; the side-chain filter, output
// distortion, detection and mix are left to the host's parameter view.

#include <array>
#include <cstdint>
#include <memory>

#include "dsp/dynamics_detector.h"
#include "plugin-framework/editor/editor_shell.h"

class GFXGraphCurve;
class GLevelMeterImageBar;

class CCompressorShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 154;
    static constexpr long kEditorWidth = 526;
    static constexpr long kEditorHeight = 240;
    static constexpr long kEditorControls = 36;
    // The transfer curve: gains at kCurveLevels input levels from -50 dB up
    // in steps of 50/93 dB, drawn as kCurveRows pixel rows.
    static constexpr long kCurveLevels = 103;
    static constexpr long kCurveRows = 108;
    // Control ids of the editor.
    enum Control : long {
        kPeakButton = 8,
        kAttackBox = 9,
        kGainFader = 10,
        kRatioSlider = 11,
        kRatioBox = 12,
        kGainBox = 13,
        kKneeSlider = 14,
        kReleaseBox = 15,
        kKneeBox = 16,
        kAttackKnob = 17,
        kRmsButton = 18,
        kReleaseKnob = 7,
        kCurveGraph = 20,
        kPeakRmsGroup = 23,
        kReductionMeter = 24,
        kCircuitField = 25,
        kAutoReleaseButton = 27,
        kThresholdFader = 28,
        kThresholdBox = 29,
        kLimiterFader = 30,
        kLimiterBox = 31,
        kLimiterButton = 32,
        kLimiterLamp = 33,
        kAutoGainField = 35,
    };
    enum Parameter : long {
        kThreshold = 1,
        kRatio,
        kAttack,
        kRelease,
        kMakeUp,
        kKnee,
        kPeakRms,
        kAutoGain,
        kOutputDistortion,
        kCircuitType,
        kSideChainDetection,
        kLimiterThreshold,
        kLimiter,
        kAutoRelease,
        kSideChainFilterLabel,
        kFilterActivity,
        kFilterMode,
        kFilterFrequency,
        kFilterQ,
        kFilterGain,
        kStaticDistortion,
        kDynamicDistortion,
        kLimiterActivity,
        kOutputMixLabel,
        kMix,
        kParameterCount,
    };

    CCompressorShell();
    ~CCompressorShell() override;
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
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override { UpdateMeters(); }
    // Shows the engine's gain reduction and the limiter's activity; does
    // nothing while no editor is open.
    void UpdateMeters();
    // The curve and the controls that follow the circuit type.
    void RefreshEditor();
    void ParameterRefresh(long index);
    // The transfer curve as the graph shows it: pixel rows, one per x pixel,
    // rising from the graph's lower left corner.
    const std::array<long, kCurveRows>& ComputeCurve();
    // The input levels of the curve's points, linear.
    static const std::array<float, kCurveLevels>& CurveLevels();

    CDynamicsDetector* GetEngine() const { return engine_.get(); }
    // The open editor's graph and meter; null while no editor is shown.
    GFXGraphCurve* GetCurveGraph() const { return graph_; }
    GLevelMeterImageBar* GetReductionMeter() const { return meter_; }

private:
    void MakeControllers();
    void SendToEngine(long index, float value);
    void FollowCircuitType();
    void SetLimiterLamp(float lamp);

    std::unique_ptr<CDynamicsDetector> engine_;
    std::array<float, kCurveLevels> curveGains_{};
    std::array<long, kCurveRows> curveRows_{};
    GFXGraphCurve* graph_ = nullptr;
    GLevelMeterImageBar* meter_ = nullptr;
};
