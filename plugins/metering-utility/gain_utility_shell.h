#pragma once
// Tolp, the gain utility: level, polarity of either channel, balance (pan
// with one input), channel swap and mono fold, over the shared gain stage.
//
// The parameter layout changed once: a four-way phase menu and a three-way
// options menu became one on/off menu per channel and separate swap and
// mono menus. The old controllers stay in the list, hidden and coupled to
// their replacements, so that settings stored with either layout load.

#include <cstdint>
#include <memory>

#include "dsp/eq_gain_stage.h"
#include "plugin-framework/editor/editor_shell.h"

class CGainUtilityShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 183;
    enum Parameter : long {
        kOldGain = 1,
        kOldPhase,
        kBalance,
        kOldOptions,
        kGain,
        kPhaseLeft,
        kPhaseRight,
        kSwap,
        kMono,
        kStereoOutControllerCount,
    };
    // With one output the list ends after the left phase menu.
    static constexpr long kMonoOutControllerCount = kPhaseRight;
    static constexpr long kEditorWidth = 275;
    static constexpr long kEditorHeight = 175;
    static constexpr long kEditorControls = 17;
    // Control ids of the editor.
    enum Control : long {
        kGainFader = 7,
        kGainBox = 8,
        kPhaseLeftButton = 10,
        kPhaseRightButton = 11,
        kBalanceKnob = 12,
        kBalanceBox = 13,
        kSwapButton = 15,
        kMonoButton = 16,
    };

    CGainUtilityShell();
    ~CGainUtilityShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    float GetPerformance() override { return 0.5f; }
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}
    void BuildEditor() override;
    void ControlsUpdated(long index, long controlId) override;

    CEQGainStage* GetStage() const { return stage_.get(); }

private:
    void AddControllers(bool twoInputs, bool twoOutputs);
    float ValueOf(long index);

    std::unique_ptr<CEQGainStage> stage_;
};
