#include "toolkit/views/controls/lerp.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNudge = 1e-10;

}  // namespace

float GLerp(float t, float k, float a, float b, float c) {
    double kk = k;
    if (std::fabs(kk) <= kNudge) kk = kNudge;
    if (t <= kk) return static_cast<float>(a + (double(b) - a) * t / kk);
    // With k at 1 the second part has no length: past it lies c.
    if (std::fabs(kk - 1.0) <= kNudge) return c;
    return static_cast<float>(c - (double(c) - b) * (t - 1.0) / (kk - 1.0));
}

// In double precision, so that the nudge of 1e-10 is not lost next to
// values of a hundred or a thousand.
float GLerpInv(float x, float k, float a, float b, float c) {
    double bb = b;
    if (std::fabs(bb - a) <= kNudge) bb = a + kNudge;
    if (std::fabs(bb - c) <= kNudge) bb = c - kNudge;
    if (x >= bb) return static_cast<float>(k + (x - bb) * (1.0 - k) / (c - bb));
    return static_cast<float>(k * (x - a) / (bb - a));
}

float GILerpInv(long value, long min, long max) {
    if (max == min) return 0.0f;
    return static_cast<float>(value - min) / static_cast<float>(max - min);
}

long GFloorToLong(double x) {
    if (std::isnan(x)) return 0;
    const double f = std::floor(x);
    if (f <= static_cast<double>(std::numeric_limits<long>::min())) return std::numeric_limits<long>::min();
    if (f >= static_cast<double>(std::numeric_limits<long>::max())) return std::numeric_limits<long>::max();
    return static_cast<long>(f);
}
