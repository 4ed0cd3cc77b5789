#pragma once
// The Sibrant de-esser: suppression depth, sensitivity, suppression and
// detector frequencies, smoothing and a monitor switch over one de-esser.
// The activity light reads the de-esser's trigger state through the data
// exchange; the editor draws both bands' responses.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/dynamics/de_esser.h"

class GFXGraphCurve;

class CDeEsserShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 160;
    static constexpr long kEditorWidth = 328;
    static constexpr long kEditorHeight = 278;
    static constexpr long kEditorControls = 21;
    enum Parameter : long {
        kSuppression = 1,
        kSensitivity,
        kSuppressionFrequency,
        kDetectorFrequency,
        kSmoothing,
        kMonitor,
        kParameterCount,
    };
    // The editor's controls; the value fields of knobs and slider follow
    // as their value ids.
    enum Control : long {
        kDetectorKnob = 7,
        kSensitivityKnob = 8,
        kSuppressionFrequencyKnob = 9,
        kSuppressionKnob = 10,
        kSmoothingSlider = 11,
        kDetectorValue = 12,
        kSensitivityValue = 13,
        kSuppressionFrequencyValue = 14,
        kSuppressionValue = 15,
        kSmoothingValue = 16,
        kMonitorField = 17,
        kActivityLight = 18,
        kDetectorGraph = 19,
        kSuppressionGraph = 20,
    };

    CDeEsserShell();
    ~CDeEsserShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override { curvesPending_.store(true, std::memory_order_relaxed); }
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override;
    // Redraws the response curves after changes and follows the activity.
    void IdleHook() override;

    CDeEsser* GetDeEsser() const { return deEsser_.get(); }
    // The response curves as drawn: per x pixel of a graph's plot area the
    // y offset from its origin (lower left for the detector, upper left
    // for the suppression band).
    const std::vector<long>& GetDetectorCurve() const { return detectorCurve_; }
    const std::vector<long>& GetSuppressionCurve() const { return suppressionCurve_; }

private:
    void RefreshCurves();

    std::unique_ptr<CDeEsser> deEsser_;
    // Held only while the editor is shown.
    GFXGraphCurve* graphs_[2] = {nullptr, nullptr};
    std::vector<long> detectorCurve_;
    std::vector<long> suppressionCurve_;
    std::atomic<bool> curvesPending_{true};
};
