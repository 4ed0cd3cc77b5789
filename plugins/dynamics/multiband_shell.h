#pragma once
// The Brenzara multiband compressor: four bands, each with its own expander
// and compressor curve, make-up, attack and release, band switch, bypass
// and solo; a common lookahead, automatic make-up and master gain, over the
// multiband compressor core. Users number the bands 1 (lowest) to 4; the
// core numbers them 0 (highest) to 3, and the controller blocks follow the
// core: the block of core band k starts at controller 3 + 11 k.
// Its editor shows the bands on a graph with crossover and level handles,
// every band's settings, switches, threshold pair and meters, the master
// fader, the output meters and the auto-gain and lookahead fields.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "dsp/linear_table.h"

#include "dsp/multiband_compressor.h"
#include "plugin-framework/editor/editor_shell.h"

class GFXGraphBrenzara;
class GLevelMeter;

class CMultibandCompressorShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 194;
    static constexpr long kEditorWidth = 710;
    static constexpr long kEditorHeight = 489;
    static constexpr long kEditorControls = 81;
    // Control ids of the editor; those of user band b = 1..4 add b - 1.
    enum Control : long {
        kFirstOnButton = 7,
        kFirstBypassButton = 11,
        kFirstSoloButton = 15,
        kFirstThresholdPair = 57,
        kFirstBandInputMeter = 61,
        kFirstBandOutputMeter = 65,
        kFirstOutputMeter = 69,
        kMasterFader = 55,
        kMasterBox = 56,
        kAutoGainField = 71,
        kLookaheadLabel = 72,
        kFirstCrossoverLabel = 73,
        kFirstMakeUpLabel = 76,
        kBandGraph = 80,
    };
    static constexpr long kBandBlock = 11;
    enum Parameter : long {
        kBands = 1,
        kLookahead = 2,
        kFirstBand = 3,  // + 11 k + one of the offsets below
        kMasterGain = 47,
        kProgram = 48,
        kAutoGain = 49,
        kFirstBypass = 50,  // + k
        kFirstSolo = 54,    // + k
        kParameterCount = 58
    };
    enum BandOffset : long {
        kCrossover = 0, kDetectorAttack, kReduction, kExpanderThreshold, kExpanderRatio, kCompressorThreshold,
        kCompressorRatio, kMakeUp, kAttack, kRelease, kMonitorBand
    };
    // The controller of `offset` in core band k's block.
    static constexpr long BandController(long k, long offset) { return kFirstBand + kBandBlock * k + offset; }
    // The gain the core gives a band muted by another band's solo.
    static constexpr float kMutedBand = 1e-10f;

    CMultibandCompressorShell();
    ~CMultibandCompressorShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    long GetDelaySamples() override;
    float GetPerformance() override { return 2.0f * static_cast<float>(GetOutputChannels(0)); }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long index) override;
    // The gain tables are built once the record's last value is in, not
    // once per value.
    bool SetSetting(const void* data, long size, long flags) override;

    // ---- Editor ----
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override;
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override { UpdateMeters(); }
    // Shows the core's band gains and the band and output meters; does
    // nothing while no editor is open or no audio came for half a second.
    void UpdateMeters();
    // The open editor's graph and meters; null while none is shown.
    GFXGraphBrenzara* GetBandGraph() const { return graph_; }
    GLevelMeter* GetBandMeter(bool output, long userBand) const;
    GLevelMeter* GetOutputMeter(long channel) const { return outputMeters_[channel]; }
    long GetProgramCount() override;
    long GetProgramName(long index, long size, char* text) override;
    long GetProgram() override;
    long SetProgram(long index) override;

    CMultibandCompressor* GetCore() const { return core_.get(); }
    // The band records and auto-gain argument last handed to the core.
    const CMultibandCompressor::TBandSettings& GetAppliedBand(long k) const { return applied_[k]; }
    float GetAppliedAutoGain() const { return appliedAutoGain_; }

private:
    void AddBandControllers(long k);
    void CollectBandSettings(CMultibandCompressor::TBandSettings bands[]);
    void PublishCurves();
    const char* Keep(std::string text);
    void SetValueIfAbove(long index, float limit);
    void SetValueIfBelow(long index, float limit);

    void FollowBandSwitches();
    void ShowBandGains();

    std::unique_ptr<CMultibandCompressor> core_;
    // While a setting is read, changed values only mark the curves stale.
    bool holdCurves_ = false;
    bool curvesStale_ = false;
    // The editor's display scales, decibels to 0..1.
    std::unique_ptr<CLinearTable> outputScale_, bandScale_, gainScale_;
    GFXGraphBrenzara* graph_ = nullptr;
    std::array<GLevelMeter*, CMultibandCompressor::kBands> bandInputMeters_{}, bandOutputMeters_{};
    std::array<GLevelMeter*, 2> outputMeters_{};
    CMultibandCompressor::TBandSettings applied_[CMultibandCompressor::kBands];
    float appliedAutoGain_ = 0.0f;
    // The formed controller names: the controllers keep pointers to them.
    std::deque<std::string> names_;
};
