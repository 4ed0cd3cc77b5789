#include "toolkit/editors/factory/vavora_controls.h"

#include <cmath>
#include <cstdlib>

void GVavoraTextControl::SetDragScale(float pixels) {
    if (pixels > 0.0f) dragScale_ = pixels;
}

long GVavoraTextControl::ComputeDragValue() {
    const long lo = GetMinValue(0), hi = GetMaxValue(0);
    if (hi - lo <= 0) return GetValue(0);
    const double start = GetStartValue(0);
    const double centre = GetBounds().Height() / 2.0;
    const double d = (centre - GetCurrentMousePoint().y) / dragScale_;
    if (std::abs(hi - start) >= std::abs(lo - start)) return static_cast<long>(std::floor(start + (hi - start) * d + 0.5));
    return static_cast<long>(std::floor(start - (lo - start) * d + 0.5));
}

void GVavoraImageButton::TrackMouseBegin(const GHotSpot& hotSpot) {
    if (GetAuxState() == 2) return;
    if (linked_) linked_->SetValue(linked_->GetMaxValue(0), true, true, true, 0, kMouseEdit);
    GImageButton::TrackMouseBegin(hotSpot);
}
