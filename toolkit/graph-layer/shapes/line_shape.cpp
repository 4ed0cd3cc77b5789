#include "toolkit/graph-layer/shapes/line_shape.h"

#include <cmath>
#include <limits>

#include "toolkit/graph-layer/core/clip_line.h"
#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/values/vs_point.h"
#include "toolkit/views/drawing/line.h"
#include "toolkit/views/drawing/path.h"

namespace {

constexpr double kFloatMax = std::numeric_limits<float>::max();

double Length(GGeoPoint<float> a, GGeoPoint<float> b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return double(float(std::sqrt(dx * dx + dy * dy)));
}

GGeoPoint<float> ToFloat(GGeoPoint<double> p) { return {float(p.x), float(p.y)}; }

bool OptionAlone(const GModifier& modifiers) { return modifiers.GetBits() == GModifier::kOption; }

}  // namespace

GAGAsLine* GAGAsLine::Create(GAGLayer* layer, long id, bool filled) {
    if (!layer) return nullptr;
    auto* line = new GAGAsLine(layer, id);
    line->SetFilled(filled);
    layer->AddShape(line);
    return line;
}

double GAGAsLine::GetSegmentDistance(NmPoint p, NmPoint q, NmPoint m) const {
    const GGeoPoint<float> P = ToFloat(p), Q = ToFloat(q), M = ToFloat(m);
    // Without a direction there is no perpendicular: the segment is its point.
    if (P == Q) return Length(P, M);
    GGeoPoint<float> F = GLine(P, Q).LinePointPerp(M);
    const double len = Length(P, Q), dP = Length(F, P), dQ = Length(F, Q);
    if (dP > len || dQ > len) F = dQ > dP ? P : Q;
    return Length(F, M);
}

std::vector<GAGShape::NmPoint> GAGAsLine::Positions() const {
    std::vector<NmPoint> out;
    for (const auto& entry : GetPoints())
        if (entry.second && entry.second->IsKind(kValuePointKind))
            out.push_back(static_cast<GAGVsPoint*>(entry.second)->GetValueXY());
    return out;
}

bool GAGAsLine::IsAttached() const { return GAGActiveShape::IsAttached() && GetPointCount() > 0; }

double GAGAsLine::GetDistance(NmPoint p) {
    if (!IsAttached()) return kFloatMax;
    const std::vector<NmPoint> points = Positions();
    if (points.size() == 1) return GetSegmentDistance(points[0], points[0], p);
    double best = kFloatMax;
    for (size_t i = 1; i < points.size(); ++i) best = std::min(best, GetSegmentDistance(points[i - 1], points[i], p));
    return best;
}

std::set<GAGValueShape*> GAGAsLine::GetPointsAt(NmPoint p, double tolerance) {
    std::set<GAGValueShape*> result;
    if (!IsAttached()) return result;
    double best = kFloatMax;
    GAGVsPoint* previous = nullptr;
    for (const auto& entry : GetPoints()) {
        if (!entry.second || !entry.second->IsKind(kValuePointKind)) continue;
        auto* current = static_cast<GAGVsPoint*>(entry.second);
        if (previous) {
            const double d = GetSegmentDistance(previous->GetValueXY(), current->GetValueXY(), p);
            if (d < best) {
                best = d;
                result = {previous, current};
            }
        }
        previous = current;
    }
    return tolerance > best ? result : std::set<GAGValueShape*>();
}

bool GAGAsLine::OutlineHit(NmPoint p, float tolerance) const {
    const GAGLayer* layer = GetLayer();
    const GGeoPoint<float> m = layer->XYNmToPxF(p);
    const GGeoRect<float> square{m.x - tolerance, m.y - tolerance, m.x + tolerance, m.y + tolerance};
    const std::vector<NmPoint> points = Positions();
    for (size_t i = 1; i < points.size(); ++i) {
        GGeoPoint<float> a = layer->XYNmToPxF(points[i - 1]), b = layer->XYNmToPxF(points[i]);
        if (ClipLineToRect(square, a, b)) return true;
    }
    return false;
}

