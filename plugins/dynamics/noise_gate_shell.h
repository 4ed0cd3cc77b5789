#pragma once
// The Klosmer noise gate: threshold, hysteresis, reduction (negative closes,
// positive ducks while open), attack, hold, release, a key high-cut and
// low-cut, look-ahead and a monitor that plays the filtered key, over the
// shared gate core. A hidden controller carries the gate's activity to the
// editor's lamp.
// Its editor: faders, knobs and sliders for the settings, the monitor
// button and the activity lamp.

#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/dynamics/gate_dsp.h"

class CThresholdGateShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 179;
    static constexpr long kEditorWidth = 379;
    static constexpr long kEditorHeight = 259;
    static constexpr long kEditorControls = 27;
    // Control ids of the editor.
    enum Control : long {
        kReleaseKnob = 7,
        kHysteresisSlider = 8,
        kHysteresisBox = 9,
        kHoldKnob = 10,
        kAttackBox = 11,
        kKeyLowCutSlider = 12,
        kKeyLowCutBox = 13,
        kThresholdFader = 14,
        kThresholdBox = 15,
        kMonitorButton = 16,
        kReleaseBox = 17,
        kLookaheadSlider = 18,
        kHoldBox = 19,
        kAttackKnob = 20,
        kKeyHighCutSlider = 21,
        kLookaheadBox = 22,
        kReductionFader = 23,
        kKeyHighCutBox = 24,
        kReductionBox = 25,
        kActivityLamp = 26,
    };
    enum Parameter : long {
        kThreshold = 1,
        kHysteresis,
        kReduction,
        kAttack,
        kHold,
        kRelease,
        kKeyHighCut,
        kKeyLowCut,
        kLookahead,
        kMonitor,
        kActivity,
        kParameterCount,
    };
    static constexpr float kLampOpen = 3.0f;
    static constexpr float kLampIdle = 1.0f;

    CThresholdGateShell();
    ~CThresholdGateShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    long GetDelaySamples() override;
    float GetPerformance() override { return 1.0f; }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}
    void BuildEditor() override;
    void IdleHook() override { UpdateActivityLamp(); }

    // Main thread: lights the lamp while the gate is open and blocks are
    // arriving; a plug-in that has not been processed for half a second
    // shows idle whatever the gate did last.
    void UpdateActivityLamp();

    CGateDSP* GetGate() const { return gate_.get(); }

private:
    std::unique_ptr<CGateDSP> gate_;
};
