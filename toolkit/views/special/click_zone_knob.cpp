#include "toolkit/views/special/click_zone_knob.h"

#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

GClickZoneKnob::GClickZoneKnob(GView* parent, const TInfo& info, long senderId, const GGeoPoint<float>& centre,
                               float radius, float startAngle, float endAngle, long direction)
    : GSliderRadial(parent, info, senderId, 1) {
    for (long index : {0L, 1L}) AddGeometrie(centre, radius, startAngle, startAngle, endAngle, direction, index);
}

GRP<GClickZoneKnob> GClickZoneKnob::Create(GView* parent, const TInfo& info, long senderId,
                                           const GGeoPoint<float>& centre, float radius, float startAngle,
                                           float endAngle, long direction) {
    return GRP<GClickZoneKnob>(
        new GClickZoneKnob(parent, info, senderId, centre, radius, startAngle, endAngle, direction));
}

void GClickZoneKnob::SetHitRadii(float inner, float outer) {
    for (long index : {0L, 1L}) {
        SetInnerRadius(inner, index);
        SetOuterRadius(outer, index);
    }
}

GControl::GHotSpot GClickZoneKnob::HitTestHotSpot(const Point& point) {
    const GGeoPoint<float> centre = GetCenter(0);
    const float distance = std::hypot(point.x - centre.x, point.y - centre.y);
    if (distance <= GetInnerRadius(0)) return {kVerticalPart, 0};
    if (distance <= GetOuterRadius(0)) return {kRingPart, 0};
    long zone = 0;
    if (GClickZoneMixin::HitTest(point, zone)) return {zone, 0};
    return {0, -1};
}

void GClickZoneKnob::Draw(GPort* port) {
    if (port == nullptr) return;
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    DrawImageFrameNorm(canvas, {0, 0}, kKnobImage, GetNormValue(0), 0);
    canvas->SetPosition(0, 0);
    canvas->DrawInPort(port);
}
