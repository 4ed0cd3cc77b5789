#pragma once
// The per-channel routine shared by the low-pass and high-pass filter DSP
// objects: a cascade of 1 to 12 first-order sections whose coefficients
// glide towards targets. Channel 0 snapshots the coefficients at the start
// of a block and every other channel starts from that snapshot, so all
// channels follow the same glide.

#include <cstdint>
#include <memory>

#include "plugin-framework/dsp_object.h"

class CGlidingSectionFilter : public CDSPObject {
public:
    enum Kind { kLowPass, kHighPass };
    static constexpr int kMaxOrder = 12;

    CGlidingSectionFilter(Kind kind, float sampleRate, long channels, long maxBlock);
    ~CGlidingSectionFilter() override;

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;

    // Immediate coefficients (no glide).
    void SetLive(float c, float b);
    // Glide to the targets over `length` samples, by `factor` per section step.
    void SetTargets(float c, float b, long length, float factor);
    // Silences every section and ends a running glide at its targets.
    void Reset();
    void SetOrder(long order) { order_ = static_cast<int32_t>(order < 1 ? 1 : order > kMaxOrder ? kMaxOrder : order); }
    // The coefficients for a cut-off of fc at fs.
    static void Design(Kind kind, double fc, double fs, float* c, float* b);

    float LiveC() const { return live_.c; }
    float LiveB() const { return live_.b; }
    int32_t GlideLength() const { return live_.glide; }
    int32_t GetOrder() const { return order_; }

private:
    struct Coefficients {
        float c = 1.0f;
        float third = 0.0f;
        float b = 0.0f;
        int32_t glide = 0;
    };
    float Section(float v, float& s, float c, float b) const;
    // The block without a glide, all sections in a pipeline (see the .cpp).
    void ProcessSteady(const float* in, float* out, long frames, float* s, float c, float b) const;

    Kind kind_;
    std::unique_ptr<float[]> states_;
    Coefficients live_;
    float targetC_ = 1.0f;
    float targetB_ = 0.0f;
    float glideFactor_ = 0.0f;
    Coefficients snapshot_;
    int32_t order_ = 1;
    long channels_;
};
