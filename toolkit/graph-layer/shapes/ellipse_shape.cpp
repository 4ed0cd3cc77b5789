#include "toolkit/graph-layer/shapes/ellipse_shape.h"

#include <cmath>
#include <limits>

#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/values/vs_point.h"
#include "toolkit/views/drawing/path.h"

GAGAsEllipse::GAGAsEllipse(GAGLayer* layer, long id, GAGValueShape* centre, GAGValueShape* point2,
                           unsigned long kind)
    : GAGAsFillable(layer, id, kind) {
    BindPoint(1, centre);
    BindPoint(2, point2);
}

GAGAsEllipse::GAGAsEllipse(GAGLayer* layer, long id, GAGValueShape* centre, GAGValueShape* point2,
                           GAGValueShape* point3, unsigned long kind)
    : GAGAsEllipse(layer, id, centre, point2, kind) {
    BindPoint(3, point3);
}

GAGAsEllipse* GAGAsEllipse::Create(GAGLayer* layer, long id, GAGValueShape* centre, GAGValueShape* point2,
                                   GAGValueShape* point3) {
    if (!layer || !centre || !point2 || !point3) return nullptr;
    auto* ellipse = new GAGAsEllipse(layer, id, centre, point2, point3);
    layer->AddShape(ellipse);
    return ellipse;
}

double GAGAsEllipse::GetDistance(NmPoint) { return double(std::numeric_limits<float>::max()); }

bool GAGAsEllipse::RadiusOf(uint32_t key, float& radius) const {
    const GAGLayer* layer = GetLayer();
    if (!layer || !GetPoint(1) || !GetVsPoint(key)) return false;
    radius = layer->DXYNmToPx(DistanceToPoint1(GetVsPoint(key)->GetValueXY()));
    return true;
}

bool GAGAsEllipse::CentrePx(GGeoPoint<float>& centre) const {
    const GAGVsPoint* point = GetVsPoint(1);
    if (!point || !GetLayer()) return false;
    centre = point->GetPointPx();
    return true;
}

void GAGAsEllipse::Draw(GPort& port) {
    if (!IsAttached() || !IsVisible()) return;
    GGeoPoint<float> centre;
    float rx = 0.0f, ry = 0.0f;
    if (!CentrePx(centre) || !RadiusOf(2, rx) || !RadiusOf(3, ry)) return;
    GPath path;
    StylePath(path);
    path.AddEllipse(centre, rx, ry);
    DrawPath(port, path);
}

// ---- Circle ----

GAGAsCircle* GAGAsCircle::Create(GAGLayer* layer, long id, GAGValueShape* centre, GAGValueShape* rim) {
    if (!layer || !centre || !rim) return nullptr;
    auto* circle = new GAGAsCircle(layer, id, centre, rim);
    layer->AddShape(circle);
    return circle;
}

long GAGAsCircle::HitTest(NmPoint p, float tolerance, bool ignoreState) {
    const GAGLayer* layer = GetLayer();
    if (!IsAttached() || !layer || !(ignoreState || (IsVisible() && IsEditable()))) return kMiss;
    float r = 0.0f;
    if (!RadiusOf(2, r)) return kMiss;
    const float d = layer->DXYNmToPx(DistanceToPoint1(p));
    if (tolerance >= std::fabs(d - r)) return kHitOutline;
    return d <= r + tolerance ? kHitArea : kMiss;
}

GAGShape::HotSpot GAGAsCircle::TakeMouse(NmPoint p) {
    GAGLayerView* view = GetView();
    if (!IsAttached() || !IsVisible() || !view) return {0, 0};
    if (HitTest(p, view->GetPressTolerance(), false) <= 2) return {0, 0};
    const GAGVsPoint* centre = GetVsPoint(1);
    if (!centre) return {0, 0};
    const NmPoint at = centre->GetValueXY();
    SetGrabOffset(p.x - at.x, p.y - at.y);
    return {kWholeShape, GetId()};
}

bool GAGAsCircle::MouseDrag(const HotSpot& hotSpot, NmPoint p) {
    if (hotSpot.subPart != GetId() || !IsAttached() || hotSpot.part != kWholeShape) return false;
    GAGVsPoint* centre = GetVsPoint(1);
    if (!centre) return false;
    return centre->SetValueXY({p.x - GetGrabOffset().x, p.y - GetGrabOffset().y}, false);
}

bool GAGAsCircle::OnPointMoved(GAGValueShape* point, double dx, double dy) {
    if (!IsPointSyncOn() || IndexOfPoint(point) != 1) return false;
    GAGVsPoint* rim = GetVsPoint(2);
    return rim && rim->MoveByXY({dx, dy});
}

void GAGAsCircle::Draw(GPort& port) {
    if (!IsAttached() || !IsVisible()) return;
    GGeoPoint<float> centre;
    float r = 0.0f;
    if (!CentrePx(centre) || !RadiusOf(2, r)) return;
    GPath path;
    StylePath(path);
    path.AddCircle(centre, r);
    DrawPath(port, path);
}
