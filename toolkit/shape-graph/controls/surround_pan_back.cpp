// The panner's background: the guide shape of the action mode (the spread
// sector, the circle of a fixed radius, the line of a fixed direction) and
// the diversity arcs around the source or its spread directions.

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/shape-graph/controls/surround_pan.h"
#include "toolkit/shape-graph/controls/surround_pan_thumbs.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/shapes/styled_path.h"
#include "toolkit/views/drawing/plane_geometry.h"

namespace {

// The single-precision pi the arc lengths are measured with.
constexpr double kPi = 3.1415927410125732;
constexpr float kTwoPi = 6.2831855f;
// The line guide reaches this far either side of the centre.
constexpr double kLineReach = 100;

bool LineVisible(const GILine& line) { return line.GetLineWidth() != 0 && line.GetLineColor().a != 0; }

GPath Stroke(const GILine& line) {
    GIFill none;
    none.SetNoFill();
    return ZUZStyledPath(line, none);
}

// A point of the field at a pixel distance and direction from the centre,
// y downwards.
GGeoPoint<float> PxAt(const ZUZPxPoint& centre, double radius, double degrees) {
    ZUZPxPoint p;
    p.SetPolar(static_cast<float>(radius), static_cast<float>(degrees));
    return {centre.x + p.x, centre.y - p.y};
}

}  // namespace

int32_t ZUZCtSurroundPan::GetSectorArcPoints(float radius) {
    const float circumference = radius * kTwoPi;
    return circumference >= 100 ? static_cast<int32_t>(std::trunc(circumference / 10)) : 10;
}

int32_t ZUZCtSurroundPan::GetDiversityArcPoints(double length) {
    return static_cast<float>(length) >= 50 ? static_cast<int32_t>(std::trunc(length / 5)) : 10;
}

ZUZShSrndPanPointB* ZUZCtSurroundPan::LeftSpreadThumb() const {
    return dynamic_cast<ZUZShSrndPanPointB*>(Child(kLeftSpreadThumb).Get());
}

bool ZUZCtSurroundPan::SetArcRadii(double right, double left) {
    bool changed = ZUZ::SetAttribute(backShape_.arcRadiusR, right);
    changed |= ZUZ::SetAttribute(backShape_.arcRadiusL, left);
    changed |= ZUZ::SetAttribute(backShape_.arcRadiusC, left);
    return changed;
}

bool ZUZCtSurroundPan::SetBackShape(long kind, double value) {
    const bool kindChanged = ZUZ::SetAttribute(backShape_.kind, kind);
    bool changed = kindChanged;
    if (kind == kBackCircle) changed = ZUZ::SetAttribute(backShape_.circleRadius, value) || kindChanged;
    else if (kind == kBackLine) changed = ZUZ::SetAttribute(backShape_.lineAngle, value) || kindChanged;
    else if (kind == 0) changed = ResetBackShape() || kindChanged;
    if (changed && GView::IsShown()) Invalidate();
    return changed;
}

bool ZUZCtSurroundPan::SetBackShapePoints(long kind, const ZUZCoPointXY& start, const ZUZCoPointXY& middle,
                                          const ZUZCoPointXY& end) {
    const bool kindChanged = ZUZ::SetAttribute(backShape_.kind, kind);
    if (kind == 0) return ResetBackShape() || kindChanged;
    if (kind != kBackSector || !HasSpreadPoints()) return kindChanged;
    bool changed = kindChanged;
    const ZUZCoPointXY points[3] = {start, middle, end};
    for (int i = 0; i < 3; ++i) changed |= ZUZ::SetAttribute(backShape_.sectorPoints[i], ChildToLocal(points[i]));
    return changed;
}

bool ZUZCtSurroundPan::ResetBackShape() {
    bool changed = ZUZ::SetAttribute(backShape_.kind, kBackSector);
    for (ZUZCoPointXY& point : backShape_.sectorPoints) changed |= ZUZ::SetAttribute(point, ZUZ::CoPointZero);
    changed |= ZUZ::SetAttribute(backShape_.circleRadius, 0.0);
    changed |= ZUZ::SetAttribute(backShape_.lineAngle, 0.0);
    ZUZCoPointXY middle, plus, minus;
    if (const ZUZShSrndPanPointB* left = LeftSpreadThumb(); left && left->GetSpreadPoints(middle, plus, minus))
        changed |= SetBackShapePoints(kBackSector, plus, middle, minus);
    return changed;
}

