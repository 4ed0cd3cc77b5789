#pragma once
// Conversions from mapped values to steps that stay defined for NaN and for
// values far outside the long range.

#include <cmath>

inline long TruncateToStep(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return 2147483647L;
    if (value <= -2147483647.0) return -2147483647L;
    return static_cast<long>(value);
}

// Truncation of value + 0.5, the rounding the controllers use for steps.
inline long RoundToStep(double value) { return TruncateToStep(value + 0.5); }
