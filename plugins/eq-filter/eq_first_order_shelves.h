#pragma once
// First-order high and low shelves: the input plus (G - 1) times a
// first-order high-pass or low-pass. A cut moves the corner so that it
// mirrors the boost of the same size. Coefficient changes glide one-pole
// with a 20 ms time constant while audio runs.

#include <cstdint>
#include <memory>

#include "plugin-framework/dsp_object.h"
#include "plugins/eq-filter/eq_band_filter.h"

class CEQFirstOrderShelf : public CDSPObject {
public:
    ~CEQFirstOrderShelf() override;

    long Reset();
    int32_t GetTailLength() const { return tail_; }
    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    bool PrepareMagnitude(long points) { return cache_.Prepare(points); }
    long ApplyMagnitude(const float* src, float* dst, const float* table, long points);

protected:
    enum Kind { kHigh, kLow };
    CEQFirstOrderShelf(Kind kind, float sampleRate, long inputChannels, long outputChannels);

    // Whether the arguments differ from the last ones (and stores them).
    bool TakeArguments(float frequency, float gainDb, long glide);
    // New targets; `fs` is the rate the glide is timed at.
    void Apply(double gc, double p, long glide, double fs);
    float SampleRate() const { return fs_; }
    void SetTail(int32_t frames) { tail_ = frames; }

private:
    struct Coefficients {
        float gc = 0.0f, p = 0.0f;
        int32_t remaining = 0;
    };

    Kind kind_;
    float fs_;
    long channels_;
    std::unique_ptr<float[]> states_;
    Coefficients live_;
    Coefficients target_;
    Coefficients shadow_;
    float k_ = 0.0f;
    int32_t tail_;
    float lastFrequency_ = 0.0f, lastGain_ = 0.0f;
    long lastGlide_ = 0;
    bool designed_ = false;
    eqband::CMagnitudeCache cache_;
};

class CEQHighShelf1 : public CEQFirstOrderShelf {
public:
    CEQHighShelf1(float sampleRate, long inputChannels, long outputChannels);
    // Frequency 20..20000 Hz, gain -30..18 dB; a sample rate outside
    // 11000..200000 Hz is designed as the nearest bound (code 1005).
    int16_t SetParameters(float frequency, float gainDb, long glide);
};

class CEQLowShelf1 : public CEQFirstOrderShelf {
public:
    CEQLowShelf1(float sampleRate, long inputChannels, long outputChannels);
    // Gain -30..18 dB, frequency 20..20000 Hz.
    int16_t SetParameters(float frequency, float gainDb, long glide);
};