bool GAGAsLine::AreaHit(NmPoint p) const {
    const GAGLayer* layer = GetLayer();
    const NmPoint lo = layer->GetNmMin(), hi = layer->GetNmMax(), offset = layer->GetNmOffset();
    const std::vector<NmPoint> points = Positions();
    NmPoint b0{0, 0}, b1{0, 0};
    switch (GetFillMode()) {
        case 0: return false;
        case 1: b1 = {hi.x, 0}; break;
        case 2: b0 = {lo.x + offset.x, lo.y + offset.y}, b1 = {hi.x + offset.x, lo.y + offset.y}; break;
        case 3: b0 = {lo.x + offset.x, hi.y + offset.y}, b1 = {hi.x + offset.x, hi.y + offset.y}; break;
        case 4:
            if (points.empty()) return false;
            b0 = points.front(), b1 = points.back();
            break;
        default: break;
    }
    for (size_t i = 1; i < points.size(); ++i) {
        const NmPoint P = points[i - 1], Q = points[i];
        if (!(P.x <= p.x && p.x <= Q.x)) continue;
        const double u = Q.x == P.x ? p.y : P.y + (Q.y - P.y) * (p.x - P.x) / (Q.x - P.x);
        const double w = b1.x == b0.x ? p.y : b0.y + (b1.y - b0.y) * (p.x - b0.x) / (b1.x - b0.x);
        if (std::min(u, w) <= p.y && p.y <= std::max(u, w)) return true;
    }
    return false;
}

long GAGAsLine::HitTest(NmPoint p, float tolerance, bool ignoreState) {
    if (!IsAttached() || !GetLayer()) return kMiss;
    if (!ignoreState && !(IsVisible() && IsEditable())) return kMiss;
    if (OutlineHit(p, tolerance)) return kHitOutline;
    return AreaHit(p) ? kHitArea : kMiss;
}

GAGShape::HotSpot GAGAsLine::TakeMouse(NmPoint p) {
    if (!IsAttached() || !IsVisible()) return {0, 0};
    const float pressTolerance = GetView()->GetPressTolerance();
    const long code = HitTest(p, pressTolerance, false);
    if (code != kHitArea && code != kHitOutline) return {0, 0};
    const std::set<GAGValueShape*> pair = GetPointsAt(p, GetLayer()->DXYPxToNm(pressTolerance));
    if (pair.size() < 2) return {0, 0};
    GAGValueShape* a = *pair.begin();
    GAGValueShape* b = *std::next(pair.begin());
    const unsigned long ia = static_cast<unsigned long>(IndexOfPoint(a));
    const unsigned long ib = static_cast<unsigned long>(IndexOfPoint(b));
    auto* start = static_cast<GAGVsPoint*>(ia < ib ? a : b);
    const NmPoint at = start->GetValueXY();
    SetGrabOffset(p.x - at.x, p.y - at.y);
    currentSegment_ = IndexOfPoint(start);
    return {1, GetId()};
}

bool GAGAsLine::MouseDown(const HotSpot&, NmPoint) { return true; }

bool GAGAsLine::MouseDrag(const HotSpot& hotSpot, NmPoint p) {
    if (hotSpot.subPart != GetId() || !IsAttached() || hotSpot.part != 1) return false;
    if (currentSegment_ < 0 || currentSegment_ >= GetPointCount() - 1) return false;
    GAGVsPoint* s = GetVsPoint(uint32_t(currentSegment_));
    GAGVsPoint* t = GetVsPoint(uint32_t(currentSegment_ + 1));
    if (!s || !t) return false;
    const NmPoint before = s->GetValueXY();
    NmPoint delta{p.x - GetGrabOffset().x - before.x, p.y - GetGrabOffset().y - before.y};
    if (!CanMoveX()) delta.x = 0;
    if (!CanMoveY()) delta.y = 0;
    if (delta.x == 0 && delta.y == 0) return false;
    const NmPoint tBefore = t->GetValueXY();
    const bool r1 = s->MoveByXY(delta);
    const NmPoint after = s->GetValueXY();
    const bool r2 = t->SetValueXY({tBefore.x + (after.x - before.x), tBefore.y + (after.y - before.y)}, false);
    return r1 || r2;
}

