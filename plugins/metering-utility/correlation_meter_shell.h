#pragma once
// Bindoral, the stereo phase-correlation meter: one bar from -1 to +1 with
// the range between the lowest and highest held values and a marker at the
// lowest value since the last click. The audio passes through unchanged;
// there are no parameters.
//
// The editor is refreshed on the host's pulse from the correlation DSP's
// exchange; three seconds after the last block the measurement is cleared
// once, so the needle and the hold range come to rest while the marker stays.

#include <memory>

#include "dsp/correlation_dsp.h"
#include "plugin-framework/editor/editor_shell.h"

class GCorrelationMeterGradientBar;

class CPhaseCorrelationShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 241;
    static constexpr long kDspMaxBlock = 512;
    static constexpr float kHoldMs = 2000.0f;
    static constexpr float kFallMs = 1500.0f;
    // Seconds without a block after which the measurement is cleared.
    static constexpr float kIdleClearSeconds = 3.0f;
    static constexpr long kBarId = 7;

    CPhaseCorrelationShell();
    ~CPhaseCorrelationShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return 1.0f; }

    // ---- Editor ----
    void BuildEditor() override;
    void EditorClosing() override { bar_ = nullptr; }
    void IdleHook() override { RefreshDisplay(); }

    // What a click on the bar does, with the shell as target: the DSP (and a
    // second exchange partner, when the host attached one) latch their
    // lowest value at their next block.
    static void OnBarClicked(void* target);

    CCorrelationDSP* GetCorrelationDSP() const { return dsp_.get(); }
    GCorrelationMeterGradientBar* GetBar() const { return bar_; }

protected:
    // Seconds since the DSP processed its last block; tests put their own clock here.
    virtual float SecondsSinceLastBlock();

private:
    void RefreshDisplay();

    std::unique_ptr<CCorrelationDSP> dsp_;
    // Owned by the editor's view tree; only while the editor is open.
    GCorrelationMeterGradientBar* bar_ = nullptr;
};
