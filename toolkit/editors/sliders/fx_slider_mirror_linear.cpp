#include "toolkit/editors/sliders/fx_slider_mirror_linear.h"

#include "toolkit/editors/sliders/fx_thumb_hit.h"
#include "toolkit/views/controls/lerp.h"
#include "toolkit/views/special/recolour_images.h"

namespace {

using Point = GGeoPoint<float>;

constexpr long kLastSchemeImage = 4;

}  // namespace

GFXSliderMirrorLinear::GFXSliderMirrorLinear(GView* parent, const TInfo& info, unsigned long id, const Point& p1,
                                             const Point& p2)
    : GSliderLinear(parent, info, static_cast<long>(id), 2) {
    const Point middle = GLerp(0.5f, p1, p2);
    AddGeometrie(middle, p1, {0, 0}, 0);
    AddGeometrie(middle, p2, {0, 0}, 1);
}

GRP<GFXSliderMirrorLinear> GFXSliderMirrorLinear::Create(GView* parent, const TInfo& info, unsigned long id,
                                                         const Point& p1, const Point& p2) {
    return GRP<GFXSliderMirrorLinear>(new GFXSliderMirrorLinear(parent, info, id, p1, p2));
}

GFXSliderMirrorLinear::~GFXSliderMirrorLinear() = default;

bool GFXSliderMirrorLinear::SetLineInfo(const GILine& line, long state) {
    lines_.Set(line, state);
    return true;
}

void GFXSliderMirrorLinear::SetValueTextAndUnit(const std::string& text, const std::string& unit, long) {
    GSliderLinear::SetValueTextAndUnit(text, unit, 0);
    GSliderLinear::SetValueTextAndUnit(text, unit, 1);
}

// Thumb 0 is drawn over thumb 1, yet thumb 1 is tried first; a slider
// without its thumb 1 image cannot be grabbed at all.
GControl::GHotSpot GFXSliderMirrorLinear::HitTestHotSpot(const Point& point) {
    for (long id : {1L, 0L}) {
        if (!GetImage(id)) return {0, -1};
        const Point value = GetValuePos(id);
        if (!GFXThumbHit(*this, id, point, value, GetThumbOffset(id))) continue;
        SetDragOffset({point.x - value.x, point.y - value.y});
        return {1, id};
    }
    return {0, -1};
}

// Both thumbs show one value: a change of either is a change of both.
void GFXSliderMirrorLinear::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    const long other = id == 0 ? 1 : 0;
    SetValue(GetValue(id), false, notify, force, other, kMouseEdit);
    GSliderLinear::UpdateValuePos(invalidate, notify, force, id);
}

void GFXSliderMirrorLinear::ApplyScale(float factor) {
    GSliderLinear::ApplyScale(factor);
    ScaleImages(factor);
}

void GFXSliderMirrorLinear::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GSliderLinear::ResetHotSpotIfMouseOutside(hotSpot, inside);
    RedrawNow();
}

void GFXSliderMirrorLinear::HandleStyleChanged(long style, long tag) {
    RecolourImages(*this, kThumb0Image, kLastSchemeImage, style, tag);
}
