#pragma once
// Breitan, the frequency-band stereo spread: the range between a lower and
// an upper frequency is cut into order - 1 bands that go alternately left
// and right, with an intensity running from a lower to an upper value. The
// lower frequency is kept at or below the upper one; the editor draws the
// spread across the frequency range.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/modulation-pitch/band_spread_dsp.h"

class GFXGraphCurve;

class CBandSpreadShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 198;
    enum Parameter : long { kLowerFrequency = 1, kUpperFrequency, kOrder, kLowerIntensity, kUpperIntensity,
                            kParameterCount };
    enum Control : long { kLowerFader = 7, kUpperFader = 8, kOrderKnob = 9, kRangeSlider = 10, kGraph = 16 };

    CBandSpreadShell();
    ~CBandSpreadShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return 1.0f; }
    void AllParametersChanged(long reason) override;
    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override;

    CBandSpreadDSP* GetDSP() const { return dsp_.get(); }
    GFXGraphCurve* GetGraph() const { return graph_; }
    // The curve last handed to the graph, one value per column.
    const std::vector<long>& GetCurve() const { return curve_; }

private:
    void DrawCurve();

    std::unique_ptr<CBandSpreadDSP> dsp_;
    GFXGraphCurve* graph_ = nullptr;
    std::vector<long> curve_;
    std::atomic<bool> curvePending_{false};
};
