#pragma once
// Brilzo, the harmonic exciter: split frequency, colour of the added
// harmonics, their amount, and whether the dry input is kept.

#include <cstdint>
#include <memory>

#include "dsp/harmonic_exciter_dsp.h"
#include "plugin-framework/editor/editor_shell.h"

class CHarmonicExciterShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 197;
    enum Parameter : long { kFrequency = 1, kColor, kHarmonics, kInput, kControllerCount };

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
    void BuildEditor() override {}

    CHarmonicExciterDSP* GetDSP() const { return dsp_.get(); }
    // The answer of the last parameter hand-over: 0, or the DSP's range code.
    int16_t GetLastParameterStatus() const { return lastStatus_; }

private:
    std::unique_ptr<CHarmonicExciterDSP> dsp_;
    int16_t lastStatus_ = 0;
};
