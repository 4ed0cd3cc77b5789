#include "toolkit/editors/sliders/fx_slider_linear_text.h"

#include "toolkit/editors/sliders/fx_thumb_hit.h"
#include "toolkit/views/special/recolour_images.h"

namespace {

using Point = GGeoPoint<float>;

bool Inside(const GGeoRect<float>& r, const Point& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

}  // namespace

GFXSliderLinearText::GFXSliderLinearText(GView* parent, const TInfo& info, unsigned long id, const Point& start,
                                         const Point& end, const Point& textOffset)
    : GSliderLinear(parent, info, static_cast<long>(id), 1), textOffset_(textOffset) {
    AddGeometrie(start, end, {0, 0}, 0);
    // The idle text style becomes an entry of its own, so that changing it
    // later never reaches the toolkit's default style.
    SetTextInfo(GetTextInfo(0, 0), 0, 0);
}

GRP<GFXSliderLinearText> GFXSliderLinearText::Create(GView* parent, const TInfo& info, unsigned long id,
                                                     const Point& start, const Point& end, const Point& textOffset) {
    return GRP<GFXSliderLinearText>(new GFXSliderLinearText(parent, info, id, start, end, textOffset));
}

GFXSliderLinearText::~GFXSliderLinearText() = default;

// The whole slider is the value's handle, the thumb as well as the track
// around it; a slider without a thumb image cannot be grabbed.
GControl::GHotSpot GFXSliderLinearText::HitTestHotSpot(const Point& point) {
    if (!GetImage(kThumbImage)) return {0, -1};
    const Point value = GetValuePos(0);
    if (!GFXThumbHit(*this, kThumbImage, point, value, GetThumbOffset(0)) && !Inside(GetBounds(), point))
        return {0, -1};
    SetDragOffset({point.x - value.x, point.y - value.y});
    return {1, 0};
}

// Only a change of the part under the mouse changes the text's look.
bool GFXSliderLinearText::HandleMouseMoved(const Point& point, long kind) {
    if (IsTracking()) return false;
    const GHotSpot before = GetHoverHotSpot();
    if (kind == kMouseInside) {
        Point local = point;
        RootToLocal(local);
        SetHoverHotSpot(HitTestHotSpot(local));
    }
    const bool handled = GSliderLinear::HandleMouseMoved(point, kind);
    if (handled && !(GetHoverHotSpot() == before)) Invalidate();
    return handled;
}

void GFXSliderLinearText::ApplyScale(float factor) {
    GSliderLinear::ApplyScale(factor);
    ScaleImages(factor);
}

void GFXSliderLinearText::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GSliderLinear::ResetHotSpotIfMouseOutside(hotSpot, inside);
    RedrawNow();
}

void GFXSliderLinearText::HandleStyleChanged(long style, long tag) {
    const std::string tagText = std::to_string(tag);
    for (long id : {kThumbImage, kBarImage})
        if (HasImage(id)) RecolorImage(id, style, tagText.c_str());
}
