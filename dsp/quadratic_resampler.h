#pragma once
// Converts a stream to another rate by three-point quadratic interpolation
// at any fractional ratio, optionally with a second channel kept apart or
// summed to mono, and continues a stream across calls that pass the tag the
// previous call left (its tag plus the outputs it wrote).

#include <cstdint>

class CQuadraticResampler {
public:
    CQuadraticResampler() = default;
    virtual ~CQuadraticResampler() = default;

    // Only mode 2 (quadratic) processes; other values are ignored.
    void SetMode(long mode) {
        if (mode == 2) mode_ = 2;
    }
    // One input frame spans `step` of phase and each output advances the
    // phase by `rate`. Frames lie `stride` floats apart. With in2 and out2
    // the second channel goes to out2; with in2 alone both channels are
    // summed and halved into out. Returns the outputs written.
    long Process(float* out, long maxOut, double step, const float* in, long inFrames, double rate,
                 long tag, long stride, float* out2, const float* in2);

    int32_t InputConsumed() const { return consumed_; }
    int32_t Tag() const { return tag_; }
    void SetGlideLength(int32_t outputs) { glide_ = outputs; }

private:
    double prev1_ = 0.0, cur1_ = 0.0, next1_ = 0.0;
    double prev2_ = 0.0, cur2_ = 0.0, next2_ = 0.0;
    double phase_ = 0.0;
    double rate_ = 0.0;
    int32_t tag_ = -1;
    int32_t consumed_ = 0;
    int32_t glide_ = 0;
    int32_t mode_ = 2;
};
