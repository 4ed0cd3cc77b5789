#include "toolkit/shape-graph/controls/surround_pan_separation.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/shapes/styled_path.h"
#include "toolkit/shape-graph/values/point_handlers.h"
#include "toolkit/views/controls/control.h"

namespace {

constexpr unsigned long kOpen = 0x11;
constexpr long kCorners[] = {ZUZShSrndPanSeparation::kPartTopLeft, ZUZShSrndPanSeparation::kPartTopRight,
                             ZUZShSrndPanSeparation::kPartBottomLeft, ZUZShSrndPanSeparation::kPartBottomRight};

float Distance(const ZUZPxPoint& a, const ZUZPxPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The foot of the perpendicular from p onto the line through a and b.
ZUZPxPoint Foot(const ZUZPxPoint& a, const ZUZPxPoint& b, const ZUZPxPoint& p) {
    const float dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    if (length2 == 0) return a;
    const float t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    return {a.x + t * dx, a.y + t * dy};
}

ZUZCoPointXY Along(const ZUZCoPointXY& from, const ZUZCoPointXY& to, double r) {
    return {from.x + (to.x - from.x) * r, from.y + (to.y - from.y) * r};
}

}  // namespace

bool ZUZShSrndPanSeparation::TGeometry::operator==(const TGeometry& other) const {
    return cornerRatio == other.cornerRatio && pxPoints[0] == other.pxPoints[0] &&
           pxPoints[3] == other.pxPoints[3] && pxPoints[6] == other.pxPoints[6] && pxPoints[9] == other.pxPoints[9];
}

ZUZShSrndPanSeparation::ZUZShSrndPanSeparation(const std::string& name, ZUZObject* parent, long group, long id,
                                               const GRP<ZUZValue>& xTopLeft, const GRP<ZUZValue>& xTopRight,
                                               const GRP<ZUZValue>& xBottomLeft, const GRP<ZUZValue>& xBottomRight,
                                               const GRP<ZUZValue>& yTop, const GRP<ZUZValue>& yBottom)
    : ZUZShape(name, parent, group, id) {
    SetValueHandler(0, ZUZVhPosition2D_XY::Create(xTopLeft, yTop));
    SetValueHandler(1, ZUZVhPosition2D_XY::Create(xTopRight, yTop));
    SetValueHandler(2, ZUZVhPosition2D_XY::Create(xBottomLeft, yBottom));
    SetValueHandler(3, ZUZVhPosition2D_XY::Create(xBottomRight, yBottom));
    SetPartMask(0xff00);
    for (const long edge : {kPartLeftEdge, kPartTopEdge, kPartRightEdge, kPartBottomEdge}) SetPartInfo(edge, {1, 1, 0});
    for (const long corner : kCorners) SetPartInfo(corner, {2, 2, 0});
}

bool ZUZShSrndPanSeparation::SetCornerRatio(double ratio) {
    if (ratio == geometry_.cornerRatio) return false;
    geometry_.cornerRatio = ratio;
    return true;
}

bool ZUZShSrndPanSeparation::IsVisible() const {
    // A checked cast: the switch lives on the panner's control values.
    const auto* control = dynamic_cast<const GControl*>(GetControl());
    return control && ZUZShape::IsVisible() &&
           control->GetValue(kValueSeparationOn) == control->GetMaxValue(kValueSeparationOn);
}

bool ZUZShSrndPanSeparation::HasAllValues() const {
    for (long h = 0; h < 4; ++h) {
        const GRP<ZUZValueHandler> handler = GetValueHandler(h);
        if (!handler || !handler->GetValue(0) || !handler->GetValue(1)) return false;
    }
    return true;
}

bool ZUZShSrndPanSeparation::UpdateGeometry() {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system || !HasAllValues()) return false;
    const ZUZCoPointXY tl = GetValueHandler(0)->GetPoint(), tr = GetValueHandler(1)->GetPoint();
    const ZUZCoPointXY bl = GetValueHandler(2)->GetPoint(), br = GetValueHandler(3)->GetPoint();
    const double r = static_cast<float>(geometry_.cornerRatio);
    const ZUZCoPointXY co[12] = {tl, Along(tl, tr, r), Along(tl, bl, r), tr, Along(tr, tl, r), Along(tr, br, r),
                                 bl, Along(bl, br, r), Along(bl, tl, r), br, Along(br, bl, r), Along(br, tr, r)};
    TGeometry next;
    next.cornerRatio = geometry_.cornerRatio;
    for (size_t i = 0; i < 12; ++i) next.pxPoints[i] = system->CoToPx(co[i]);
    const bool changed = !(next == geometry_);
    geometry_ = next;
    return changed;
}

