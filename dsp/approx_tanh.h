#pragma once
// A fast hyperbolic tangent from a truncated series of exp(2|x|).

#include <cmath>

inline float ApproxTanh(float x) {
    const float s = x >= 0.0f ? 1.0f : -1.0f;
    const float y = 2.0f * std::fabs(x);
    const float y2 = y * y;
    const float e = y + 1.0f + 0.5f * y2 + 0.1666667f * y2 * y + 0.04166667f * y2 * y2 +
                    0.0083f * y2 * y2 * y;
    // Far out the series overflows, and inf / inf would be NaN: the curve
    // has long reached its limit there.
    if (std::isinf(e)) return s;
    return s * (e - 1.0f) / (e + 1.0f);
}
