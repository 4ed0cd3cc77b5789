#pragma once
// Pulvin, the tremolo and auto-pan: depth, rate, symmetry, smoothing and
// stereo phase over the tremolo DSP; surround layouts choose how the
// channels' phases spread. A setting saved with a tempo-synced rate loads
// with the default rate.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/modulation-pitch/surround_phase_menu.h"
#include "plugins/modulation-pitch/tremolo_dsp.h"

class GFXGraphCurve;

class CTremoloShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 185;
    enum Parameter : long {
        kDepth = 1, kRate, kSymmetry, kSmoothing, kStereoPhase, kPhaseMode, kOffset, kRandomSeed, kParameterCount
    };
    using PhaseModeStep = SurroundPhaseStep;
    using enum SurroundPhaseStep;

    CTremoloShell();
    ~CTremoloShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return 1.0f; }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long index) override;
    bool SetSetting(const void* data, long size, long flags) override;
    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override;

    CTremoloDSP* GetDSP() const { return dsp_.get(); }
    // Editor control ids.
    enum Control : long { kDepthFader = 7, kRateKnob, kSymmetryKnob, kSmoothingKnob, kStereoPhaseKnob,
                          kPhaseModeField = 17, kGraph = 18 };
    // The channels the editor draws a gain curve for, in the host's order.
    const std::vector<long>& GetCurveChannels() const { return curveChannels_; }
    GFXGraphCurve* GetGraph() const { return graph_; }

private:
    void AddParameters();
    void FindCurveChannels(const float* angles);
    void DrawCurves();

    std::unique_ptr<CTremoloDSP> dsp_;
    std::vector<long> curveChannels_;
    GFXGraphCurve* graph_ = nullptr;
    // Raised from either thread by a change the curves show; the editor's
    // idle step redraws once however many changes came before it.
    std::atomic<bool> curvesPending_{false};
    // Blocks since the last redraw: none means the DSP's thresholds and
    // offsets may not have been handed over yet.
    std::atomic<long> blocksSinceRedraw_{0};
};
