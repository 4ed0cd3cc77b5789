#pragma once
// Lateska, the channel-delay spreader: LFO intensity and speed, a fixed
// channel delay and the mix over the delay-spread DSP. The speed menu offers
// 181 rates, 10000 / (200 - i)^2 Hz, denser at the slow end.

#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/modulation-pitch/delay_spread_dsp.h"

class CDelaySpreadShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 258;
    static constexpr long kSpeedEntries = 181;
    enum Parameter : long { kIntensity = 1, kSpeed, kChannelDelay, kMix, kParameterCount };
    enum Control : long { kIntensityFader = 7, kSpeedKnob = 9, kDelaySlider = 11, kMixFader = 13 };

    CDelaySpreadShell();
    ~CDelaySpreadShell() override;
    static CPlugInShell* Create(int32_t variant);
    // The rate of speed menu entry i, in Hz.
    static float SpeedOfEntry(long entry);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return GetOutputChannels(0) == 1 ? 2.0f : 3.0f; }
    void AllParametersChanged(long reason) override;
    bool ApplyWetOnly() override;
    void BuildEditor() override;

    CDelaySpreadDSP* GetDSP() const { return dsp_.get(); }

private:

    std::unique_ptr<CDelaySpreadDSP> dsp_;
};
