#pragma once
// The Sarvik stereo width, gain and balance plug-in: three controllers over
// one width, gain and balance stage, stereo in and out only. The add-plug-in
// menus leave it out; the program inserts it where a stereo image control is
// wanted.
// Its editor: the gain fader, the balance knob and the width slider.

#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/dynamics/width_gain_balance.h"

class CWidthGainBalanceShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 254;
    static constexpr long kEditorWidth = 250;
    static constexpr long kEditorHeight = 199;
    static constexpr long kEditorControls = 13;
    // Control ids of the editor.
    enum Control : long {
        kWidthSlider = 7,
        kWidthBox = 8,
        kGainFader = 9,
        kGainBox = 10,
        kBalanceKnob = 11,
        kBalanceBox = 12,
    };
    enum Parameter : long { kWidth = 1, kGain, kBalance, kParameterCount };

    CWidthGainBalanceShell();
    ~CWidthGainBalanceShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    // Nothing to clear: the stage keeps no state between frames.
    void ResetDSP() override {}
    CDataExchange* GetDSPObject() override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}
    void BuildEditor() override;

    CWidthGainBalance* GetStage() const { return stage_.get(); }

private:
    std::unique_ptr<CWidthGainBalance> stage_;
};
