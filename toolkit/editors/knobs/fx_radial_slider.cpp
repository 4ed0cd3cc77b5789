#include "toolkit/editors/knobs/fx_radial_slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "toolkit/editors/knobs/thumb_tile.h"

namespace {

using Point = GGeoPoint<float>;

constexpr float kDegreesPerTurn = 360.0f;
// The thumbs and arcs of both rings follow the colour scheme.
constexpr long kLastSchemeImage = 7;

}  // namespace

GFXRadialSlider::GFXRadialSlider(GView* parent, const TInfo& info, unsigned long id, const Point& centre,
                                 float radius0, float radius1, float startAngle0, float endAngle0, float startAngle1,
                                 float endAngle1, long direction0, long direction1)
    : GSliderRadial(parent, info, static_cast<long>(id), kRingCount) {
    AddGeometrie(centre, radius0, startAngle0, startAngle0, endAngle0, direction0, 0);
    AddGeometrie(centre, radius1, startAngle1, startAngle1, endAngle1, direction1, 1);
}

GFXRadialSlider::~GFXRadialSlider() = default;

GRP<GFXRadialSlider> GFXRadialSlider::Create(GView* parent, const TInfo& info, unsigned long id, const Point& centre,
                                             float radius0, float radius1, float startAngle0, float endAngle0,
                                             float startAngle1, float endAngle1, long direction0, long direction1) {
    return GRP<GFXRadialSlider>(new GFXRadialSlider(parent, info, id, centre, radius0, radius1, startAngle0,
                                                    endAngle0, startAngle1, endAngle1, direction0, direction1));
}

// Ring i's thumb is image i, tested in the tile of its value angle.
bool GFXRadialSlider::HitThumb(const Point& point, long ring) {
    const GRP<GImage> thumb = GetImage(ring);
    if (!thumb) return false;
    const Point at = GetThumbPos(ring), offset = GetThumbOffset(ring);
    const Point inThumb{point.x - (at.x - offset.x), point.y - (at.y - offset.y)};
    const long column = GFXThumbColumn(thumb.Get(), GetValueAngleWithOffset(ring) / kDegreesPerTurn);
    if (!HitTest(inThumb, ring, column, 0)) return false;
    SetDragOffset({point.x - at.x, point.y - at.y});
    return true;
}

// The inner ring comes first, so that its whole disc belongs to value 1
// although it also lies within ring 0's radii.
GControl::GHotSpot GFXRadialSlider::HitTestHotSpot(const Point& point) {
    for (long ring = 0; ring < kRingCount; ++ring)
        if (HitThumb(point, ring)) return {kThumbPart, ring};
    const Point centre = GetCenter(0);
    const float distance = std::hypot(point.x - centre.x, point.y - centre.y);
    for (long ring = kRingCount - 1; ring >= 0; --ring) {
        if (distance <= GetInnerRadius(ring)) {
            SetDragOffset({point.x - centre.x, point.y - centre.y});
            return {kVerticalPart, ring};
        }
        if (distance <= GetOuterRadius(ring)) return {kRingPart, ring};
    }
    return {0, -1};
}

void GFXRadialSlider::HandleStyleChanged(long style, long tag) {
    const std::string variant = std::to_string(tag);
    for (long id = 0; id <= kLastSchemeImage; ++id) RecolorImage(id, style, variant.c_str());
}

void GFXRadialSlider::ApplyScale(float factor) { ScaleImages(factor); }

void GFXRadialSlider::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GSliderRadial::ResetHotSpotIfMouseOutside(hotSpot, inside);
    RedrawNow();
}
