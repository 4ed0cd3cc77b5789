#pragma once
// The dry path of the convolution reverb: the inputs routed to the outputs
// by the kind of each output channel, at one dry gain, with a mute that
// silences the path from the next block on (the DSP waits for the silent
// flag before it changes the dry delay).

#include <cstdint>
#include <vector>

#include "plugins/reverb/convolution/matrix_mixer.h"

class CDryMixer : public CMatrixMixer {
public:
    enum OutputKind : uint8_t { kNone = 0, kLeft = 1, kRight = 2, kBothSides = 3 };
    static constexpr long kMaxKindedOutputs = 8;

    // The routing kind of a host channel kind: front, side and rear lefts
    // feed from the left, rights from the right, the two centres from both,
    // the LFE and unknown kinds from nothing.
    static OutputKind KindOfHostChannel(long hostKind);

    // hostKinds holds one host channel kind per output (only the first eight
    // matter). The mixer adds into its outputs.
    CDryMixer(CProcData* context, long inputs, long outputs, const std::vector<long>& hostKinds);

    void ApplyGain(float gain);
    void SetMute(bool mute);
    void SetGain(float gain);
    // The DSP's reset: unmuted, every pair at its gain without a ramp.
    void ResetGains();
    void Process() override;

    bool IsSilent() const { return silent_; }
    float Gain() const { return gain_; }
    OutputKind Kind(long output) const { return output >= 0 && output < long(kinds_.size()) ? kinds_[output] : kNone; }

private:
    float gain_ = 0.0f;
    float muteFactor_ = 1.0f;
    std::vector<OutputKind> kinds_;
    bool silent_ = false;
};
