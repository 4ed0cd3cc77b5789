#include "dsp/linear_table.h"

#include <cmath>
#include <new>

#include "toolkit/foundation/exceptions.h"

namespace {

std::unique_ptr<float[]> NewArray(long count) {
    return std::unique_ptr<float[]>(GCheckAlloc(new (std::nothrow) float[count]));
}

}  // namespace

CLinearTable::CLinearTable(const float* positions, long count) : count_(count) {
    if (positions == nullptr || count < 2) GCheckAlloc(nullptr);
    positions_ = NewArray(count);
    values_ = NewArray(count);
    inverseSpans_ = NewArray(count);
    for (long i = 0; i < count; ++i) {
        positions_[i] = positions[i];
        values_[i] = 1.0f;
    }
    // Coincident neighbours make a step rather than a division by zero.
    for (long i = 0; i + 1 < count; ++i) {
        const float span = positions[i + 1] - positions[i];
        inverseSpans_[i] = span != 0.0f ? 1.0f / span : 0.0f;
    }
    inverseSpans_[count - 1] = inverseSpans_[count - 2];
}

CLinearTable::CLinearTable(float start, float step, long count) : count_(count), uniform_(true) {
    // A zero or infinite step would make every segment search meaningless.
    if (count < 2 || step == 0.0f || !std::isfinite(step)) GCheckAlloc(nullptr);
    positions_ = NewArray(count);
    values_ = NewArray(count);
    inverseSpans_ = NewArray(count);
    float x = start;
    for (long i = 0; i < count; ++i) {
        positions_[i] = x;
        values_[i] = 1.0f;
        inverseSpans_[i] = 1.0f / step;
        x += step;
    }
}

CLinearTable::~CLinearTable() = default;

void CLinearTable::SetValues(const float* values) {
    if (values == nullptr) return;
    for (long i = 0; i < count_; ++i) values_[i] = values[i];
}

void CLinearTable::SetValue(long index, float value) {
    if (index < 0 || index >= count_) return;
    values_[index] = value;
}

void CLinearTable::SetExtrapolation(bool extrapolate, float lower, float upper) {
    extrapolate_ = extrapolate;
    lower_ = lower;
    upper_ = upper;
}

float CLinearTable::Extrapolated(float e) const {
    if (lower_ > e) return lower_;
    if (e > upper_) return upper_;
    return e;
}

float CLinearTable::GetValue(float x) const {
    const long n = count_ - 1;
    const float* xs = positions_.get();
    const float* ys = values_.get();
    long segment = -1;
    bool below = false;
    bool above = false;
    if (uniform_) {
        const float d = std::floor((x - xs[0]) * inverseSpans_[0]);
        if (std::isnan(d) || d < 0.0f) {
            below = true;
        } else if (d >= static_cast<float>(n)) {
            above = true;
        } else {
            segment = static_cast<long>(d);
        }
    } else if (x < xs[0] || std::isnan(x)) {
        below = true;
    } else if (x >= xs[n]) {
        above = true;
    } else {
        segment = 0;
        while (segment < n - 1 && !(x < xs[segment + 1])) ++segment;
    }
    if (below) {
        if (!extrapolate_) return ys[0];
        return Extrapolated((x - xs[0]) * inverseSpans_[0] * (ys[1] - ys[0]) + ys[0]);
    }
    if (above) {
        if (!extrapolate_) return ys[n];
        return Extrapolated((x - xs[n]) * inverseSpans_[n - 1] * (ys[n] - ys[n - 1]) + ys[n]);
    }
    const float t = (x - xs[segment]) * inverseSpans_[segment];
    return (1.0f - t) * ys[segment] + t * ys[segment + 1];
}
