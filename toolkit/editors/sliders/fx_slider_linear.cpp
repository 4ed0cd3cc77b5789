#include "toolkit/editors/sliders/fx_slider_linear.h"

#include "toolkit/editors/sliders/fx_thumb_hit.h"
#include "toolkit/views/special/recolour_images.h"

namespace {

using Point = GGeoPoint<float>;

const Point kToolTipAt{15, -15};
constexpr long kLastSchemeImage = 4;

bool Inside(const GGeoRect<float>& r, const Point& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

}  // namespace

GFXSliderLinear::GFXSliderLinear(GView* parent, const TInfo& info, unsigned long id, const Point& start,
                                 const Point& end)
    : GSliderLinear(parent, info, static_cast<long>(id), 1) {
    AddGeometrie(start, end, {0, 0}, 0);
    SetLineWidth(0, kBarLine, 0);
    SetLineWidth(0, kRestLine, 0);
    trackRect_ = GetBounds();
}

GRP<GFXSliderLinear> GFXSliderLinear::Create(GView* parent, const TInfo& info, unsigned long id, const Point& start,
                                             const Point& end) {
    return GRP<GFXSliderLinear>(new GFXSliderLinear(parent, info, id, start, end));
}

GFXSliderLinear::~GFXSliderLinear() = default;

bool GFXSliderLinear::SetTrackRect(const GGeoRect<float>& rect) {
    if (rect == trackRect_) return false;
    trackRect_ = rect;
    return true;
}

// The thumb is grabbed by its opaque pixels only; the rest of the slider
// grabs the value where it is, so a press beside the thumb never moves it.
GControl::GHotSpot GFXSliderLinear::HitTestHotSpot(const Point& point) {
    MoveToolTip(kToolTipAt);
    const Point value = GetValuePos(0);
    const Point grab{point.x - value.x, point.y - value.y};
    if (GFXThumbHit(*this, kThumbImage, point, value, GetThumbOffset(0))) {
        SetDragOffset(grab);
        return {kThumbPart, 0};
    }
    if (Inside(GetBounds(), point)) {
        SetDragOffset(grab);
        return {kElsewherePart, 0};
    }
    return {0, 0};
}

// Hovering changes the look of the drawn lines: the whole slider is
// redrawn whenever the mouse moves over it.
bool GFXSliderLinear::HandleMouseMoved(const Point& point, long kind) {
    if (IsTracking()) return false;
    if (kind == kMouseInside) {
        Point local = point;
        RootToLocal(local);
        SetHoverHotSpot(HitTestHotSpot(local));
    }
    const bool handled = GSliderLinear::HandleMouseMoved(point, kind);
    if (handled) Invalidate();
    return handled;
}

void GFXSliderLinear::ApplyScale(float factor) {
    GSliderLinear::ApplyScale(factor);
    ScaleImages(factor);
}

void GFXSliderLinear::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GSliderLinear::ResetHotSpotIfMouseOutside(hotSpot, inside);
    RedrawNow();
}

void GFXSliderLinear::HandleStyleChanged(long style, long tag) {
    RecolourImages(*this, kThumbImage, kLastSchemeImage, style, tag);
}
