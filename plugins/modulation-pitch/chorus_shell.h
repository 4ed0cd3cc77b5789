#pragma once
// Melvar, the chorus: mix, intensity and rate over the modulated delay,
// with the delay's other settings fixed (101 samples of offset, no
// feedback, the right side half a cycle behind the left).

#include <cstdint>

#include "plugins/modulation-pitch/lfo_delay_shell_base.h"

class CChorusShell : public CLfoDelayShellBase {
public:
    static constexpr long kPlugInId = 145;
    enum Parameter : long { kMix = 1, kIntensity, kRate, kParameterCount };

    CChorusShell();
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    float GetPerformance() override { return GetOutputChannels(0) == 1 ? 2.0f : 3.0f; }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}
    void BuildEditor() override;
};