// The arcs' bounding box: their four ends, pushed out to the full radius
// on every axis direction an arc passes.
bool ZUZCtSurroundPan::UpdateDiversityRect() {
    const GRP<ZUZCoordSystem> system = GetActiveCoordSystem();
    if (!system) return false;
    const float width = std::max(GetLineInfoConst(1, 0).GetLineWidth(), GetLineInfoConst(5, 0).GetLineWidth());
    const double r = std::max(backShape_.arcRadiusR, backShape_.arcRadiusL) + width;
    double a = 0, s = 0, d = 0;
    GetDiversityAngles(a, s, d);
    if (!HasSpreadPoints()) s = 0;
    const ZUZCoPointXY ends[4] = {ZUZ::PolarPoint(r, a - s + d), ZUZ::PolarPoint(r, a - s - d),
                                  ZUZ::PolarPoint(r, a + s + d), ZUZ::PolarPoint(r, a + s - d)};
    ZUZCoRectXY box(ends[0], ends[0]);
    for (const ZUZCoPointXY& p : ends) {
        box.x1 = std::min(box.x1, p.x);
        box.x2 = std::max(box.x2, p.x);
        box.y1 = std::max(box.y1, p.y);
        box.y2 = std::min(box.y2, p.y);
    }
    // An arc holds an axis direction when that direction, taken within half
    // a turn of the arc's centre, lies closer than the diversity: an arc
    // around 315 degrees passes 0 as well as 270.
    const auto passes = [d, a, s](double axis) {
        return d > std::fabs(std::remainder(axis - (a + s), 360)) || d > std::fabs(std::remainder(axis - (a - s), 360));
    };
    if (passes(180)) box.x1 = -r;
    if (passes(90)) box.y1 = r;
    if (passes(0)) box.x2 = r;
    if (passes(270)) box.y2 = -r;
    GGeoRect<float> px = system->CoToPx(box);
    px = GGeoRect<float>(px.left - 3, px.top - 3, px.right + 3, px.bottom + 3);
    return ZUZ::SetAttribute(backShape_.diversityRect, px);
}

long ZUZCtSurroundPan::GetDiversityBlend() const {
    return static_cast<long>(std::trunc(GetNormValue(kValueRadius) * 200.0f)) + 55;
}

GILine ZUZCtSurroundPan::GetBlendedArcLine(long firstPart, long secondPart) const {
    GILine line = GetLineInfoConst(firstPart, 0);
    const GILine far = GetLineInfoConst(secondPart, 0);
    const long g = std::clamp(GetDiversityBlend(), 0L, 255L);
    const auto blend = [g](uint8_t p, uint8_t q) {
        return static_cast<uint8_t>((g * (q + 1) + (255 - g) * (p + 1)) / 256);
    };
    const GRGB near = line.GetLineColor(), to = far.GetLineColor();
    GRGB colour = near;
    colour.a = blend(near.a, to.a);
    colour.r = blend(near.r, to.r);
    colour.g = blend(near.g, to.g);
    colour.b = blend(near.b, to.b);
    line.SetColor(colour);
    line.SetWidth(line.GetLineWidth() + static_cast<float>(g) / 255.0f * (far.GetLineWidth() - line.GetLineWidth()));
    return line;
}

bool ZUZCtSurroundPan::DrawGuide(GPort& port, const ZUZPxPoint& centre) const {
    const GILine line = GetLineInfoConst(0, 0);
    if (!LineVisible(line)) return false;
    GPath path = Stroke(line);
    if (backShape_.kind == kBackCircle && backShape_.circleRadius > 0) {
        path.AddCircle(GGeoPoint<float>(centre.x, centre.y), static_cast<float>(backShape_.circleRadius));
    } else if (backShape_.kind == kBackLine) {
        path.AddMoveTo(PxAt(centre, kLineReach, backShape_.lineAngle));
        path.AddLineTo(PxAt(centre, kLineReach, backShape_.lineAngle + 180));
    } else {
        return false;
    }
    path.DrawInPort(&port);
    return true;
}

