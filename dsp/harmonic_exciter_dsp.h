#pragma once
// A harmonic exciter: the part of the signal above a split frequency is
// limited to full scale, interpolated to eight times the rate, bent by a
// nonlinearity, low-passed at 10 kHz and decimated back; the new harmonics
// pass the split's upper part once more and are added to the dry input.
// Two bends: "Color1" adds mainly even harmonics, "Color2" mainly odd ones.

#include <cstdint>
#include <vector>

#include "plugin-framework/dsp_object.h"

class CHarmonicExciterDSP : public CDSPObject {
public:
    static constexpr long kMaxChannels = 2;
    static constexpr int16_t kClamped = 1005;

    // Mono or stereo, as many outputs as inputs; anything else throws
    // GSysMemoryException.
    CHarmonicExciterDSP(float sampleRate, long inputChannels, long outputChannels);
    ~CHarmonicExciterDSP() override = default;

    // Frequency 20..20000 Hz, colour 0 ("Color1") or 1 ("Color2"),
    // harmonics 0..1000 %, input 0 (off) or 1 (dry signal added); answers 0,
    // or 1005 when a value had to be clamped.
    int16_t SetParameters(float frequencyHz, float color, float harmonicsPercent, float input);
    long Reset();
    // The level in dB of the split's upper part at the angular frequency w,
    // given as sin w and cos w.
    float GetResponse(float sinW, float cosW) const;

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;

    float GetSplitA() const { return hA_; }
    float GetSplitB() const { return hB_; }
    float GetHarmonicGain() const { return kH_; }
    float GetDryGain() const { return cIn_; }
    float GetShape() const { return shape_; }

private:
    struct TChannelState {
        float h1 = 0, u1 = 0, u2 = 0, q1 = 0, q2 = 0, p = 0, h2 = 0;
    };
    float Bend(float g) const;

    float sampleRate_;
    std::vector<TChannelState> state_;
    float hA_ = 0, hB_ = 0;
    float cIn_ = 1;
    float k0_ = 0, kH_ = 0, f2_ = 0, f1_ = 0;
    float shape_ = 0;
};
