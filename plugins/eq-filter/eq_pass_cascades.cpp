#include "plugins/eq-filter/eq_pass_cascades.h"

#include <algorithm>
#include <cmath>

using namespace eqband;

namespace {
// How far each section's corner sits from the cascade's frequency, by order
// 1..12; the high-pass needs a little more at order 12.
constexpr double kLowPassFactor[] = {1.0, 1.55, 1.95, 2.3, 2.55, 2.83, 3.05, 3.26, 3.47, 3.65, 3.82, 4.0};
constexpr double kHighPassFactor[] = {1.0, 1.55, 1.95, 2.3, 2.55, 2.83, 3.05, 3.26, 3.47, 3.65, 3.82, 4.1};
}  // namespace

CEQPassCascade::CEQPassCascade(Kind kind, float sampleRate, long inputChannels, long outputChannels)
    : CGlidingSectionFilter(kind, sampleRate, std::max(inputChannels, outputChannels), 0),
      kind_(kind),
      fs_(sampleRate),
      tail_(static_cast<int32_t>(sampleRate * 0.1f)) {}

double CEQPassCascade::SectionCorner(double f, int order) const {
    const double half = fs_ / 2.0;
    double fc;
    if (kind_ == kLowPass) {
        const double F = kLowPassFactor[order - 1];
        // The factor falls from F at 1 kHz to 1 at half the sample rate.
        const double d = (f - half) / (1000.0 - half);
        fc = f < 1000.0 ? F * f : f * (1.0 + (F - 1.0) * d * d);
    } else {
        const double F = kHighPassFactor[order - 1];
        fc = f / (1.0 + (F - 1.0) * (half - f) / half);
    }
    return std::min(fc, kHighestCornerRatio * fs_);
}

int16_t CEQPassCascade::SetParameters(float frequency, float order, float glideMs) {
    if (designed_ && frequency == lastFrequency_ && order == lastOrder_ && glideMs == lastGlide_) return kInRange;
    lastFrequency_ = frequency;
    lastOrder_ = order;
    lastGlide_ = glideMs;
    int16_t status = kInRange;
    const double f = Clamp(static_cast<double>(frequency), 20.0, HighestFrequency(fs_), kFrequencyClamped, status);
    const double truncated = std::isfinite(order) ? std::trunc(static_cast<double>(order)) : 0.0;
    const int n = static_cast<int>(Clamp(truncated, 1.0, double(kMaxOrder), kOrderClamped, status));
    SetOrder(n);
    float c = 0.0f, b = 0.0f;
    Design(kind_, SectionCorner(f, n), fs_, &c, &b);
    m_ = c;
    p_ = b;
    if (GetBlockPosition() == 0 || glideMs == 0.0f) {
        SetLive(c, b);
    } else {
        const double r = Clamp(static_cast<double>(glideMs), 10.0, 50000.0, kOtherClamped, status) / 1000.0;
        const double k = 1.0 / (1.0 / std::tan(1.0 / (2.0 * r * fs_)) + 1.0);
        SetTargets(c, b, static_cast<long>(r * 4.6 * fs_), static_cast<float>(k));
    }
    tail_ = static_cast<int32_t>(fs_ * 0.1);
    designed_ = true;
    cache_.Invalidate();
    return status;
}

long CEQPassCascade::Reset() {
    CGlidingSectionFilter::Reset();
    return 0;
}

long CEQPassCascade::ProcessList(TBufferList& list) {
    const long frames = CGlidingSectionFilter::ProcessList(list);
    // A glide that ends exactly with a block stops short of its targets by
    // the last smoothing step; the band must end on its design.
    if (designed_ && GlideLength() == 0 && (LiveC() != m_ || LiveB() != p_)) SetLive(m_, p_);
    return frames;
}

long CEQPassCascade::ApplyMagnitude(const float* src, float* dst, const float* table, long points) {
    const double m = m_, p = p_;
    const int order = GetOrder();
    // Each section is m (z +- 1) / (z + p): plus for the low-pass.
    const double sign = kind_ == kLowPass ? 1.0 : -1.0;
    return cache_.Apply(src, dst, table, points, designed_, [&](double sw, double cw, double, double) {
        const double num = m * std::hypot(cw + sign, sw);
        const double den = std::hypot(cw + p, sw);
        return den > 0.0 ? std::pow(num / den, order) : 1.0;
    });
}
