#pragma once
// Second-order high and low shelves with a shelf-slope parameter, designed
// and run in double precision. Coefficient changes glide linearly over 500
// samples while audio runs.

#include <cstdint>
#include <memory>

#include "plugin-framework/dsp_object.h"
#include "plugins/eq-filter/eq_band_filter.h"

class CEQSecondOrderShelf : public CDSPObject {
public:
    static constexpr int32_t kGlideSamples = 500;

    ~CEQSecondOrderShelf() override;

    // Frequency 20..20000 Hz; gain -30..18 dB (high) or -18..18 dB (low);
    // slope 0.1..2.5.
    int16_t SetParameters(float frequency, float gainDb, float slope, long glide);
    long Reset();
    int32_t GetTailLength() const { return tail_; }
    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    bool PrepareMagnitude(long points) { return cache_.Prepare(points); }
    long ApplyMagnitude(const float* src, float* dst, const float* table, long points);

protected:
    enum Kind { kHigh, kLow };
    CEQSecondOrderShelf(Kind kind, float sampleRate, long inputChannels, long outputChannels);

private:
    struct Coefficients {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        int32_t remaining = 0;
    };
    struct State {
        double s1 = 0.0, s2 = 0.0;
    };
    void Design(double f, double gain, double slope);

    Kind kind_;
    double fs_;
    long channels_;
    std::unique_ptr<State[]> states_;
    Coefficients live_;
    Coefficients target_;
    Coefficients step_;
    Coefficients shadow_;
    int32_t tail_;
    float lastFrequency_ = 0.0f, lastGain_ = 0.0f, lastSlope_ = 0.0f;
    long lastGlide_ = 0;
    bool designed_ = false;
    eqband::CMagnitudeCache cache_;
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
