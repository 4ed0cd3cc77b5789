#include "toolkit/graph-layer/synth-editor/kessa_mappers.h"

namespace {

// The curve point under a key as a value point, null when none.
GAGVsPoint* CurvePoint(GAGPointUser* curve, long key) {
    if (key < 0) return nullptr;
    return dynamic_cast<GAGVsPoint*>(curve->GetPoint(uint32_t(key)));
}

}  // namespace

// ---- Point index ----

double GAGVmKessaPointIndex::NormToValue(const GAGValue& value) {
    GAGLayerView* view = value.GetControl();
    if (!curve_ || !view) return 0.0;
    const long key = std::min(firstKey_ + view->GetValue(value.GetId()), lastKey_);
    GAGVsPoint* point = CurvePoint(curve_, key);
    return point ? point->GetValueX().GetMappedValue() : 0.0;
}

float GAGVmKessaPointIndex::ValueToNorm(double x, const GAGValue& value) {
    GAGLayerView* view = value.GetControl();
    if (!curve_ || !view) return 0.0f;
    long chosen = lastKey_;
    for (long k = firstKey_; k < lastKey_; ++k) {
        GAGVsPoint* lower = CurvePoint(curve_, k);
        GAGVsPoint* upper = CurvePoint(curve_, k + 1);
        if (!lower || !upper) return 0.0f;
        const double a = lower->GetValueXY().x, b = upper->GetValueXY().x;
        if (b < x) continue;
        // A tie goes to the lower point.
        chosen = x > (a + b) * 0.5 ? k + 1 : k;
        break;
    }
    const float index = float(chosen - firstKey_);
    const float lo = float(view->GetMinValue(value.GetId())), hi = float(view->GetMaxValue(value.GetId()));
    if (hi == lo) return 0.0f;
    return (index - lo) / (hi - lo);
}

// ---- Point select ----

float GAGVmKessaPointSelect::ValueToNorm(double, const GAGValue& value) {
    const long n = lastKey_ - firstKey_;
    GAGValueShape* owner = value.GetOwner();
    // A range of one key selects that key alone: no share to work out.
    if (n <= 0 || !curve_ || !owner) return 0.0f;
    const long key = curve_->IndexOfPoint(owner);
    if (key < 0) return 0.0f;
    return float(key - firstKey_) / float(n);
}

double GAGVmKessaPointSelect::NormToValue(const GAGValue& value) {
    const long n = lastKey_ - firstKey_;
    GAGValueShape* owner = value.GetOwner();
    GAGLayerView* view = value.GetControl();
    if (n < 0 || !curve_ || !owner || !view) return 0.0;
    const long key = curve_->IndexOfPoint(owner);
    if (key < firstKey_) return 0.0;
    return view->GetNormValue(value.GetId()) * float(n) == float(key - firstKey_) ? 1.0 : 0.0;
}