bool ZUZShSrndPanSeparation::UpdateValueRect() {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system) return false;
    UpdateGeometry();
    const auto& p = geometry_.pxPoints;
    const GGeoRect<float> px{std::min(p[0].x, p[6].x), std::min(p[0].y, p[3].y), std::max(p[3].x, p[9].x),
                             std::max(p[6].y, p[9].y)};
    ZUZCoRectXY co = system->PxToCo(px);
    const double grow = GetLineInfo(1, ZUZAppeareance::kKeyTouched).GetLineWidth();
    co.Inset(-grow, -grow);
    return StoreValueRect(co);
}

bool ZUZShSrndPanSeparation::IsInCorner(const ZUZPxPoint& a, const ZUZPxPoint& b, const ZUZPxPoint& c,
                                        const ZUZPxPoint& p) {
    const ZUZPxPoint sides[3][2] = {{a, b}, {b, c}, {c, a}};
    for (const auto& side : sides) {
        const float length = Distance(side[0], side[1]);
        if (Distance(p, side[0]) > length || Distance(p, side[1]) > length) return false;
    }
    return true;
}

ZUZHotSpot ZUZShSrndPanSeparation::FindPart(const ZUZCoPointXY& point) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system) return ZUZ::HotSpotNone;
    const ZUZPxPoint p = system->CoToPx(point);
    const float tolerance = GetPxTolerance();
    const auto& g = geometry_.pxPoints;
    for (size_t k = 0; k < 4; ++k) {
        if (IsInCorner(g[3 * k], g[3 * k + 1], g[3 * k + 2], p)) return ZUZHotSpot({}, kCorners[k], 0);
    }
    struct Edge {
        size_t a, b;
        long part;
    };
    for (const Edge& e : {Edge{0, 6, kPartLeftEdge}, Edge{0, 3, kPartTopEdge}, Edge{3, 9, kPartRightEdge},
                          Edge{6, 9, kPartBottomEdge}}) {
        const ZUZPxPoint& a = g[e.a];
        const ZUZPxPoint& b = g[e.b];
        const float reach = tolerance + Distance(a, b);
        if (Distance(p, Foot(a, b, p)) <= tolerance && Distance(p, a) <= reach && Distance(p, b) <= reach)
            return ZUZHotSpot({}, e.part, 0);
    }
    return ZUZ::HotSpotNone;
}

ZUZHotSpot ZUZShSrndPanSeparation::OnZUZTestAction(const ZUZCoPointXY& point) {
    const ZUZHotSpot own = ZUZObject::OnZUZTestAction(point);
    if (own.part != 0) return own;
    ZUZHotSpot hit = FindPart(point);
    if (hit.part != 0) hit.SetObject(GetRP());
    return hit;
}

std::vector<GRP<ZUZValueHandler>> ZUZShSrndPanSeparation::PartHandlers(long part) const {
    std::vector<long> ids;
    switch (part) {
        case kPartLeftEdge: ids = {0, 2}; break;
        case kPartTopEdge: ids = {0, 1}; break;
        case kPartRightEdge: ids = {1, 3}; break;
        case kPartBottomEdge: ids = {2, 3}; break;
        case kPartTopLeft: ids = {0}; break;
        case kPartTopRight: ids = {1}; break;
        case kPartBottomLeft: ids = {2}; break;
        case kPartBottomRight: ids = {3}; break;
        default: break;
    }
    std::vector<GRP<ZUZValueHandler>> handlers;
    for (const long id : ids) {
        if (GRP<ZUZValueHandler> handler = GetValueHandler(id)) handlers.push_back(handler);
    }
    return handlers;
}

void ZUZShSrndPanSeparation::SetAxisFlags(unsigned long xFlags, unsigned long yFlags) {
    for (long h = 0; h < 4; ++h) {
        const GRP<ZUZValueHandler> handler = GetValueHandler(h);
        if (!handler) continue;
        if (const GRP<ZUZValue> x = handler->GetValue(0)) x->SetFlags(xFlags);
        if (const GRP<ZUZValue> y = handler->GetValue(1)) y->SetFlags(yFlags);
    }
}