bool GAGAsLine::OptionClick(NmPoint p, const GModifier& modifiers) {
    GAGLayerView* view = GetView();
    if (!view || HitTest(p, view->GetPressTolerance(), false) < kHitArea || !OptionAlone(modifiers)) return false;
    bool result = false;
    for (auto it = GetPoints().rbegin(); it != GetPoints().rend(); ++it)
        if (it->second && it->second->IsKind(kValuePointKind)) {
            auto* point = static_cast<GAGVsPoint*>(it->second);
            result = point->OptionClick(point->GetValueXY(), modifiers) || result;
        }
    return result;
}

void GAGAsLine::Draw(GPort& port) {
    const GAGLayer* layer = GetLayer();
    if (!IsAttached() || !IsVisible()) return;
    const std::vector<NmPoint> points = Positions();
    if (points.empty()) return;
    GPath path;
    StylePath(path);
    const GGeoPoint<float> first = layer->XYNmToPxF(points.front());
    path.AddMoveTo(first);
    for (size_t i = 1; i < points.size(); ++i) path.AddLineTo(layer->XYNmToPxF(points[i]));
    if (filled_ && points.size() > 1) CloseFillArea(path, first, layer->XYNmToPxF(points.back()));
    else path.SetNoFill();
    DrawPath(port, path);
}

// ---- Rectangle ----

GAGAsRect::GAGAsRect(GAGLayer* layer, long id, GAGValueShape* corner1, GAGValueShape* corner2)
    : GAGAsLine(layer, id, kKind) {
    BindPoint(1, corner1);
    BindPoint(2, corner2);
}

GAGAsRect* GAGAsRect::Create(GAGLayer* layer, long id, GAGValueShape* corner1, GAGValueShape* corner2) {
    if (!layer || !corner1 || !corner2) return nullptr;
    auto* rect = new GAGAsRect(layer, id, corner1, corner2);
    layer->AddShape(rect);
    return rect;
}

bool GAGAsRect::Corners(NmPoint& c1, NmPoint& c2) const {
    const GAGVsPoint *a = GetVsPoint(1), *b = GetVsPoint(2);
    if (!a || !b) return false;
    c1 = a->GetValueXY();
    c2 = b->GetValueXY();
    return true;
}

long GAGAsRect::HitTest(NmPoint p, float tolerance, bool ignoreState) {
    const GAGLayer* layer = GetLayer();
    if (!IsAttached() || !layer) return kMiss;
    if (!ignoreState && !(IsVisible() && IsEditable())) return kMiss;
    NmPoint c1, c2;
    if (!Corners(c1, c2)) return kMiss;
    const GGeoPoint<float> m = layer->XYNmToPxF(p);
    const GGeoRect<float> square{m.x - tolerance, m.y - tolerance, m.x + tolerance, m.y + tolerance};
    const NmPoint corners[] = {c1, {c2.x, c1.y}, c2, {c1.x, c2.y}, c1};
    for (int i = 0; i < 4; ++i) {
        GGeoPoint<float> a = layer->XYNmToPxF(corners[i]), b = layer->XYNmToPxF(corners[i + 1]);
        if (ClipLineToRect(square, a, b)) return kHitOutline;
    }
    return c1.x <= p.x && p.x < c2.x && c1.y <= p.y && p.y < c2.y ? kHitArea : kMiss;
}

void GAGAsRect::Draw(GPort& port) {
    const GAGLayer* layer = GetLayer();
    NmPoint c1, c2;
    if (!IsAttached() || !IsVisible() || !Corners(c1, c2)) return;
    const GGeoPoint<float> p1 = layer->XYNmToPxF(c1), p2 = layer->XYNmToPxF(c2);
    GPath path;
    StylePath(path);
    path.AddMoveTo(p1);
    path.AddLineTo(p2.x, p1.y);
    path.AddLineTo(p2);
    path.AddLineTo(p1.x, p2.y);
    path.ClosePath();
    DrawPath(port, path);
}
