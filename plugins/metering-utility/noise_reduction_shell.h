#pragma once
// Clarvik, the noise reduction: frequency bins whose power stays below a
// threshold curve are lowered towards a floor, softened across frequency
// and over time. Six controllers set the curve (level, slope over
// frequency, transition), the floor and the two smoothings; the editor
// shows the curve beside its faders and knobs.
//
// The output is the input one frame (1024 samples) late, reported as
// latency; the frames still being read out when the input stops are
// reported as tail.

#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"

class CNoiseReductionDSP;

class CNoiseReductionShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 195;
    static constexpr unsigned long kInfoFlags = 0x20001;
    static constexpr long kEditorWidth = 328, kEditorHeight = 278, kControlIds = 20;
    static constexpr long kDifferentChannelCounts = -1002;

    enum Parameter : long {
        kThreshold = 1, kReduce, kNoiseType, kFrequencySmoothing, kTimeSmoothing, kTransition, kParameterCount
    };
    // Editor controls: a fader or knob per parameter (value field 6 ids
    // later) and the threshold graph.
    enum Control : long {
        kThresholdFader = 7, kReduceFader, kNoiseTypeFader, kFrequencyKnob, kTimeKnob, kTransitionKnob,
        kFirstValueField = 13, kGraph = 19
    };

    CNoiseReductionShell();
    ~CNoiseReductionShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    long GetDelaySamples() override;
    float GetPerformance() override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}
    void BuildEditor() override;

    CNoiseReductionDSP* GetNoiseReduction() const { return dsp_.get(); }

private:

    std::unique_ptr<CNoiseReductionDSP> dsp_;
};
