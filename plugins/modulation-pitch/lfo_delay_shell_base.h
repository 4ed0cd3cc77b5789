#pragma once
// What the chorus, the flanger and the modulation delay share: one
// modulated delay DSP built for the chosen channel layout (surround layouts
// with the speakers' angles from the host), block processing, reset, and
// the tail that follows the delay settings. Each plug-in maps its own
// parameters onto the DSP's nineteen values.

#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/modulation-pitch/lfo_delay_dsp.h"

class CLfoDelayShellBase : public CEditorShellBasis {
public:
    CLfoDelayShellBase(const char* longName, const char* shortName, long plugInId);
    ~CLfoDelayShellBase() override;

    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    void BuildEditor() override {}
    // Parameter 1 is the mix of the chorus, the flanger and the modulation
    // delay alike.
    bool ApplyWetOnly() override;

    CLfoDelayDSP* GetDSP() const { return dsp_.get(); }

protected:
    static constexpr long kMixParameter = 1;
    // Builds the DSP for bus 0's channels; false when the layout is refused.
    bool CreateDSP();
    // Hands the values to the DSP and reports its tail.
    void Apply(const CLfoDelayDSP::Values& values);
    float ParameterValue(long index);

private:
    std::unique_ptr<CLfoDelayDSP> dsp_;
};
