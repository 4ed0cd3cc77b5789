#pragma once
// Grondo, the sub-octave generator: dry and wet levels, the mix of the two
// generated tones, and per band the division ratio, centre and width.

#include <cstdint>
#include <memory>

#include "dsp/sub_octave_dsp.h"
#include "plugin-framework/editor/editor_shell.h"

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
    void BuildEditor() override {}

    CSubOctaveDSP* GetDSP() const { return dsp_.get(); }

private:
    std::unique_ptr<CSubOctaveDSP> dsp_;
};