bool ZUZCtSurroundPan::DrawSector(GPort& port, const ZUZPxPoint& centre) const {
    if (backShape_.kind != kBackSector || !HasSpreadPoints()) return false;
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    const GIFill fill = GetFillInfoConst(0, 0);
    if (!system || fill.GetFillColor().a == 0) return false;
    const ZUZPxPoint p1 = system->CoToPx(backShape_.sectorPoints[0]);
    const ZUZPxPoint p2 = system->CoToPx(backShape_.sectorPoints[2]);
    const float r = std::hypot(p1.x - centre.x, p1.y - centre.y);
    const float a1 = PolarAngle(GGeoPoint<float>(p1.x - centre.x, centre.y - p1.y));
    const float a2 = PolarAngle(GGeoPoint<float>(p2.x - centre.x, centre.y - p2.y));
    const int32_t steps = GetSectorArcPoints(r);
    if (!(r > 0) || a1 == a2 || steps <= 1) return false;
    GPath path = ZUZStyledPath(GILine(), fill);
    static_cast<GILine&>(path).SetWidth(0);
    // From the centre out to the first end, clockwise over the arc's points
    // to the second end, and back.
    path.AddPie(GGeoPoint<float>(centre.x, centre.y), r, a1, a2, steps - 1, 0);
    path.DrawInPort(&port);
    return true;
}

bool ZUZCtSurroundPan::DrawDiversityArcs(GPort& port, const ZUZPxPoint& centre) const {
    double a = 0, s = 0, d = 0;
    GetDiversityAngles(a, s, d);
    const uint8_t g = static_cast<uint8_t>(std::clamp(GetDiversityBlend(), 0L, 255L));
    // One arc around a direction, or a dot where the diversity is 0.
    const auto arc = [&](GILine line, double radius, double around, double length, float dotRadius) {
        if (radius <= 0 || line.GetLineWidth() == 0 || line.GetLineColor().a == 0) return;
        GPath path = Stroke(line);
        if (d != 0) {
            path.AddArc(GGeoPoint<float>(centre.x, centre.y), static_cast<float>(radius),
                        static_cast<float>(around + d), static_cast<float>(around - d), GetDiversityArcPoints(length),
                        0);
        } else {
            path.AddCircle(PxAt(centre, radius, around), dotRadius);
        }
        path.DrawInPort(&port);
    };
    const auto withAlpha = [g](GILine line) {
        GRGB colour = line.GetLineColor();
        colour.a = g;
        line.SetColor(colour);
        return line;
    };
    const TBackShapeInfo& b = backShape_;
    if (HasSpreadPoints()) {
        const double length = (std::fabs(s) + d) / 360 * 2 * kPi * std::max(b.arcRadiusR, b.arcRadiusL);
        const GILine right = GetBlendedArcLine(1, 2);
        arc(right, b.arcRadiusR, a - s, length, right.GetLineWidth() / 2);
        const GILine left = withAlpha(GetBlendedArcLine(5, 6));
        arc(left, b.arcRadiusL, a + s, length, left.GetLineWidth() / 2);
    } else {
        const double length = d / 360 * 2 * kPi * b.arcRadiusC;
        arc(withAlpha(GetBlendedArcLine(3, 4)), b.arcRadiusC, a, length, 1);
    }
    return true;
}

bool ZUZCtSurroundPan::DrawBack(GPort& port, const GGeoRect<float>&) {
    if (HasDragImage()) return false;
    GPortSaver saver(&port);
    const Rect frame = GetFrame();
    const ZUZPxPoint centre((frame.right - frame.left) / 2, (frame.bottom - frame.top) / 2);
    const bool drawn = DrawGuide(port, centre) | DrawSector(port, centre);
    if (!HasValue(kValueDiversity)) return drawn;
    return DrawDiversityArcs(port, centre);
}

void ZUZCtSurroundPan::HandleOpened() {
    ZUZControl::HandleOpened();
    ResetBackShape();
    UpdateDiversityRect();
}

void ZUZCtSurroundPan::ValueChanged(bool invalidate, bool notify, bool force, long id) {
    ZUZControl::ValueChanged(invalidate, notify, force, id);
    if (id < kValueAngle || id > kValueDiversity) return;
    // The sector follows the source whether or not the panner shows arcs
    // (the binaural panner has none); a drag keeps its own guide. The
    // centre thumb's redraw area already covers the sector.
    if (!IsTracking()) ResetBackShape();
    if (!HasValue(kValueDiversity)) return;
    GGeoRect<float> area = backShape_.diversityRect;
    UpdateDiversityRect();
    area |= backShape_.diversityRect;
    if (!area.IsEmpty()) {
        InvalidatePxRect(area, 0);
        InvalidateLocalRect(GetGraphRect());
    }
}
