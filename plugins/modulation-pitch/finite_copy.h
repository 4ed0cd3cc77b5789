#pragma once
// The pass-through of an effect that is switched off: the input as it is,
// except that a NaN or infinite sample leaves as silence, so that a bypassed
// effect hands on no worse a signal than a running one.

#include <algorithm>
#include <cmath>

inline void CopyFinite(const float* in, float* out, long frames) {
    if (!in) {
        std::fill_n(out, frames, 0.0f);
        return;
    }
    for (long i = 0; i < frames; ++i) out[i] = std::isfinite(in[i]) ? in[i] : 0.0f;
}
