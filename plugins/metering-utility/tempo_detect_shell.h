#pragma once
// Taktoren, the tempo counter: measures the tempo of the audio passing
// through it and shows it in beats per minute with the detector's lock
// state; a Reset controller restarts the measurement. The audio passes
// through unchanged.
//
// The display controllers are filled from the editor's refresh: the tempo
// and the state when the detector flags them as changed, and state 2 when no
// beat was seen for more than two seconds (on the monotonic clock).

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/metering-utility/tempo_detect_fx.h"

class CTempoDetectShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 242;
    static constexpr long kDspMaxBlock = 512;
    static constexpr long kControllerCount = 16;
    enum Parameter : long { kMeasuredBpm = 1, kState = 2, kReset = 3 };
    static constexpr long kInfoOwnEditor = 1;
    static constexpr long kEditorWidth = 270, kEditorHeight = 81, kEditorControls = 13;
    // The editor's one control, and the id its opening disables when present.
    static constexpr long kBpmDisplay = 7;
    static constexpr long kDisabledOnOpen = 9;
    // Seconds without beats after which the state shows 2.
    static constexpr float kQuietSeconds = 2.0f;

    CTempoDetectShell();
    ~CTempoDetectShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override;
    long GetControllerCount() override { return kControllerCount; }
    CCTRLController* GetController(long index) override;
    void ParameterChanged(long index) override;

    // ---- Editor ----
    void BuildEditor() override;
    void EditorOpened() override;
    void IdleHook() override { RefreshDisplay(); }

    // The periodic refresh of the display controllers.
    void RefreshDisplay();
    CTempoDetectFX* GetTempoDSP() const { return dsp_.get(); }

protected:
    // Microseconds on the monotonic clock; tests put their own clock here.
    virtual int64_t NowMicroseconds() const;

private:
    std::unique_ptr<CTempoDetectFX> dsp_;
    std::array<std::unique_ptr<CCTRLController>, kControllerCount> table_;
    std::atomic<int64_t> lastActivityUs_{0};
};
