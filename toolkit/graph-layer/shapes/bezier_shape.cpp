#include "toolkit/graph-layer/shapes/bezier_shape.h"

#include <cmath>
#include <limits>

#include "toolkit/drawing/port.h"
#include "toolkit/graph-layer/core/clip_line.h"
#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/values/vs_point.h"
#include "toolkit/views/drawing/path.h"

GAGAsBezier::GAGAsBezier(GAGLayer* layer, long id, GAGValueShape* start, GAGValueShape* end, GAGValueShape* control1,
                         GAGValueShape* control2)
    : GAGAsFillable(layer, id, kKind) {
    BindPoint(kStart, start);
    BindPoint(kEnd, end);
    BindPoint(kControl1, control1);
    BindPoint(kControl2, control2);
}

GAGAsBezier* GAGAsBezier::Create(GAGLayer* layer, long id, GAGValueShape* start, GAGValueShape* end,
                                 GAGValueShape* control1, GAGValueShape* control2) {
    if (!layer || !start || !end || !control1 || !control2) return nullptr;
    auto* curve = new GAGAsBezier(layer, id, start, end, control1, control2);
    layer->AddShape(curve);
    return curve;
}

bool GAGAsBezier::HitTestCurve(GGeoPoint<float> m, float r, const GGeoPoint<float> (&b)[4], float& t) {
    const GGeoRect<float> square{m.x - r, m.y - r, m.x + r, m.y + r};
    auto coefficients = [](float b0, float b1, float b2, float b3, double& a, double& bb, double& c) {
        c = double(3.0f * (b1 - b0));
        bb = double(3.0f * (b2 - b1)) - c;
        a = double(b3 - b0) - bb - c;
    };
    double ax, bx, cx, ay, by, cy;
    coefficients(b[0].x, b[1].x, b[2].x, b[3].x, ax, bx, cx);
    coefficients(b[0].y, b[1].y, b[2].y, b[3].y, ay, by, cy);
    const double X = std::max(std::fabs(3 * ax + bx), std::fabs(bx));
    const double Y = std::max(std::fabs(3 * ay + by), std::fabs(by));
    // A straight curve with evenly spaced controls has no bend: one segment.
    const long n = std::max(1L, long(std::sqrt(std::max(X, Y)) + 0.5));
    const double step = 1.0 / double(n);
    GGeoPoint<float> previous = b[0];
    double at = 0.0;
    auto meets = [&](GGeoPoint<float> from, GGeoPoint<float> to, double param) {
        if (!ClipLineToRect(square, from, to)) return false;
        t = float(param);
        return true;
    };
    for (long i = 1; i < n; ++i) {
        at += step;
        const GGeoPoint<float> p{float(((ax * at + bx) * at + cx) * at + b[0].x),
                                 float(((ay * at + by) * at + cy) * at + b[0].y)};
        if (meets(previous, p, at)) return true;
        previous = p;
    }
    return meets(previous, b[3], 1.0);
}

bool GAGAsBezier::PixelPoints(GGeoPoint<float> (&b)[4]) const {
    const GAGLayer* layer = GetLayer();
    if (!layer) return false;
    const uint32_t keys[] = {kStart, kControl1, kControl2, kEnd};
    for (int i = 0; i < 4; ++i) {
        const GAGVsPoint* point = GetVsPoint(keys[i]);
        if (!point) return false;
        const NmPoint p = point->GetValueXY();
        b[i] = {layer->XNmToPx(double(float(p.x))), layer->YNmToPx(double(float(p.y)))};
    }
    return true;
}

double GAGAsBezier::GetDistance(NmPoint) { return std::numeric_limits<float>::max(); }

bool GAGAsBezier::SetEnabled(bool on) {
    const bool changed = GAGShape::SetEnabled(on);
    SetHandlesShown(on);
    return changed;
}

long GAGAsBezier::HitTest(NmPoint p, float tolerance, bool ignoreState) {
    if (!IsAttached()) return kMiss;
    if (!ignoreState && !(IsVisible() && IsEditable())) return kMiss;
    GGeoPoint<float> b[4];
    float t = 0;
    if (!PixelPoints(b)) return kMiss;
    return HitTestCurve(GetLayer()->XYNmToPxF(p), tolerance, b, t) ? kHitOutline : kMiss;
}

GAGShape::HotSpot GAGAsBezier::TakeMouse(NmPoint p) {
    GGeoPoint<float> b[4];
    float t = 0;
    GAGLayerView* view = GetView();
    if (!view || !PixelPoints(b)) return {0, 0};
    const GGeoPoint<float> m = GetLayer()->XYNmToPxF(p);
    if (!HitTestCurve(m, view->GetPressTolerance(), b, t)) {
        grabT_ = 0;
        return {0, 0};
    }
    grabT_ = t;
    grabPx_ = m;
    control1AtGrab_ = b[1];
    control2AtGrab_ = b[2];
    return {1, GetId()};
}

