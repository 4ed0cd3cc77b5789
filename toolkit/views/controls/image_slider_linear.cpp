#include "toolkit/views/controls/image_slider_linear.h"

#include <string>

#include "toolkit/views/controls/control_look.h"

namespace {

using Point = GGeoPoint<float>;

const Point kToolTipAt{15, -15};

Point ToFloat(const GGeoPoint<long>& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

bool Inside(const GGeoRect<float>& r, const Point& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

}  // namespace

GImageSliderLinear::GImageSliderLinear(GView* parent, const TInfo& info, long senderId, const Point& trackStart,
                                       const Point& trackEnd)
    : GSliderLinear(parent, info, senderId, 1) {
    AddGeometrie(trackStart, trackEnd, {0, 0}, 0);
    SetLineWidth(0, 0, 0);
}

GImageSliderLinear::GImageSliderLinear(GView* parent, const TInfo& info, long senderId,
                                       const GGeoPoint<long>& trackStart, const GGeoPoint<long>& trackEnd)
    : GImageSliderLinear(parent, info, senderId, ToFloat(trackStart), ToFloat(trackEnd)) {}

GImageSliderLinear::~GImageSliderLinear() = default;

long GImageSliderLinear::GetLook() const {
    if (!IsEnabled()) return kDisabledLook;
    return GetHoverHotSpot().part != 0 ? kHoveredLook : kNormalLook;
}

// The whole slider is the thumb's handle: the drag starts from where the
// thumb is, not from the pointer.
GControl::GHotSpot GImageSliderLinear::HitTestHotSpot(const Point& point) {
    if (!Inside(GetBounds(), point)) return {0, 0};
    MoveToolTip(kToolTipAt);
    const Point value = GetValuePos(0);
    SetDragOffset({point.x - value.x, point.y - value.y});
    return {1, 0};
}

bool GImageSliderLinear::HandleMouseMoved(const Point& point, long kind) {
    if (IsTracking()) return false;
    if (kind == kMouseInside) {
        Point local = point;
        RootToLocal(local);
        if (SetHoverHotSpot(HitTestHotSpot(local))) Invalidate();
        return true;
    }
    const bool handled = GSliderLinear::HandleMouseMoved(point, kind);
    if (handled) Invalidate();
    return handled;
}

void GImageSliderLinear::HandleStyleChanged(long style, long tag) {
    const std::string variant = std::to_string(tag);
    RecolorImage(kThumbImage, style, variant.c_str());
    RecolorImage(kFillImage, style, variant.c_str());
}

void GImageSliderLinear::ApplyScale(float factor) {
    GSliderLinear::ApplyScale(factor);
    ScaleImages(factor);
}

void GImageSliderLinear::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GSliderLinear::ResetHotSpotIfMouseOutside(hotSpot, inside);
    RedrawNow();
}
