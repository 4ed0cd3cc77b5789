#pragma once
// Grondo, the sub-octave generator: dry and wet levels, the mix of the two
// generated tones, and per band the division ratio, centre and width.

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/sub_octave_dsp.h"
#include "plugin-framework/editor/editor_shell.h"

class GFXGraphSubBass;

class CSubOctaveShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 187;
    enum Parameter : long {
        kDry = 1,
        kFreqMix,
        kRatioHigh,
        kRatioLow,
        kCenterHigh,
        kBandwidthHigh,
        kCenterLow,
        kBandwidthLow,
        kWet,
        kControllerCount,
    };
    static constexpr long kEditorWidth = 327;
    static constexpr long kEditorHeight = 409;
    static constexpr long kEditorControls = 26;
    // Control ids of the editor: knobs and faders with their value fields.
    enum Control : long {
        kRatioHighKnob = 7,
        kCenterHighKnob,
        kBandwidthHighKnob,
        kRatioLowKnob,
        kCenterLowKnob,
        kBandwidthLowKnob,
        kFreqMixFader,
        kDryFader,
        kDryBox,
        kWetFader,
        kWetBox,
        kRatioHighBox,
        kCenterHighBox,
        kBandwidthHighBox,
        kRatioLowBox,
        kCenterLowBox,
        kBandwidthLowBox,
        kFreqMixBox,
        kBandGraph,
    };
    // Bits of the shell's state flags that mark parts of the graph out of date.
    enum GraphPart : uint32_t {
        kRatiosStale = 1,
        kCenterHighStale = 2,
        kCenterLowStale = 4,
        kWidthHighStale = 8,
        kWidthLowStale = 16,
    };

    CSubOctaveShell();
    ~CSubOctaveShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    float GetPerformance() override { return 2.0f; }
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override { graph_ = nullptr; }
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override;

    GFXGraphSubBass* GetBandGraph() const { return graph_; }

    CSubOctaveDSP* GetDSP() const { return dsp_.get(); }

private:
    // The ratio's curve: fewer cycles for a larger ratio.
    static std::vector<long> RatioCurve(long width, float ratio);
    // The controller's position in its range, 0..1.
    float Position(long index);
    void RefreshGraph(uint32_t stale);

    std::unique_ptr<CSubOctaveDSP> dsp_;
    GFXGraphSubBass* graph_ = nullptr;
};
