#pragma once
// What every band filter of the equalisers shares: the sample guard at the
// entry of a recursion, the setter's status codes and the cache of the
// magnitude response that the editor graphs multiply together.

#include <cmath>
#include <cstdint>
#include <memory>

#include "dsp/guarded_sample.h"

namespace eqband {

// Setter status codes; where several arguments fail, the last test wins.
enum Status : int16_t {
    kInRange = 0,
    kGainClamped = 1001,
    kQClamped = 1002,
    kFrequencyClamped = 1003,
    kOrderClamped = 1004,
    kOtherClamped = 1005,
};

constexpr double kPi = 3.14159265359;
constexpr float kDenormalOffset = 1e-10f;
// Designs stay below this fraction of the sample rate so that a corner never
// reaches Nyquist, where the bilinear transform folds it back.
constexpr double kHighestCornerRatio = 0.49;
// Holds `value` in lo..hi and sets `status` to `code` when it had to; a NaN
// becomes lo.
template <typename T>
T Clamp(T value, T lo, T hi, int16_t code, int16_t& status) {
    if (!(value >= lo)) {
        status = code;
        return lo;
    }
    if (value > hi) {
        status = code;
        return hi;
    }
    return value;
}

// The highest design frequency for a sample rate: 20 kHz, or less below
// 40.8 kHz.
inline double HighestFrequency(double fs) { return std::fmin(20000.0, kHighestCornerRatio * fs); }

// Copies a channel unchanged (nothing to do in place); only samples that are
// not finite are replaced by silence.
void CopyFinite(const float* in, float* out, long frames);

// The magnitude response cache of one filter for the editor curves.
class CMagnitudeCache {
public:
    // Sizes the cache ahead of time, so that a later Apply on the audio
    // thread never allocates; false when `points` is not positive.
    bool Prepare(long points);
    void Invalidate() { valid_ = false; }

    // dst[i] = src[i] x |H| at point i, |H| from `magnitude(sinW, cosW,
    // sin2W, cos2W)`; 0, 1 when the cache could not be made, 1001 for a
    // point count other than the first.
    template <typename Magnitude>
    long Apply(const float* src, float* dst, const float* table, long points, bool designed,
               Magnitude magnitude) {
        if (points <= 0 || !src || !dst || !table) return kGainClamped;
        if (!values_ && !Prepare(points)) return 1;
        if (points != points_) return kGainClamped;
        if (!valid_ && designed) {
            for (long i = 0; i < points; ++i)
                values_[i] = static_cast<float>(magnitude(table[i], table[points + i], table[2 * points + i],
                                                          table[3 * points + i]));
            valid_ = true;
        }
        for (long i = 0; i < points; ++i) dst[i] = valid_ ? src[i] * values_[i] : src[i];
        return kInRange;
    }

private:
    std::unique_ptr<float[]> values_;
    long points_ = 0;
    bool valid_ = false;
};

// |a + b z + c z^2| for z = e^{jw} given as (cos w, sin w, cos 2w, sin 2w).
inline double QuadraticMagnitude(double a, double b, double c, double sinW, double cosW, double sin2W,
                                 double cos2W) {
    const double re = a + b * cosW + c * cos2W;
    const double im = b * sinW + c * sin2W;
    return std::sqrt(re * re + im * im);
}

// A band's glide between designs: `live` runs and glides to `target`;
// `shadow` keeps where the block began, so that every channel of the block
// starts from the same set. Settling ends the glide at the target.
template <typename Coefficients>
void SettleGlide(Coefficients& live, const Coefficients& target, Coefficients& shadow) {
    live = target;
    live.remaining = 0;
    shadow = live;
}
template <typename Coefficients>
void StartChannelGlide(long channel, Coefficients& live, Coefficients& shadow) {
    if (channel == 0) shadow = live;
    else live = shadow;
}

}  // namespace eqband
