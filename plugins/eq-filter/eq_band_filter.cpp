#include "plugins/eq-filter/eq_band_filter.h"

#include <algorithm>
#include <new>

namespace eqband {

void CopyFinite(const float* in, float* out, long frames) {
    if (in == out) {
        for (long i = 0; i < frames; ++i)
            if (!std::isfinite(out[i])) out[i] = 0.0f;
        return;
    }
    for (long i = 0; i < frames; ++i) out[i] = std::isfinite(in[i]) ? in[i] : 0.0f;
}

bool CMagnitudeCache::Prepare(long points) {
    if (points <= 0) return false;
    if (values_) return points == points_;
    values_.reset(new (std::nothrow) float[static_cast<size_t>(points)]);
    if (!values_) return false;
    points_ = points;
    valid_ = false;
    return true;
}

}  // namespace eqband
