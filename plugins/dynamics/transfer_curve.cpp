#include "plugins/dynamics/transfer_curve.h"

#include <cmath>

float TransferCurveLevel(long i) { return static_cast<float>(std::pow(10.0, (i / 93.0 * 50.0 - 50.0) / 20.0)); }

long TransferCurveRow(float gain, long i) {
    const double decibels = gain > 0.0f && std::isfinite(gain) ? 20.0 * std::log10(gain) : -100.0;
    return static_cast<long>(-1.9 * decibels - i + 0.5) - 3;
}
