#pragma once
// A peaking band: the input plus (G - 1) times a band-pass, so that a band at
// 0 dB is the input itself. A cut narrows its band by the gain, which makes
// it the exact inverse of the boost of the same size. Coefficient changes
// glide linearly over 256 samples while audio runs.

#include <cstdint>
#include <memory>

#include "plugin-framework/dsp_object.h"
#include "plugins/eq-filter/eq_band_filter.h"

class CEQPeakFilter : public CDSPObject {
public:
    static constexpr int32_t kGlideSamples = 256;

    CEQPeakFilter(float sampleRate, long inputChannels, long outputChannels);
    ~CEQPeakFilter() override;

    // Gain -30..30 dB, Q 0.1..10, frequency 20..20000 Hz; answers a status
    // code (eqband::Status).
    int16_t SetParameters(float frequency, float gainDb, float q, bool glide);
    long Reset();
    int32_t GetTailLength() const { return tail_; }
    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    bool PrepareMagnitude(long points) { return cache_.Prepare(points); }
    long ApplyMagnitude(const float* src, float* dst, const float* table, long points);

private:
    struct Coefficients {
        double gc = 0.0, a1 = 0.0, a2 = 0.0;
        int32_t remaining = 0;
    };
    struct State {
        float s1 = 0.0f, s2 = 0.0f;
    };

    float fs_;
    long channels_;
    std::unique_ptr<State[]> states_;
    Coefficients live_;
    Coefficients target_;
    Coefficients step_;
    Coefficients shadow_;
    int32_t tail_;
    float lastFrequency_ = 0.0f, lastGain_ = 0.0f, lastQ_ = 0.0f;
    bool designed_ = false;
    eqband::CMagnitudeCache cache_;
};
