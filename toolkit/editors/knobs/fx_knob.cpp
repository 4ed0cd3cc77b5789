#include "toolkit/editors/knobs/fx_knob.h"

#include <cmath>
#include <string>

#include "toolkit/editors/knobs/thumb_tile.h"

namespace {

using Point = GGeoPoint<float>;

constexpr float kDegreesPerTurn = 360.0f;
// The images that follow the colour scheme: the thumbs and arcs.
constexpr long kLastSchemeImage = 3;

}  // namespace

GFXKnob::GFXKnob(GView* parent, const TInfo& info, unsigned long id, const Point& centre, float radius,
                 float startAngle, float endAngle, long direction)
    : GSliderRadial(parent, info, static_cast<long>(id), 1) {
    AddGeometrie(centre, radius, startAngle, startAngle, endAngle, direction, 0);
    // The toolkit's default line has a width; a knob has no pointer line
    // until one is asked for.
    SetLineWidth(0, 0, 0);
}

GFXKnob::~GFXKnob() = default;

GRP<GFXKnob> GFXKnob::Create(GView* parent, const TInfo& info, unsigned long id, const Point& centre, float radius,
                             float startAngle, float endAngle, long direction) {
    return GRP<GFXKnob>(new GFXKnob(parent, info, id, centre, radius, startAngle, endAngle, direction));
}

float GFXKnob::AngleTile() const { return GetValueAngleWithOffset(0) / kDegreesPerTurn; }

bool GFXKnob::HitThumb(const Point& point, float tile) {
    const GRP<GImage> thumb = GetImage(kThumbImage);
    if (!thumb) return false;
    const Point at = GetThumbPos(0), offset = GetThumbOffset(0);
    const Point inThumb{point.x - (at.x - offset.x), point.y - (at.y - offset.y)};
    if (!HitTest(inThumb, kThumbImage, GFXThumbColumn(thumb.Get(), tile), 0)) return false;
    SetDragOffset({point.x - at.x, point.y - at.y});
    return true;
}

GControl::GHotSpot GFXKnob::HitTestHotSpot(const Point& point) {
    if (HitThumb(point, AngleTile())) return {kThumbPart, 0};
    return HitTestAroundCentre(point);
}

void GFXKnob::HandleStyleChanged(long style, long tag) {
    const std::string variant = std::to_string(tag);
    for (long id = 0; id <= kLastSchemeImage; ++id) RecolorImage(id, style, variant.c_str());
}

void GFXKnob::ApplyScale(float factor) { ScaleImages(factor); }

void GFXKnob::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GSliderRadial::ResetHotSpotIfMouseOutside(hotSpot, inside);
    RedrawNow();
}
