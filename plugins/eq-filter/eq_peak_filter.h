#pragma once
// A peaking band: the input plus (G - 1) times a band-pass, so that a band at
// 0 dB is the input itself. A cut narrows its band by the gain, which makes
// it the exact inverse of the boost of the same size. Coefficient changes
// glide linearly over 256 samples while audio runs.

#include <cstdint>
#include <memory>

#include "plugins/eq-filter/eq_band_object.h"

namespace eqpeak {
struct Coefficients {
    double gc = 0.0, a1 = 0.0, a2 = 0.0;
    int32_t remaining = 0;
    bool IsIdentity() const { return gc == 0.0; }
};
struct State {
    float s1 = 0.0f, s2 = 0.0f;
};
}  // namespace eqpeak

class CEQPeakFilter : public eqband::TBandObject<eqpeak::Coefficients, eqpeak::State> {
public:
    static constexpr int32_t kGlideSamples = 256;

    CEQPeakFilter(float sampleRate, long inputChannels, long outputChannels);
    ~CEQPeakFilter() override;

    // Gain -30..30 dB, Q 0.1..10, frequency 20..20000 Hz; answers a status
    // code (eqband::Status).
    int16_t SetParameters(float frequency, float gainDb, float q, bool glide);
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    long ApplyMagnitude(const float* src, float* dst, const float* table, long points);

private:
    float fs_;
    eqpeak::Coefficients step_;
    float lastFrequency_ = 0.0f, lastGain_ = 0.0f, lastQ_ = 0.0f;
};
