#pragma once
// The Blokkan simple gate: threshold, attack, hold, release and look-ahead
// over the shared gate core, with a fixed 3 dB hysteresis, a closed gain of
// -100 dB and the key filters off. A connected side chain keys it unfiltered.
// Its editor: the threshold fader, the look-ahead slider and the attack,
// hold and release knobs.

#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/dynamics/gate_dsp.h"

class CSimpleGateShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 180;
    static constexpr long kEditorWidth = 366;
    static constexpr long kEditorHeight = 195;
    static constexpr long kEditorControls = 17;
    // Control ids of the editor.
    enum Control : long {
        kThresholdFader = 7,
        kThresholdBox = 8,
        kLookaheadSlider = 9,
        kLookaheadBox = 10,
        kAttackKnob = 11,
        kAttackBox = 12,
        kHoldKnob = 13,
        kHoldBox = 14,
        kReleaseKnob = 15,
        kReleaseBox = 16,
    };
    enum Parameter : long { kThreshold = 1, kAttack, kHold, kRelease, kLookahead, kParameterCount };

    CSimpleGateShell();
    ~CSimpleGateShell() override;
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

    CGateDSP* GetGate() const { return gate_.get(); }

private:
    std::unique_ptr<CGateDSP> gate_;
};
