#pragma once
// Richtane, the stereo direction mixer: a left/right or mid/side input
// turned by a direction angle and widened or narrowed by the spread, out as
// left/right. A direction to the right in the editor turns the DSP's angle
// the other way, hence the sign change on the way.

#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/modulation-pitch/mid_side_direction_dsp.h"

class CMidSideDirectionShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 182;
    enum Parameter : long { kInput = 1, kDirection, kSpread, kParameterCount };
    enum Control : long { kLeftRightButton = 7, kMidSideButton = 8, kInputGroup = 9, kSpreadSlider = 10,
                          kDirectionKnob = 12 };

    CMidSideDirectionShell();
    ~CMidSideDirectionShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return 1.0f; }
    void AllParametersChanged(long reason) override;
    void BuildEditor() override;

    CMidSideDirectionDSP* GetDSP() const { return dsp_.get(); }

private:

    std::unique_ptr<CMidSideDirectionDSP> dsp_;
};
