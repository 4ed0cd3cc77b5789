#pragma once
// Brilzo, the harmonic exciter: split frequency, colour of the added
// harmonics, their amount, and whether the dry input is kept.

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/harmonic_exciter_dsp.h"
#include "plugin-framework/editor/editor_shell.h"

class GFXGraphCurve;

class CHarmonicExciterShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 197;
    enum Parameter : long { kFrequency = 1, kColor, kHarmonics, kInput, kControllerCount };
    static constexpr long kEditorWidth = 270;
    static constexpr long kEditorHeight = 198;
    static constexpr long kEditorControls = 16;
    // Control ids of the editor.
    enum Control : long {
        kFrequencySlider = 7,
        kHarmonicsKnob = 8,
        kInputButton = 9,
        kColor1Button = 10,
        kColor2Button = 11,
        kFrequencyBox = 12,
        kHarmonicsBox = 13,
        kResponseGraph = 14,
        kColorGroup = 15,
    };
    // The bit of the shell's state flags that marks the graph out of date.
    static constexpr uint32_t kGraphStale = 0x1;

    CHarmonicExciterShell();
    ~CHarmonicExciterShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    float GetPerformance() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override { graph_ = nullptr; }
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override;

    // The graph's curve for the current controller values: one y offset per
    // pixel column, 20 Hz to 20 kHz on a logarithmic axis, two pixels per dB.
    std::vector<long> ResponseCurve(long width, long height);
    GFXGraphCurve* GetResponseGraph() const { return graph_; }

    CHarmonicExciterDSP* GetDSP() const { return dsp_.get(); }
    // The answer of the last parameter hand-over: 0, or the DSP's range code.
    int16_t GetLastParameterStatus() const { return lastStatus_; }

private:
    std::unique_ptr<CHarmonicExciterDSP> dsp_;
    int16_t lastStatus_ = 0;
    GFXGraphCurve* graph_ = nullptr;
};
