#pragma once
// A glided output gain for one or two channels, with a left/right balance,
// phase inversion of either channel, a channel swap and a mono sum. The
// gain moves a thousandth of the way to its target every sample, so level
// changes never click.

#include <cstdint>

#include "plugin-framework/dsp_object.h"

class CEQGainStage : public CDSPObject {
public:
    CEQGainStage(float sampleRate, long inputChannels, long outputChannels);
    ~CEQGainStage() override = default;

    // Gain -100..24 dB, balance -100..100 (negative lowers the right
    // channel), the four switches 0..1; answers 0, or 1001 when a value had
    // to be clamped.
    int16_t SetParameters(float gainDb, float balance, float invertLeft, float invertRight, float swap, float mono);
    long Reset();
    int32_t GetTailLength() const { return 0; }

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    long ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) override;

    float GetTargetGain(long channel) const { return target_[channel == 0 ? 0 : 1]; }
    float GetCurrentGain(long channel) const { return current_[channel == 0 ? 0 : 1]; }

private:
    float target_[2] = {0.0f, 0.0f};
    float current_[2] = {0.0f, 0.0f};
    bool swap_ = false;
    bool mono_ = false;
};
