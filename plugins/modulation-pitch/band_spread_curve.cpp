#include "plugins/modulation-pitch/band_spread_curve.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kScale = -0.004;
constexpr double kHalfTurn = 3.1415;

// Beyond the band range the cosine runs on with the end's intensity until
// it crosses zero (a column whose value times its inner neighbour's falls
// below 1); `step` is -1 to the left, +1 to the right.
long RunToZero(std::vector<long>& curve, long from, long step, long x0, double span, double phase, double height,
               double intensity) {
    const long width = static_cast<long>(curve.size());
    long x = from;
    for (; x >= 0 && x < width; x += step) {
        curve[x] = static_cast<long>(std::cos((x - x0) / span * phase) * kScale * height * intensity);
        if (curve[x] * curve[x - step] < 1) break;
    }
    return x;
}

// From `from` out to the edge, a running value that starts at the band
// range's end value and moves a tenth of the way towards what each column
// held before.
void EaseToEdge(std::vector<long>& curve, long from, long step, long start) {
    const long width = static_cast<long>(curve.size());
    double running = static_cast<double>(start);
    for (long x = from; x >= 0 && x < width; x += step) {
        const double before = static_cast<double>(curve[x]);
        curve[x] = static_cast<long>(running);
        running += 0.1 * (before - running);
    }
}

}  // namespace

std::vector<long> SpreadCurve(const TSpreadCurveInput& in) {
    if (in.width < 2 || in.lowerStepCount <= 0 || in.upperStepCount <= 0) return {};
    const long width = in.width;
    std::vector<long> curve(static_cast<size_t>(width), 0);
    long a = std::max(0L, in.lowerStep), b = std::max(0L, in.upperStep);
    if (a == b) {
        a = static_cast<long>(0.99 * b);
        b = static_cast<long>(1.01 * b);
    }
    long x0 = std::clamp(a * width / in.lowerStepCount, 0L, width - 2);
    long x1 = std::clamp(b * width / in.upperStepCount, 0L, width - 1);
    // Steps that meet (or a lower one above the upper) still span a column.
    if (x1 <= x0) x1 = x0 + 1;
    const double height = static_cast<double>(in.height);
    const double span = static_cast<double>(x1 - x0);
    const double slope = (in.upperIntensity - in.lowerIntensity) / span;
    const double phase = (in.order - 1.0) * kHalfTurn;
    for (long x = x0; x <= x1; ++x) {
        const double k = static_cast<double>(x - x0);
        curve[x] = static_cast<long>((k * slope + in.lowerIntensity) * std::cos(k / span * phase) * kScale * height);
    }
    if (x0 > 0) {
        RunToZero(curve, x0 - 1, -1, x0, span, phase, height, in.lowerIntensity);
        EaseToEdge(curve, x0 - 1, -1, curve[x0]);
    }
    if (x1 < width - 1) {
        RunToZero(curve, x1 + 1, 1, x0, span, phase, height, in.upperIntensity);
        EaseToEdge(curve, x1 + 1, 1, curve[x1]);
    }
    for (long& value : curve) value -= 1;
    return curve;
}
