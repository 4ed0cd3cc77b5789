#pragma once
// Low-pass and high-pass filters of 1 to 12 equal first-order sections over
// the shared gliding section routine. Each section's corner is moved by an
// order factor so that the whole cascade keeps its -3 dB point near the
// chosen frequency; coefficient changes glide one-pole per section.

#include <cstdint>

#include "dsp/gliding_section_filter.h"
#include "plugins/eq-filter/eq_band_filter.h"

class CEQPassCascade : public CGlidingSectionFilter {
public:
    // Frequency 20..20000 Hz, order 1..12 (truncated), glide 10..50000 ms
    // (only checked while audio runs); answers a status code.
    int16_t SetParameters(float frequency, float order, float glideMs);
    long Reset();
    long ProcessList(TBufferList& list) override;
    int32_t GetTailLength() const { return tail_; }
    // The corner of each section for a frequency and section count.
    double SectionCorner(double frequency, int order) const;
    bool PrepareMagnitude(long points) { return cache_.Prepare(points); }
    long ApplyMagnitude(const float* src, float* dst, const float* table, long points);

protected:
    CEQPassCascade(Kind kind, float sampleRate, long inputChannels, long outputChannels);

private:
    Kind kind_;
    double fs_;
    float m_ = 0.0f, p_ = 0.0f;
    int32_t tail_;
    float lastFrequency_ = 0.0f, lastOrder_ = 0.0f, lastGlide_ = 0.0f;
    bool designed_ = false;
    eqband::CMagnitudeCache cache_;
};

class CEQLowPassCascade : public CEQPassCascade {
public:
    CEQLowPassCascade(float sampleRate, long inputChannels, long outputChannels)
        : CEQPassCascade(kLowPass, sampleRate, inputChannels, outputChannels) {}
};

class CEQHighPassCascade : public CEQPassCascade {
public:
    CEQHighPassCascade(float sampleRate, long inputChannels, long outputChannels)
        : CEQPassCascade(kHighPass, sampleRate, inputChannels, outputChannels) {}
};
