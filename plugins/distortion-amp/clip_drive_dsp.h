#pragma once
// The clip distortion's stage, one state record per channel: input gain, a
// first-order "tone" high pass, an asymmetric soft clipper
// y = M / (b + k |M|) run on eight interpolated sub-samples per sample
// behind a 10 kHz anti-alias low pass, a one-pole smoother on the clipper,
// the averaged clipper output and the dry input summed through a one-pole
// low pass, then a first-order high shelf. Coefficients change at once (no
// glide) while the filter states carry on.

#include <memory>

#include "plugin-framework/dsp_object.h"

class CClipDriveDSP : public CDSPObject {
public:
    static constexpr long kClamped = 1005;
    static constexpr int kSubSamples = 8;
    static constexpr float kLowestRateHz = 11000.0f;
    static constexpr float kHighestRateHz = 200000.0f;

    // All zero until the first SetParameters, so the stage starts silent.
    struct Coefficients {
        float inputGain = 0.0f;       // ig
        float knee = 0.0f;            // b = 1 / drive gain
        float positiveSlope = 0.0f;   // kp
        float negativeSlope = 0.0f;   // kn
        float tone = 0.0f;            // ct
        float toneFeedback = 0.0f;    // ft = 2 ct - 1
        float clipFilter = 0.0f;      // gc
        float lpFilter = 0.0f;        // gl
        float shelfForward = 0.0f;    // sl
        float shelfFeedback = 0.0f;   // sm
        float dryGain = 0.0f;         // gd
        float wetGain = 0.0f;         // gw
        float antiAlias0 = 0.0f;      // a0
        float antiAlias2 = 0.0f;      // a2
        float antiAlias1 = 0.0f;      // a1
    };

    // Throws GSysMemoryException for fewer than one channel or when the
    // state records cannot be allocated.
    CClipDriveDSP(float sampleRate, long channels, long maxBlock);
    ~CClipDriveDSP() override;

    // Every value is clamped into its range and used; answers 0, or 1005
    // when one had to be clamped (the rate included: 11000 .. 200000 Hz).
    // The input gain alone is taken as it is.
    long SetParameters(float driveDb, float toneHz, float symmetryPct, float mixPct, float clipFilterHz,
                       float lpFilterHz, float shelfGainDb, float shelfHz, float inputGainDb, float outputGainDb,
                       float sampleRate);
    // Clears every channel's state; answers 0.
    long Reset();

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    long ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) override;

    // The clipper of the current coefficients on one value.
    float Clip(float m) const;
    const Coefficients& GetCoefficients() const { return k_; }
    long GetChannelCount() const { return channels_; }

private:
    struct ChannelState {
        float toneMemory;     // tA
        float clipped;        // e
        float mixed;          // f
        float shelfMemory;    // s
        float antiAlias1;     // w1
        float antiAlias2;     // w2
        float previousInput;  // p
    };

    static float Step(const Coefficients& k, ChannelState& s, float x);

    long channels_;
    std::unique_ptr<ChannelState[]> state_;
    Coefficients k_;
};
