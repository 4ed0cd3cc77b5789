#include "plugins/eq-filter/filterbank/band_interpolator.h"

#include <new>

#include "toolkit/foundation/exceptions.h"

CBandInterpolator::CBandInterpolator(long count)
    : count_(count > 0 ? count : 0),
      positions_(count_ > 0 ? GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(count_)]()) : nullptr) {}

void CBandInterpolator::SetPoint(long index, float position) {
    if (index < 0 || index >= count_) return;
    for (long i = index; i < count_; ++i) positions_[i] = position;
}

float CBandInterpolator::Interpolate(float x) const {
    if (!positions_ || !values_) return 0.0f;
    if (x < positions_[0]) return values_[0];
    for (long i = 1; i < count_; ++i) {
        if (positions_[i] <= x) continue;
        const float span = positions_[i] - positions_[i - 1];
        const float t = span > 0.0f ? (x - positions_[i - 1]) / span : 0.0f;
        return values_[i - 1] + t * (values_[i] - values_[i - 1]);
    }
    return values_[count_ - 1];
}
