#pragma once
// Jetrova, the flanger: the chorus's mix, intensity and rate plus feedback,
// over the modulated delay with a short offset of 21 samples.

#include <cstdint>

#include "plugins/modulation-pitch/lfo_delay_shell_base.h"

class CFlangerShell : public CLfoDelayShellBase {
public:
    static constexpr long kPlugInId = 146;
    enum Parameter : long { kMix = 1, kIntensity, kRate, kFeedback, kParameterCount };

    CFlangerShell();
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    float GetPerformance() override { return GetOutputChannels(0) == 1 ? 2.0f : 3.0f; }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}
    void BuildEditor() override;
};
