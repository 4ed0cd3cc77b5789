#pragma once
// First-order high and low shelves: the input plus (G - 1) times a
// first-order high-pass or low-pass. A cut moves the corner so that it
// mirrors the boost of the same size. Coefficient changes glide one-pole
// with a 20 ms time constant while audio runs.

#include <cstdint>
#include <memory>

#include "plugins/eq-filter/eq_band_object.h"

namespace eqshelf1 {
struct Coefficients {
    float gc = 0.0f, p = 0.0f;
    int32_t remaining = 0;
    bool IsIdentity() const { return gc == 0.0f; }
};
}  // namespace eqshelf1

class CEQFirstOrderShelf : public eqband::TBandObject<eqshelf1::Coefficients, float> {
public:
    ~CEQFirstOrderShelf() override;

    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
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
    Kind kind_;
    float fs_;
    float k_ = 0.0f;
    float lastFrequency_ = 0.0f, lastGain_ = 0.0f;
    long lastGlide_ = 0;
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
