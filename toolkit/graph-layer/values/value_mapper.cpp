#include "toolkit/graph-layer/values/value_mapper.h"

#include <cmath>

#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/values/point_user.h"
#include "toolkit/graph-layer/values/vs_point.h"
#include "toolkit/graph-layer/core/store_changed.h"

namespace {

// The smaller operand; a NaN first operand gives the second.
double MinKeepingSecond(double a, double b) { return a < b ? a : b; }

// A zero divisor answers 0 instead of a value no integer holds.
float SafeRatio(double numerator, double denominator) {
    return denominator == 0.0 ? 0.0f : float(numerator / denominator);
}

using graph_layer::Store;

}  // namespace

bool GAGValueMapper::ViewNorm(const GAGValue& value, float& n) {
    GAGLayerView* view = value.GetControl();
    if (!view) return false;
    n = view->GetNormValue(value.GetId());
    return true;
}

// ---- Linear ----

float GAGVmLinear::ValueToNorm(double c, const GAGValue& v) {
    if (!v.GetControl()) return 0.0f;
    const float lo = float(v.GetMin()), hi = float(v.GetMax());
    if (hi == lo) return 0.0f;
    return (float(c) - lo) / (hi - lo);
}

double GAGVmLinear::NormToValue(const GAGValue& v) {
    float n = 0.0f;
    if (!ViewNorm(v, n)) return 0.0;
    const float lo = float(v.GetMin()), hi = float(v.GetMax());
    return double(lo + (hi - lo) * n);
}

float GAGVmLinearLocked::ValueToNorm(double, const GAGValue& v) {
    float n = 0.0f;
    return ViewNorm(v, n) ? n : 0.0f;
}

bool GAGVmLinearUpTo::SetUpper(GAGVsPoint* upper) { return upper && Store(upper_, upper); }

float GAGVmLinearUpTo::ValueToNorm(double c, const GAGValue& v) {
    if (!v.GetControl() || !upper_) return 0.0f;
    const float lo = float(v.GetMin()), u = float(upper_->GetValueXY().x);
    if (u == lo) return 0.0f;
    return (float(c) - lo) / (u - lo);
}

double GAGVmLinearUpTo::NormToValue(const GAGValue& v) {
    float n = 0.0f;
    if (!upper_ || !ViewNorm(v, n)) return 0.0;
    const float lo = float(v.GetMin()), u = float(upper_->GetValueXY().x);
    return double(lo + (u - lo) * n);
}

// ---- Relative ----

bool GAGVmRelativ::SetAnchor(GAGVsPoint* anchor) { return Store(anchor_, anchor); }

float GAGVmRelativ::ValueToNorm(double c, const GAGValue& v) {
    if (!anchor_) return 0.0f;
    const double span = v.GetMax() - v.GetMin();
    const double d = c - anchor_->GetValueXY().x;
    return SafeRatio(MinKeepingSecond(span, d), span);
}

double GAGVmRelativ::NormToValue(const GAGValue& v) {
    float n = 0.0f;
    if (!anchor_ || !ViewNorm(v, n)) return 0.0;
    return anchor_->GetValueXY().x + double(float(n * (v.GetMax() - v.GetMin())));
}

bool GAGVmBetween::SetUpper(GAGVsPoint* upper) { return Store(upper_, upper); }

float GAGVmBetween::ValueToNorm(double c, const GAGValue&) {
    GAGVsPoint* anchor = GetAnchor();
    if (!anchor || !upper_) return 0.0f;
    const double r = upper_->GetValueXY().x - anchor->GetValueXY().x;
    const double d = c - anchor->GetValueXY().x;
    return SafeRatio(MinKeepingSecond(r, d), r);
}

double GAGVmBetween::NormToValue(const GAGValue& v) {
    GAGVsPoint* anchor = GetAnchor();
    float n = 0.0f;
    if (!anchor || !upper_ || !ViewNorm(v, n)) return 0.0;
    const double r = upper_->GetValueXY().x - anchor->GetValueXY().x;
    return anchor->GetValueXY().x + double(float(n * r));
}

// ---- Curves ----

bool GAGVmCurve::SetCurve(GAGPointUser* curve) { return Store(curve_, curve); }

bool GAGVmCurve::SetLength(double length) { return Store(length_, length); }

bool GAGVmCurveRelativX::PreviousX(const GAGValue& v, double& x) const {
    GAGValueShape* owner = v.GetOwner();
    if (!curve_ || !owner) return false;
    GAGValueShape* previous = curve_->GetPreviousPoint(owner);
    if (!previous) return false;
    const bool isPoint = previous != owner && previous->IsKind(GAGShape::kValuePointKind);
    auto* point = isPoint ? static_cast<GAGVsPoint*>(previous) : nullptr;
    x = point ? point->GetValueXY().x : 0.0;
    return true;
}

float GAGVmCurveRelativX::ValueToNorm(double c, const GAGValue& v) {
    double b = 0.0;
    if (!PreviousX(v, b)) return 0.0f;
    double d = c - b;
    if (d > length_) d = length_;
    return SafeRatio(d, length_);
}

double GAGVmCurveRelativX::NormToValue(const GAGValue& v) {
    float n = 0.0f;
    if (!curve_ || !v.GetOwner() || !ViewNorm(v, n)) return 0.0;
    // The curve's first point has no point before it: it stays at 0.
    double b = 0.0;
    if (!PreviousX(v, b)) return 0.0;
    return b + double(float(n * length_));
}

float GAGVmCurveIndex::ValueToNorm(double, const GAGValue& v) {
    if (!curve_ || !v.GetOwner()) return 0.0f;
    const long k = std::max(0L, curve_->IndexOfPoint(v.GetOwner()));
    const long m = curve_->GetPointCount();
    if (m <= 1) return 0.0f;
    return float(k) / float(m - 1);
}

double GAGVmCurveIndex::NormToValue(const GAGValue& v) {
    float n = 0.0f;
    if (!curve_ || !v.GetOwner() || !ViewNorm(v, n)) return 0.0;
    const long k = curve_->IndexOfPoint(v.GetOwner());
    const long m = curve_->GetPointCount();
    if (k < 0 || m == 0) return 0.0;
    return float(m - 1) * n == float(k) ? 1.0 : 0.0;
}
