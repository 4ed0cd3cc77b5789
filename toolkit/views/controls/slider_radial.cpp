// The knob's records: registering, the aux point and the accessors.

#include "toolkit/views/controls/slider_radial.h"

#include <cmath>

#include "toolkit/foundation/numbers.h"
#include "toolkit/views/controls/knob_angles.h"

namespace {

constexpr float kInnerHitInset = 7.0f;
constexpr float kOuterHitReach = 5.0f;

}  // namespace

GSliderRadial::GSliderRadial(GView* parent, const TInfo& info, long senderId, long valueCount)
    : GControl(parent, info, senderId, 0, 0, 0, valueCount) {}

GSliderRadial::GSliderRadial(GView* parent, long id, const Rect& frame, long senderId, long valueCount)
    : GControl(parent, id, frame, senderId, 0, 0, 0, valueCount) {}

GSliderRadial::~GSliderRadial() = default;

GSliderRadial::GGeometrie* GSliderRadial::Find(long index) {
    if (index < 0 || index >= GetGeometrieCount()) return nullptr;
    return &geometries_[static_cast<size_t>(index)];
}

const GSliderRadial::GGeometrie* GSliderRadial::Find(long index) const {
    if (index < 0 || index >= GetGeometrieCount()) return nullptr;
    return &geometries_[static_cast<size_t>(index)];
}

bool GSliderRadial::AddGeometrie(const GGeoPoint<float>& centre, float radius, float startAngle, float restAngle,
                                 float endAngle, long direction, long index) {
    if (index < 0 || index > GetGeometrieCount()) return false;
    GGeometrie g;
    g.centre = centre;
    g.radius = radius;
    g.radius2 = radius;
    g.innerRadius = radius - kInnerHitInset;
    g.outerRadius = radius + kOuterHitReach;
    g.direction = direction;
    g.dragDirection = direction;
    g.startAngle = GWrapAngle(startAngle);
    g.restAngle = GWrapAngle(restAngle);
    g.endAngle = GWrapAngle(endAngle);
    g.originAngle = g.startAngle;
    g.span = GAngleDistance(g.startAngle, g.endAngle, direction == kCounterClockwise, true);
    g.fullCircle = g.span == 360.0f;
    g.auxAngle = g.startAngle;
    g.valueAngle = g.startAngle;
    g.thumbPos = GPointAtAngle(centre, radius, g.startAngle);
    geometries_.insert(geometries_.begin() + index, g);
    return true;
}

void GSliderRadial::SetAuxAngle(float angle, long value, long index) {
    GGeometrie* g = Find(index);
    if (!g) return;
    g->auxValue = value;
    g->auxAngle = GWrapAngle(angle);
    g->auxDistance = GAngleDistance(g->startAngle, g->auxAngle, g->direction == kCounterClockwise, false);
}

// ---- Accessors ----

void GSliderRadial::SetThumbPos(const GGeoPoint<float>& p, long index) {
    if (GGeometrie* g = Find(index)) g->thumbPos = p;
}
GGeoPoint<float> GSliderRadial::GetThumbPos(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->thumbPos : gZeroPointF;
}
void GSliderRadial::SetCenter(const GGeoPoint<float>& p, long index) {
    if (GGeometrie* g = Find(index)) g->centre = p;
}
GGeoPoint<float> GSliderRadial::GetCenter(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->centre : gZeroPointF;
}
void GSliderRadial::SetRadius(float radius, long index) {
    if (GGeometrie* g = Find(index)) g->radius = radius;
}
float GSliderRadial::GetRadius(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->radius : 0.0f;
}
void GSliderRadial::SetRadius2(float radius, long index) {
    if (GGeometrie* g = Find(index)) g->radius2 = radius;
}
float GSliderRadial::GetRadius2(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->radius2 : 0.0f;
}
void GSliderRadial::SetInnerRadius(float radius, long index) {
    if (GGeometrie* g = Find(index)) g->innerRadius = radius;
}
float GSliderRadial::GetInnerRadius(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->innerRadius : 0.0f;
}
void GSliderRadial::SetOuterRadius(float radius, long index) {
    if (GGeometrie* g = Find(index)) g->outerRadius = radius;
}
float GSliderRadial::GetOuterRadius(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->outerRadius : 0.0f;
}
void GSliderRadial::SetThumbOffset(const GGeoPoint<float>& p, long index) {
    if (GGeometrie* g = Find(index)) g->thumbOffset = p;
}
GGeoPoint<float> GSliderRadial::GetThumbOffset(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->thumbOffset : gZeroPointF;
}
long GSliderRadial::GetDirection(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->direction : 0;
}
void GSliderRadial::SetDragDirection(long direction, long index) {
    if (GGeometrie* g = Find(index)) g->dragDirection = direction;
}
long GSliderRadial::GetDragDirection(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->dragDirection : 0;
}
float GSliderRadial::GetStartAngle(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->startAngle : 0.0f;
}
float GSliderRadial::GetEndAngle(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->endAngle : 0.0f;
}
void GSliderRadial::SetValueFraction(float fraction, long index) {
    if (GGeometrie* g = Find(index)) g->valueFraction = fraction;
}
float GSliderRadial::GetValueFraction(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->valueFraction : 0.0f;
}
float GSliderRadial::GetValueAngle(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->valueAngle : 0.0f;
}
float GSliderRadial::GetValueAngleWithOffset(long index) const {
    const GGeometrie* g = Find(index);
    return g ? GWrapAngle(g->valueAngle + g->angleOffset) : 0.0f;
}
void GSliderRadial::SetAngleOffset(float offset, long index) {
    if (GGeometrie* g = Find(index)) g->angleOffset = offset;
}
void GSliderRadial::SetOriginAngle(float angle, long index) {
    if (GGeometrie* g = Find(index)) g->originAngle = angle;
}
float GSliderRadial::GetOriginAngle(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->originAngle : 0.0f;
}
float GSliderRadial::GetSpan(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->span : 0.0f;
}
bool GSliderRadial::IsFullCircle(long index) const {
    const GGeometrie* g = Find(index);
    return g && g->fullCircle;
}
float GSliderRadial::GetAuxAngle(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->auxAngle : 0.0f;
}
long GSliderRadial::GetAuxValue(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->auxValue : 0;
}
void GSliderRadial::SetImageOffset(const GGeoPoint<float>& p, long index) {
    if (GGeometrie* g = Find(index)) g->imageOffset = p;
}
GGeoPoint<float> GSliderRadial::GetImageOffset(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->imageOffset : gZeroPointF;
}
void GSliderRadial::SetImageOffset2(const GGeoPoint<float>& p, long index) {
    if (GGeometrie* g = Find(index)) g->imageOffset2 = p;
}
GGeoPoint<float> GSliderRadial::GetImageOffset2(long index) const {
    const GGeometrie* g = Find(index);
    return g ? g->imageOffset2 : gZeroPointF;
}

GControl::GHotSpot GSliderRadial::HitTestAroundCentre(const GGeoPoint<float>& point) {
    const GGeoPoint<float> centre = GetCenter(0);
    const float distance = std::hypot(point.x - centre.x, point.y - centre.y);
    if (distance <= GetInnerRadius(0)) {
        SetDragOffset({point.x - centre.x, point.y - centre.y});
        return {kVerticalPart, 0};
    }
    if (distance <= GetOuterRadius(0)) return {kRingPart, 0};
    return {0, 0};
}
