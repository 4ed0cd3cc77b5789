#pragma once
// Second-order high and low shelves with a shelf-slope parameter, designed
// and run in double precision. Coefficient changes glide linearly over 500
// samples while audio runs.

#include <cstdint>
#include <memory>

#include "plugins/eq-filter/eq_band_object.h"

namespace eqshelf2 {
struct Coefficients {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    int32_t remaining = 0;
    bool IsIdentity() const { return b0 == 1.0; }
};
struct State {
    double s1 = 0.0, s2 = 0.0;
};
}  // namespace eqshelf2

class CEQSecondOrderShelf : public eqband::TBandObject<eqshelf2::Coefficients, eqshelf2::State> {
public:
    static constexpr int32_t kGlideSamples = 500;

    ~CEQSecondOrderShelf() override;

    // Frequency 20..20000 Hz; gain -30..18 dB (high) or -18..18 dB (low);
    // slope 0.1..2.5.
    int16_t SetParameters(float frequency, float gainDb, float slope, long glide);
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    long ApplyMagnitude(const float* src, float* dst, const float* table, long points);

protected:
    enum Kind { kHigh, kLow };
    CEQSecondOrderShelf(Kind kind, float sampleRate, long inputChannels, long outputChannels);

private:
    using Coefficients = eqshelf2::Coefficients;
    void Design(double f, double gain, double slope);

    Kind kind_;
    double fs_;
    Coefficients step_;
    float lastFrequency_ = 0.0f, lastGain_ = 0.0f, lastSlope_ = 0.0f;
    long lastGlide_ = 0;
};

class CEQHighShelf2 : public CEQSecondOrderShelf {
public:
    CEQHighShelf2(float sampleRate, long inputChannels, long outputChannels)
        : CEQSecondOrderShelf(kHigh, sampleRate, inputChannels, outputChannels) {}
};

class CEQLowShelf2 : public CEQSecondOrderShelf {
public:
    CEQLowShelf2(float sampleRate, long inputChannels, long outputChannels)
        : CEQSecondOrderShelf(kLow, sampleRate, inputChannels, outputChannels) {}
};