GGeoRect<float> ZUZShSrndPanSeparation::OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) {
    if (!HasAllValues()) return ZUZ::PxRectEmpty;
    // An edge moves only across itself.
    if (hit.part == kPartLeftEdge || hit.part == kPartRightEdge) SetAxisFlags(kOpen, 0);
    else if (hit.part == kPartTopEdge || hit.part == kPartBottomEdge) SetAxisFlags(0, kOpen);
    else SetAxisFlags(kOpen, kOpen);
    GGeoRect<float> area;
    for (const GRP<ZUZValueHandler>& handler : PartHandlers(hit.part)) area |= handler->BeginActionPoint(point);
    if (SetClicked(true) || !area.IsEmpty()) area |= GetPxRect();
    return area | ZUZShape::OnZUZBeginAction(hit, point);
}

GGeoRect<float> ZUZShSrndPanSeparation::OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                                    bool wasInside) {
    GGeoRect<float> area = ZUZShape::OnZUZAction(hit, point, inside, wasInside);
    GGeoRect<float> moved;
    for (const GRP<ZUZValueHandler>& handler : PartHandlers(hit.part)) moved |= handler->ActionPoint(point);
    if (!moved.IsEmpty()) area |= moved | GetPxRect();
    return area;
}

GGeoRect<float> ZUZShSrndPanSeparation::OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                                       bool inside) {
    GGeoRect<float> area;
    for (const GRP<ZUZValueHandler>& handler : PartHandlers(hit.part)) area |= handler->EndActionPoint(point);
    SetAxisFlags(kOpen, kOpen);
    if (SetClicked(false) || !area.IsEmpty()) area |= GetPxRect();
    return area | ZUZShape::OnZUZEndAction(hit, point, inside);
}

bool ZUZShSrndPanSeparation::IsPartTouched(long part) const {
    const bool shown = part >= kPartTopLeft ? AreCornersShown() : AreEdgesShown();
    return shown && IsTouched() && GetCurrentPart() == part;
}

long ZUZShSrndPanSeparation::EdgeStylePart(long touchedEdge, long otherEdge) const {
    for (const long corner : kCorners) {
        if (IsPartTouched(corner)) return corner;
    }
    return IsPartTouched(touchedEdge) ? touchedEdge : otherEdge;
}

bool ZUZShSrndPanSeparation::DrawBack(GPort& port, const GGeoRect<float>&) {
    if (HasDragImage() || !GetParentCoordSystem()) return false;
    const GPortSaver saver(&port);
    const TGeometry g = geometry_;
    bool drawn = false;
    for (size_t k = 0; k < 4; ++k) {
        const GIFill fill = GetPartFillInfo(kCorners[k]);
        if (fill.GetFillColor().a == 0 || fill.GetFillOnWord() == 0) continue;
        GILine none;
        none.SetWidth(0);
        GPath path = ZUZStyledPath(none, fill);
        path.AddMoveTo(g.pxPoints[3 * k].x, g.pxPoints[3 * k].y);
        path.AddLineTo(g.pxPoints[3 * k + 1].x, g.pxPoints[3 * k + 1].y);
        path.AddLineTo(g.pxPoints[3 * k + 2].x, g.pxPoints[3 * k + 2].y);
        path.ClosePath();
        path.DrawInPort(&port);
        drawn = true;
    }
    struct Pair {
        size_t a1, b1, a2, b2;
        long touched, other;
    };
    for (const Pair& e : {Pair{0, 6, 3, 9, kPartLeftEdge, kPartRightEdge},
                          Pair{0, 3, 6, 9, kPartTopEdge, kPartBottomEdge}}) {
        const GILine line = GetPartLineInfo(EdgeStylePart(e.touched, e.other));
        if (!(line.GetLineWidth() > 0) || line.GetLineColor().a == 0) continue;
        GIFill noFill;
        noFill.SetNoFill();
        GPath path = ZUZStyledPath(line, noFill);
        path.AddMoveTo(g.pxPoints[e.a1].x, g.pxPoints[e.a1].y);
        path.AddLineTo(g.pxPoints[e.b1].x, g.pxPoints[e.b1].y);
        path.AddMoveTo(g.pxPoints[e.a2].x, g.pxPoints[e.a2].y);
        path.AddLineTo(g.pxPoints[e.b2].x, g.pxPoints[e.b2].y);
        path.DrawInPort(&port);
        drawn = true;
    }
    return drawn;
}
