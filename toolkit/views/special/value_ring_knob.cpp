#include "toolkit/views/special/value_ring_knob.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "toolkit/views/controls/lerp.h"

namespace {

using Point = GGeoPoint<float>;

// Pixels of drag that cover the larger distance to an end of the range.
constexpr float kAreaDragPixels = 64;
constexpr float kFineScale = 0.5f;

bool Inside(const GGeoRect<float>& r, const Point& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

}  // namespace

GQdrRingKnob::GQdrRingKnob(GView* parent, const TInfo& info, long senderId)
    : GSliderRadial(parent, info, senderId, 2) {}

GQdrRingKnob::~GQdrRingKnob() { held_.Reset(); }

bool GQdrRingKnob::SetValueArea(const GGeoRect<float>& area) {
    if (area == valueArea_) return false;
    valueArea_ = area;
    return true;
}

GGeoPoint<float> GQdrRingKnob::AreaCentre() const {
    return {(valueArea_.left + valueArea_.right) / 2, (valueArea_.top + valueArea_.bottom) / 2};
}

long GQdrRingKnob::Column(const GRP<GImage>& image, float position) {
    if (!image) return 0;
    const long columns = image->GetTileColumns();
    return std::clamp(static_cast<long>(static_cast<float>(columns) * position), 0L, std::max(columns - 1, 0L));
}

// ---- Presses ----

// The value area first, then the face, the inside and the ring of the knob.
GControl::GHotSpot GQdrRingKnob::HitTestHotSpot(const Point& p) {
    if (Inside(valueArea_, p)) {
        const Point centre = AreaCentre();
        SetDragOffset({p.x - centre.x, p.y - centre.y});
        return {kValueAreaPart, 0};
    }
    const Point thumb = GetThumbPos(0), thumbOffset = GetThumbOffset(0);
    const Point faceAt = GImageArrayMixin::GetImageOffset(kFaceImage);
    const Point inFace{p.x - (thumb.x - thumbOffset.x - faceAt.x), p.y - (thumb.y - thumbOffset.y - faceAt.y)};
    if (HitTest(inFace, kFaceImage, Column(GetImage(kFaceImage), GetValueAngleWithOffset(0) / 360.0f), 0)) {
        SetDragOffset({p.x - thumb.x, p.y - thumb.y});
        return {kThumbPart, 0};
    }
    const Point centre = GetCenter(0);
    const float distance = std::hypot(p.x - centre.x, p.y - centre.y);
    if (distance <= GetInnerRadius(0)) {
        SetDragOffset({p.x - centre.x, p.y - centre.y});
        return {kVerticalPart, 0};
    }
    if (distance <= GetOuterRadius(0)) return {kRingPart, 0};
    return {0, -1};
}

void GQdrRingKnob::TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) {
    if (hotSpot.part != kValueAreaPart) {
        GSliderRadial::TrackMouse(hotSpot, inside, wasInside);
        return;
    }
    TrackValueArea();
}

void GQdrRingKnob::TrackValueArea() {
    if (GetValueRange(0) <= 0) return;
    const float e = (AreaCentre().y - (GetCurrentMousePoint().y - GetDragOffset().y)) / kAreaDragPixels;
    const float s = static_cast<float>(GetStartValue(0));
    const float min = static_cast<float>(GetMinValue(0)), max = static_cast<float>(GetMaxValue(0));
    const float v = std::fabs(max - s) < std::fabs(min - s) ? s - (min - s) * e : s + (max - s) * e;
    if (SetValue(GFloorToLong(v + 0.5f), false, true, false, 0, kMouseEdit)) RedrawNow();
}

void GQdrRingKnob::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    if (hotSpot.part == kValueAreaPart) SetMouseTracking(false);
    GSliderRadial::ResetHotSpotIfMouseOutside(hotSpot, inside);
}

void GQdrRingKnob::UpdateValuePos(bool invalidate, bool notify, bool force, long id) {
    // Value 1 only chooses the background: it has no place on the ring.
    if (id == 1) return;
    GSliderRadial::UpdateValuePos(invalidate, notify, force, id);
}

float GQdrRingKnob::GetMouseScale(long id, long mode) {
    return mode == -1 ? GControl::GetMouseScale(id, mode) : kFineScale;
}

void GQdrRingKnob::HandleStyleChanged(long style, long tag) {
    const std::string variant = std::to_string(tag);
    for (long id = 0; id <= 3; ++id) RecolorImage(id, style, variant.c_str());
}
