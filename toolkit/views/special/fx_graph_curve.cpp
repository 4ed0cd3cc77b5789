#include "toolkit/views/special/fx_graph_curve.h"

#include <new>

namespace {

bool IsSlot(long slot) { return slot >= 0 && slot < GFXGraphCurve::kSlotCount; }
bool IsMarker(long index) { return index == 0 || index == 1; }
bool IsParamEntry(long index) { return index >= 1 && index <= 7; }

}  // namespace

GFXGraphCurve::GFXGraphCurve(GView* parent, const TInfo& info, long senderId)
    : GControl(parent, info, senderId, 0, 0, 0, 1), graphRect_(GetBounds()) {}

void GFXGraphCurve::SetGraphRect(const Rect& r) { graphRect_ = GetBounds() & r; }

void GFXGraphCurve::SetCurve(const long* values, long count, long slot) {
    if (!IsSlot(slot) || count < 0 || (count > 0 && values == nullptr)) return;
    Curve& curve = curves_[slot];
    if (count != curve.count) {
        curve.values.reset();
        curve.count = 0;
        if (count == 0) return;
        curve.values.reset(new (std::nothrow) int32_t[static_cast<size_t>(count)]);
        if (!curve.values) return;  // the slot stays empty
        curve.count = count;
    }
    for (long i = 0; i < count; ++i) curve.values[i] = static_cast<int32_t>(values[i]);
}

long GFXGraphCurve::GetCurveCount(long slot) const { return IsSlot(slot) ? curves_[slot].count : 0; }

const int32_t* GFXGraphCurve::GetCurve(long slot) const { return IsSlot(slot) ? curves_[slot].values.get() : nullptr; }

void GFXGraphSubBass::SetMarkerA(float fraction, long index) {
    if (IsMarker(index)) markersA_[index] = (GetGraphRect().right - GetGraphRect().left) * fraction;
}

void GFXGraphSubBass::SetMarkerB(float fraction, long index) {
    if (IsMarker(index)) markersB_[index] = (GetGraphRect().right - GetGraphRect().left) * fraction;
}

void GFXGraphSpectralGate::SetParamSlot(long index, long paramIndex) {
    if (IsParamEntry(index)) paramSlots_[index] = static_cast<int32_t>(paramIndex);
}

long GFXGraphSpectralGate::GetParamSlot(long index) const { return IsParamEntry(index) ? paramSlots_[index] : -1; }
