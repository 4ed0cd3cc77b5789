#pragma once
// Krumblar (163): drive, a clip, wrap or fold stage, a quantiser to a
// number of bits and a sample-and-hold rate reduction, with a dry/wet mix,
// mono or stereo. A host that raises its host flag sees only Resolution and
// "Sample Rate Reduction"; the other controllers are fixed at neutral
// values. The host's parameter view is its editor.

#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin-framework/plugin_shell.h"

class CBitReductionDSP;

class CBitReductionShell : public CPlugInShell {
public:
    static constexpr long kPlugInId = 163;
    enum Parameter : long { kDrive = 1, kClipLevel, kClipMode, kResolution, kDownsampling, kMix, kParameterCount };

    CBitReductionShell();
    ~CBitReductionShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return 1.0f; }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}

    // Null until a successful init.
    CBitReductionDSP* GetBitReduction() const { return dsp_.get(); }

private:
    float Value(long index);

    std::unique_ptr<CBitReductionDSP> dsp_;
    // Set while the parameters are handed over, so that an overlapping call
    // returns at once instead of running twice.
    std::atomic<bool> busy_{false};
};
