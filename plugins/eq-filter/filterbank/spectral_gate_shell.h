#pragma once
// Prismak, the spectral gate: a gate that works on one frequency band of
// the signal, with levels for the energy below and above its threshold, a
// sweep of the band's centre and width, and levels for the parts of the
// spectrum below and above the band. The processor takes all values at
// once, before the next block after any change.

#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"

class CSpectralGateDSP;
class GFXGraphSpectralGate;

class CFreqBandGateShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 168;
    static constexpr long kEditorWidth = 689, kEditorHeight = 223, kControlIds = 30;
    static constexpr long kLatency = 1024;

    enum Parameter : long {
        kThreshold = 1, kBlank, kSubEnergy, kSuperEnergy, kSpeed, kCentre, kBandwidth, kCentreModulation,
        kBandwidthModulation, kLowLevel, kHighLevel, kGain, kParameterCount
    };

    CFreqBandGateShell();
    ~CFreqBandGateShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    long GetDelaySamples() override { return kLatency; }
    float GetPerformance() override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}
    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override;

    // The editor's band graph (null until the editor is built) and whether
    // it waits for new values.
    GFXGraphSpectralGate* GetGraph() const { return graph_; }
    bool IsGraphStale() const { return graphStale_.load(std::memory_order_relaxed); }

    CSpectralGateDSP* GetProcessor() const { return processor_.get(); }

private:

    void UpdateGraph();

    std::unique_ptr<CSpectralGateDSP> processor_;
    GFXGraphSpectralGate* graph_ = nullptr;
    // Raised from the controllers' refresh, taken by the editor's idle step.
    std::atomic<bool> graphStale_{true};
};
