#include "dsp/value_history.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "toolkit/foundation/exceptions.h"

CValueHistory::CValueHistory(long capacity)
    : values_(GCheckAlloc(new (std::nothrow) float[capacity > 0 ? capacity : 1]())),
      sorted_(GCheckAlloc(new (std::nothrow) float[capacity > 0 ? capacity : 1]())),
      capacity_(static_cast<int32_t>(capacity > 0 ? capacity : 0)),
      length_(capacity_) {}

void CValueHistory::Clear() {
    count_ = position_ = 0;
    fill_ = 0.0f;
    std::fill_n(values_.get(), capacity_, 0.0f);
    std::fill_n(sorted_.get(), capacity_, 0.0f);
}

float CValueHistory::Push(float value) {
    if (length_ <= 0) return fill_;
    values_[position_] = value;
    if (++position_ >= length_) position_ = 0;
    ++count_;
    const float share = std::min(1.0f, static_cast<float>(count_ - 1) / static_cast<float>(length_));
    fill_ = std::max(fill_, share);
    return fill_;
}

float CValueHistory::Mean() const {
    const long n = Active();
    if (n <= 0) return 0.0f;
    double sum = 0.0;
    for (long i = 0; i < n; ++i) sum += values_[i];
    return static_cast<float>(sum / n);
}

float CValueHistory::StdDev() const {
    const long n = Active();
    if (n <= 0) return 0.0f;
    const double mean = Mean();
    double sum = 0.0;
    for (long i = 0; i < n; ++i) sum += (values_[i] - mean) * (values_[i] - mean);
    return static_cast<float>(std::sqrt(sum / n));
}

float CValueHistory::Median() {
    const long n = Active();
    if (n <= 0) return 0.0f;
    for (long i = 0; i < n; ++i) {
        const float v = values_[i];
        long j = i;
        for (; j > 0 && sorted_[j - 1] > v; --j) sorted_[j] = sorted_[j - 1];
        sorted_[j] = v;
    }
    return n % 2 ? sorted_[n / 2] : 0.5f * (sorted_[n / 2 - 1] + sorted_[n / 2]);
}

float CValueHistory::Range() const {
    const long n = Active();
    if (n <= 0) return 0.0f;
    const auto [lo, hi] = std::minmax_element(values_.get(), values_.get() + n);
    return *hi - *lo;
}

float CValueHistory::LastDifference() const {
    if (count_ < 2 || length_ < 2) return 0.0f;
    const long last = (position_ - 1 + length_) % length_;
    const long before = (position_ - 2 + length_) % length_;
    return std::fabs(values_[last] - values_[before]);
}

void CValueHistory::Resize(long length) {
    length = std::clamp(length, 0L, static_cast<long>(capacity_));
    if (length > length_ && length_ > 0 && count_ > 0) {
        const float mean = Mean();
        for (long i = length_; i < length; ++i) values_[i] = mean;
    }
    length_ = static_cast<int32_t>(length);
    if (position_ >= length_) position_ = 0;
}
