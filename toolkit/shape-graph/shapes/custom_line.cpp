#include "toolkit/shape-graph/shapes/custom_line.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/shapes/styled_path.h"
#include "toolkit/shape-graph/values/point_handlers.h"

ZUZShCustomLine_XY::ZUZShCustomLine_XY(const std::string& name, ZUZObject* parent, long group, long id,
                                       const GRP<ZUZValue>& x, const GRP<ZUZValue>& y)
    : ZUZShape(name, parent, group, id) {
    if (x || y) SetValueHandler(0, ZUZVhPosition2D_XY::Create(x, y));
    SetPartMask(kPartLine);
    SetPartInfo(kPartLine, {1, 0, 0});
    SetPartInfo(kPartArea, {0, 1, 0});
}

bool ZUZShCustomLine_XY::SetPoints(long n, const double* x, const double* y) {
    if (n == 0) return false;
    points_.clear();
    for (long i = 0; i < n; ++i) points_.emplace_back(x[i], y[i]);
    return true;
}

bool ZUZShCustomLine_XY::SetPoints(long n, const float* x, const float* y) {
    if (n == 0) return false;
    points_.clear();
    for (long i = 0; i < n; ++i) points_.emplace_back(x[i], y[i]);
    return true;
}

// An even-odd ray cast: every edge that spans the point's height and lies
// to the right of it flips the answer. One pass over the edges, the closing
// edge included.
bool ZUZShCustomLine_XY::InsideArea(const ZUZCoPointXY& t) const {
    const size_t n = points_.size();
    if (n < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const ZUZCoPointXY& a = points_[i];
        const ZUZCoPointXY& b = points_[j];
        if ((a.y > t.y) != (b.y > t.y) && t.x < (b.x - a.x) * (t.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool ZUZShCustomLine_XY::NearLine(const ZUZCoPointXY& t) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (!system) return false;
    const float tolerance = GetPxTolerance();
    const double dx = system->DXPxToCo(tolerance), dy = system->DYPxToCo(tolerance);
    const float radius = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    for (size_t i = 1; i < points_.size(); ++i) {
        const ZUZCoPointXY foot = ZUZCoLineXY(points_[i - 1], points_[i]).GetPerpendicularFoot(t);
        const double ex = foot.x - t.x, ey = foot.y - t.y;
        if (radius >= std::sqrt(static_cast<float>(ex * ex + ey * ey))) return true;
    }
    return false;
}

bool ZUZShCustomLine_XY::HitTest(const ZUZCoPointXY& point) const {
    return IsFillShown() ? InsideArea(point) : NearLine(point);
}

bool ZUZShCustomLine_XY::IntersectsRect(const ZUZCoRectXY& r) const {
    const ZUZCoPointXY c0(r.x1, r.y1), c1(r.x2, r.y1), c2(r.x2, r.y2), c3(r.x1, r.y2);
    const ZUZCoLineXY edges[] = {{c3, c0}, {c0, c1}, {c1, c2}, {c2, c3}};
    std::vector<ZUZCoLineXY> segments;
    const size_t n = points_.size();
    if (IsFillShown() && n > 1) segments.emplace_back(points_[n - 1], points_[0]);
    for (size_t i = 1; i < n; ++i) segments.emplace_back(points_[i - 1], points_[i]);
    for (const ZUZCoLineXY& edge : edges) {
        for (const ZUZCoLineXY& segment : segments) {
            if (edge.Intersects(segment) || r.Contains(segment.p1.x, segment.p1.y) ||
                r.Contains(segment.p2.x, segment.p2.y)) {
                return true;
            }
        }
    }
    return HitTest(c0) || HitTest(c1) || HitTest(c2) || HitTest(c3);
}

ZUZCoPointXY ZUZShCustomLine_XY::GetCoPosition() const {
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    return handler ? handler->GetPoint() : ZUZ::CoPointZero;
}

bool ZUZShCustomLine_XY::UpdateValueRect() {
    if (points_.empty()) return StoreValueRect(ZUZ::CoRectEmpty);
    ZUZCoRectXY bounds(points_[0], points_[0]);
    for (const ZUZCoPointXY& p : points_) {
        bounds.x1 = std::min(bounds.x1, p.x);
        bounds.x2 = std::max(bounds.x2, p.x);
        bounds.y1 = std::max(bounds.y1, p.y);
        bounds.y2 = std::min(bounds.y2, p.y);
    }
    if (const GRP<ZUZCoordSystem> system = GetParentCoordSystem()) {
        const float width = GetPartLineInfo(kPartLine).GetLineWidth();
        const ZUZCoPointXY grow = system->DPxToCo(ZUZPxPoint(width, width));
        float margin = std::sqrt(static_cast<float>(grow.x * grow.x + grow.y * grow.y));
        if (bounds.x1 == bounds.x2 || bounds.y1 == bounds.y2) margin /= 2;
        bounds.Inset(-margin, -margin);
    }
    return StoreValueRect(bounds);
}

ZUZHotSpot ZUZShCustomLine_XY::OnZUZTestAction(const ZUZCoPointXY& point) {
    const ZUZHotSpot own = ZUZShape::OnZUZTestAction(point);
    if (own.part != 0) return own;
    if (!HitTest(point)) return ZUZ::HotSpotNone;
    const GRP<ZUZValueHandler> handler = GetValueHandler(0);
    const GRP<ZUZValue> value = handler ? handler->GetValue(0) : GRP<ZUZValue>();
    if (!value) return own;
    const bool onLine = !IsFillShown() || NearLine(point);
    return ZUZHotSpot(GetRP(), onLine ? kPartLine : kPartArea, value->GetID());
}

bool ZUZShCustomLine_XY::Dragged(const ZUZHotSpot& hit) const {
    return (hit.part == kPartLine || hit.part == kPartArea) && GetValueHandler(0);
}

GGeoRect<float> ZUZShCustomLine_XY::OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) {
    ZUZShape::OnZUZBeginAction(hit, point);
    if (Dragged(hit)) GetValueHandler(0)->BeginActionPoint(point);
    return ZUZ::PxRectEmpty;
}

GGeoRect<float> ZUZShCustomLine_XY::OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                                 bool wasInside) {
    GGeoRect<float> area = ZUZShape::OnZUZAction(hit, point, inside, wasInside);
    if (Dragged(hit)) area |= GetValueHandler(0)->ActionPoint(point);
    return area;
}

GGeoRect<float> ZUZShCustomLine_XY::OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) {
    GGeoRect<float> area;
    if (Dragged(hit)) area |= GetValueHandler(0)->EndActionPoint(point);
    return area | ZUZShape::OnZUZEndAction(hit, point, inside);
}

bool ZUZShCustomLine_XY::DrawBack(GPort& port, const GGeoRect<float>&) {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    if (HasDragImage() || !system || points_.empty()) return false;
    GPortSaver saver(&port);
    GIFill fill = GetPartFillInfo(kPartArea);
    // An area left out of the part mask is neither hit nor filled.
    if (!IsFillShown()) fill.SetNoFill();
    const GILine line = GetPartLineInfo(kPartLine);
    if (!ZUZStylesDraw(line, fill)) return false;
    GPath path = ZUZStyledPath(line, fill);
    for (size_t i = 0; i < points_.size(); ++i) {
        const ZUZPxPoint p = system->CoToPx(points_[i]);
        if (i == 0) {
            path.AddMoveTo(p.x, p.y);
        } else {
            path.AddLineTo(p.x, p.y);
        }
    }
    path.DrawInPort(&port);
    return true;
}