bool GAGAsBezier::MouseDrag(const HotSpot&, NmPoint p) {
    const GAGLayer* layer = GetLayer();
    if (!layer) return false;
    const GGeoPoint<float> m = layer->XYNmToPxF(p);
    const float u = float(double(m.x) - grabPx_.x), v = float(double(m.y) - grabPx_.y);
    const float t = float(grabT_);
    const GGeoPoint<float> c1{control1AtGrab_.x + (1 - t) * u, control1AtGrab_.y + (1 - t) * v};
    const GGeoPoint<float> c2{control2AtGrab_.x + t * u, control2AtGrab_.y + t * v};
    MoveControl1(layer->XYPxToNm(c1));
    MoveControl2(layer->XYPxToNm(c2));
    return true;
}

bool GAGAsBezier::MouseUp(const HotSpot& hotSpot, bool inside) {
    GAGShape::MouseUp(hotSpot, inside);
    return true;
}

bool GAGAsBezier::MoveKey(uint32_t key, NmPoint p) {
    GAGVsPoint* point = GetVsPoint(key);
    return point && point->SetValueXY(p, false);
}

bool GAGAsBezier::MovePoints(NmPoint start, NmPoint end, NmPoint control1, NmPoint control2) {
    bool moved = MoveStart(start);
    moved = MoveEnd(end) || moved;
    moved = MoveControl1(control1) || moved;
    return MoveControl2(control2) || moved;
}

// SetPoint ignores a null point yet still answers the count of the others:
// the null test keeps a missing point from reading as a success.
bool GAGAsBezier::BindKey(uint32_t key, GAGValueShape* point) { return point && SetPoint(key, point) != 0; }

bool GAGAsBezier::SetPoints(GAGValueShape* start, GAGValueShape* end, GAGValueShape* control1,
                            GAGValueShape* control2) {
    bool bound = SetStart(start);
    bound = SetEnd(end) || bound;
    bound = SetControl1(control1) || bound;
    return SetControl2(control2) || bound;
}

bool GAGAsBezier::UpdateRatios(uint32_t key, NmPoint& ratios) {
    const GAGVsPoint *s = GetVsPoint(kStart), *e = GetVsPoint(kEnd), *c = GetVsPoint(key);
    if (!s || !e || !c) return true;
    const NmPoint S = s->GetValueXY(), E = e->GetValueXY(), C = c->GetValueXY();
    ratios.x = E.x == S.x ? 0.5 : (C.x - S.x) / (E.x - S.x);
    ratios.y = E.y == S.y ? 0.5 : (C.y - S.y) / (E.y - S.y);
    return true;
}

bool GAGAsBezier::OnPointMoved(GAGValueShape* point, double, double) {
    if (!IsPointSyncOn() || !point) return false;
    const long key = IndexOfPoint(point);
    if (key == kControl1) return !UpdateControl1Ratios();
    if (key == kControl2) return !UpdateControl2Ratios();
    const GAGVsPoint *s = GetVsPoint(kStart), *e = GetVsPoint(kEnd);
    if (!s || !e || !GetVsPoint(kControl1) || !GetVsPoint(kControl2)) return false;
    const NmPoint S = s->GetValueXY(), E = e->GetValueXY();
    const NmPoint r1 = ratios1_, r2 = ratios2_;
    SetPointSync(false);
    bool moved = MoveControl1({S.x + (E.x - S.x) * r1.x, S.y + (E.y - S.y) * r1.y});
    moved = MoveControl2({S.x + (E.x - S.x) * r2.x, S.y + (E.y - S.y) * r2.y}) || moved;
    SetPointSync(true);
    return moved;
}

void GAGAsBezier::Draw(GPort& port) {
    GGeoPoint<float> b[4];
    if (!IsAttached() || !IsVisible() || !PixelPoints(b)) return;
    GRGB handle = GetDrawLineColor();
    handle.a = uint8_t(handle.a * 0.4);
    const float width = GetDrawLineWidth();
    if (handlesShown_ && GetVsPoint(kControl1)->GetRadius() > 0 && GetVsPoint(kControl2)->GetRadius() > 0 &&
        width > 0 && handle.a != 0) {
        GPortSaver saver(&port);
        port.GILine::SetColor(handle);
        port.GILine::SetWidth(width);
        port.DrawLine(b[0], b[1], false);
        port.DrawLine(b[3], b[2], false);
    }
    GPath path;
    StylePath(path);
    path.AddMoveTo(b[0]);
    path.AddCurveTo(b[1], b[2], b[3]);
    CloseFillArea(path, b[0], b[3]);
    DrawPath(port, path);
}
