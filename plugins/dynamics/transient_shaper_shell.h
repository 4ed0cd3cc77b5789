#pragma once
// The Contorel transient shaper: attack time and gain, release time and
// gain, threshold, look-ahead and output level over one transient shaper.
// The look-ahead is its latency; the tail is reported apart.
// Its editor shows faders, knobs, a slider and a small drawing of the
// envelope shape the settings give.

#include <array>
#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"

class GFXGraphEnvelope;
#include "plugins/dynamics/transient_shaper_dsp.h"

class CTransientShaperShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 157;
    static constexpr long kEditorWidth = 421;
    static constexpr long kEditorHeight = 223;
    static constexpr long kEditorControls = 22;
    static constexpr long kGraphWidth = 147;
    static constexpr long kGraphHeight = 86;
    // Control ids of the editor.
    enum Control : long {
        kAttackTimeKnob = 7,
        kReleaseGainFader = 8,
        kReleaseGainBox = 9,
        kThresholdFader = 10,
        kThresholdBox = 11,
        kReleaseTimeKnob = 12,
        kOutLevelFader = 13,
        kOutLevelBox = 14,
        kLookaheadSlider = 15,
        kAttackTimeBox = 16,
        kAttackGainFader = 17,
        kLookaheadBox = 18,
        kAttackGainBox = 19,
        kReleaseTimeBox = 20,
        kEnvelopeGraph = 21,
    };
    // The envelope drawing's corners in the graph's pixels, from the left
    // edge on the floor line to the right edge.
    static constexpr long kEnvelopePoints = 8;
    struct Point {
        long x, y;
        bool operator==(const Point&) const = default;
    };
    using Envelope = std::array<Point, kEnvelopePoints>;
    enum Parameter : long {
        kAttackTime = 1,
        kAttackGain,
        kReleaseTime,
        kReleaseGain,
        kThreshold,
        kLookahead,
        kOutLevel,
        kParameterCount,
    };

    CTransientShaperShell();
    ~CTransientShaperShell() override;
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

    // ---- Editor ----
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override;
    // Any parameter's change marks the drawing; the host's pulse redraws it.
    void ControlsUpdated(long, long) override { envelopeDirty_ = true; }
    void IdleHook() override { UpdateEnvelope(); }
    // Rebuilds and shows the drawing when a change marked it.
    void UpdateEnvelope();
    // The drawing of the current settings.
    Envelope ComputeEnvelope();
    // The open editor's graph; null while no editor is shown.
    GFXGraphEnvelope* GetEnvelopeGraph() const { return graph_; }

    CTransientShaperDSP* GetShaper() const { return shaper_.get(); }

private:
    std::unique_ptr<CTransientShaperDSP> shaper_;
    GFXGraphEnvelope* graph_ = nullptr;
    bool envelopeDirty_ = true;
};
