#include "toolkit/shape-graph/controls/surround_pan_thumbs.h"

#include <algorithm>
#include <cmath>

#include "toolkit/shape-graph/controls/surround_pan.h"
#include "toolkit/shape-graph/core/co_line.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/values/value_handlers.h"

namespace {

constexpr unsigned long kOpenFlags = 0x11;

// The foot of the point on the line through the centre in a direction.
ZUZCoPointXY FootOnDiameter(const ZUZCoPointXY& point, double degrees) {
    return ZUZCoLineXY(ZUZ::PolarPoint(1, degrees), ZUZ::PolarPoint(1, degrees + 180)).GetPerpendicularFoot(point);
}

void Open(const GRP<ZUZValue>& value) {
    if (value) value->SetFlags(kOpenFlags);
}

}  // namespace

// ---- Shared ----

ZUZShSrndPanPoint::ZUZShSrndPanPoint(const std::string& name, ZUZObject* parent, long group, long id,
                                     const GRP<ZUZValue>& radius, const GRP<ZUZValue>& direction)
    : ZUZShPointB(name, parent, group, id, radius, direction) {}

ZUZCtSurroundPan* ZUZShSrndPanPoint::Panner() const { return dynamic_cast<ZUZCtSurroundPan*>(GetControl()); }

GRP<ZUZValue> ZUZShSrndPanPoint::HandlerValue(long handler, long index) const {
    const GRP<ZUZValueHandler> found = FindValueHandler(handler);
    return found ? found->GetValue(index) : GRP<ZUZValue>();
}

bool ZUZShSrndPanPoint::HasPolarValues() const { return HandlerValue(0, 0) && HandlerValue(0, 1); }

// Radius plus tolerance in value units on each axis; the y axis may run
// upwards, so its reach counts as a magnitude.
bool ZUZShSrndPanPoint::CatchReach(ZUZCoPointXY& reach) const {
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    const float r = GetRadius();
    if (r <= 0 || !system) return false;
    const float t = GetPxTolerance();
    reach = {system->DXPxToCo(t) + system->DXPxToCo(r),
             std::fabs(system->DYPxToCo(t)) + std::fabs(system->DYPxToCo(r))};
    return true;
}

bool ZUZShSrndPanPoint::HitTestCatchBox(const ZUZCoPointXY& point) const {
    ZUZCoPointXY reach;
    if (!CatchReach(reach)) return false;
    const ZUZCoPointXY at = GetCoPosition();
    return reach.x > std::fabs(at.x - point.x) && reach.y > std::fabs(at.y - point.y);
}

bool ZUZShSrndPanPoint::IntersectsRect(const ZUZCoRectXY& rect) const {
    ZUZCoPointXY reach;
    if (!CatchReach(reach)) return false;
    const ZUZCoPointXY d = GetParentCoordSystem()->GetCoDistance(GetCoPosition(), rect, true);
    return reach.x > std::fabs(d.x) && reach.y > std::fabs(d.y);
}

ZUZHotSpot ZUZShSrndPanPoint::OnZUZTestAction(const ZUZCoPointXY& point) {
    const ZUZHotSpot own = ZUZShape::OnZUZTestAction(point);
    if (own.part != 0) return own;
    const GRP<ZUZValue> radius = HandlerValue(0, 0);
    if (!radius || !IsBodyPartActive() || !HitTestCatchBox(point)) return ZUZ::HotSpotNone;
    return ZUZHotSpot(GetRP(), kPartPoint, radius->GetID());
}

GGeoRect<float> ZUZShSrndPanPoint::OnZUZTouch(const ZUZHotSpot& hit, const ZUZCoPointXY& point, long mode) {
    if (!Panner()) return {};
    return ZUZShape::OnZUZTouch(hit, point, mode);
}

GGeoRect<float> ZUZShSrndPanPoint::OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) {
    if (!HasPolarValues() || !Panner()) return {};
    // Every drag starts afresh: a first move onto the last drag's final
    // point is a real move.
    lastActionPoint_ = ZUZCoPointXY(std::nan(""), std::nan(""));
    return ZUZShPointB::OnZUZBeginAction(hit, point);
}

GGeoRect<float> ZUZShSrndPanPoint::OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                               bool wasInside) {
    if (point == lastActionPoint_) return {};
    lastActionPoint_ = point;
    ZUZCtSurroundPan* panner = Panner();
    if (!HasPolarValues() || !panner) return {};
    const ZUZCoPointXY p = panner->GetActionMode() == ZUZCtSurroundPan::kModeAngleFixed ? FollowLine(point) : point;
    const ZUZCoRectXY before = GetCoRect();
    GGeoRect<float> area = ZUZShPointB::OnZUZAction(hit, p, inside, wasInside);
    // The old arc is redrawn too.
    if (const GRP<ZUZCoordSystem> system = GetParentCoordSystem()) area |= system->CoToPx(before);
    return area;
}

GGeoRect<float> ZUZShSrndPanPoint::OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) {
    // The release writes the last position forced and clears the clicked
    // state; values the mode keeps locked ignore that write, then open.
    GGeoRect<float> area = ZUZShPointB::OnZUZEndAction(hit, point, inside);
    OpenValues();
    return area;
}

GGeoRect<float> ZUZShSrndPanPoint::OnZUZKey(const ZUZHotSpot& hit, const GModifier& modifiers) {
    if (!HasPolarValues() || !Panner()) return {};
    GGeoRect<float> area = ZUZShPointB::OnZUZKey(hit, modifiers);
    if (const GRP<ZUZCoordSystem> system = GetParentCoordSystem()) area |= system->CoToPx(GetCoRect());
    return area;
}

// The box of the thumb itself, grown over the spread arc. A side reaches
// the full radius where the arc, running counter-clockwise from the second
// end through the middle to the first, passes that axis direction.
bool ZUZShSrndPanPoint::UpdateValueRect() {
    const bool own = ZUZShPointB::UpdateValueRect();
    if (!IsSpreadShown()) return own;
    ZUZCoRectXY box = GetCoRect();
    const ZUZCoPointXY size = box.GetSize();
    const ZUZCoPointXY half(size.x / 2, size.y / 2);
    box.Normalize();
    const GRP<ZUZValue> radius = HandlerValue(0, 0);
    ZUZCoPointXY m, e1, e2;
    if (!radius || !GetArc(m, e1, e2)) return StoreValueRect(box) || own;
    const double r = radius->GetValue();
    const ZUZCoRectXY arc((e1.y < 0 && m.y > 0) || (e2.y > 0 && m.y < 0) ? -r : std::min(e1.x, e2.x),
                          (e1.x < 0 && m.x > 0) || (e2.x > 0 && m.x < 0) ? r : std::max(e1.y, e2.y),
                          (e1.y > 0 && m.y < 0) || (e2.y < 0 && m.y > 0) ? r : std::max(e1.x, e2.x),
                          (e1.x > 0 && m.x < 0) || (e2.x < 0 && m.x > 0) ? -r : std::min(e1.y, e2.y));
    return StoreValueRect(GrowOverArc(box, arc, half)) || own;
}

// ---- Centre thumb ----

ZUZShSrndPanPointA::ZUZShSrndPanPointA(const std::string& name, ZUZObject* parent, long group, long id,
                                       const GRP<ZUZValue>& radius, const GRP<ZUZValue>& angle,
                                       const GRP<ZUZValue>& spreadL, const GRP<ZUZValue>& spreadR)
    : ZUZShSrndPanPoint(name, parent, group, id, radius, angle) {
    if (spreadL) SetValueHandler(1, ZUZVhPosition::Create(spreadL));
    if (spreadR) SetValueHandler(2, ZUZVhPosition::Create(spreadR));
}

GRP<ZUZShSrndPanPointA> ZUZShSrndPanPointA::Create(const std::string& name, ZUZObject* parent, long group, long id,
                                                   const GRP<ZUZValue>& radius, const GRP<ZUZValue>& angle,
                                                   const GRP<ZUZValue>& spreadL, const GRP<ZUZValue>& spreadR) {
    return GRP<ZUZShSrndPanPointA>(new ZUZShSrndPanPointA(name, parent, group, id, radius, angle, spreadL, spreadR));
}

bool ZUZShSrndPanPointA::GetSpreadPoints(ZUZCoPointXY& first, ZUZCoPointXY& second) const {
    const GRP<ZUZValue> radius = HandlerValue(0, 0), angle = HandlerValue(0, 1);
    const GRP<ZUZValue> left = HandlerValue(1, 0), right = HandlerValue(2, 0);
    if (!radius || !angle || !left || !right) return false;
    const double v = angle->GetValue();
    const auto nearAngle = [v](double u) {
        if (std::fabs(u - v) > 180) u += u < v ? 360 : -360;
        return u;
    };
    const double u = nearAngle(left->GetValue()), w = nearAngle(right->GetValue());
    first = ZUZ::PolarPoint(radius->GetValue(), std::max(u, w));
    second = ZUZ::PolarPoint(radius->GetValue(), std::min(u, w));
    return true;
}

void ZUZShSrndPanPointA::OpenValues() {
    Open(HandlerValue(0, 0));
    Open(HandlerValue(0, 1));
    Open(HandlerValue(1, 0));
    Open(HandlerValue(2, 0));
}

ZUZCoPointXY ZUZShSrndPanPointA::FollowLine(const ZUZCoPointXY& point) {
    const double a = HandlerValue(0, 1)->GetValue();
    const ZUZCoPointXY foot = FootOnDiameter(point, a);
    const double alpha = ZUZ::WrapAngleToRange(foot.GetAngle(), 270, -90);
    if (std::fabs(alpha - a) > 90) {
        if (ZUZCtSurroundPan* panner = Panner()) {
            panner->FlipAngle();
            panner->MirrorSpread();
        }
    }
    return foot;
}

bool ZUZShSrndPanPointA::GetArc(ZUZCoPointXY& middle, ZUZCoPointXY& first, ZUZCoPointXY& second) const {
    middle = GetCoPosition();
    return GetSpreadPoints(first, second);
}

ZUZCoRectXY ZUZShSrndPanPointA::GrowOverArc(const ZUZCoRectXY& own, const ZUZCoRectXY& arc,
                                            const ZUZCoPointXY& half) const {
    // The field's centre stays inside: the sector is drawn from it.
    ZUZCoRectXY r(std::min({own.x1, arc.x1, 0.0}), std::max({own.y1, arc.y1, 0.0}),
                  std::max({own.x2, arc.x2, 0.0}), std::min({own.y2, arc.y2, 0.0}));
    r.Inset(-(std::max(half.x, 1.0) + 4), -(std::max(half.y, 1.0) + 4));
    return r;
}

// ---- Spread thumbs ----

ZUZShSrndPanPointB::ZUZShSrndPanPointB(const std::string& name, ZUZObject* parent, long group, long id,
                                       const GRP<ZUZValue>& radius, const GRP<ZUZValue>& spread,
                                       const GRP<ZUZValue>& angle)
    : ZUZShSrndPanPoint(name, parent, group, id, radius, spread) {
    if (angle) SetValueHandler(1, ZUZVhPosition::Create(angle));
    SetPartMask(GetPartMask() | kSpreadShown);
}

GRP<ZUZShSrndPanPointB> ZUZShSrndPanPointB::Create(const std::string& name, ZUZObject* parent, long group, long id,
                                                   const GRP<ZUZValue>& radius, const GRP<ZUZValue>& spread,
                                                   const GRP<ZUZValue>& angle) {
    return GRP<ZUZShSrndPanPointB>(new ZUZShSrndPanPointB(name, parent, group, id, radius, spread, angle));
}

bool ZUZShSrndPanPointB::GetSpreadPoints(ZUZCoPointXY& middle, ZUZCoPointXY& plus, ZUZCoPointXY& minus) const {
    const GRP<ZUZValue> radius = HandlerValue(0, 0), own = HandlerValue(0, 1), angle = HandlerValue(1, 0);
    if (!radius || !own || !angle) return false;
    const double r = radius->GetValue(), a = angle->GetValue();
    double h = std::fabs(own->GetValue() - a);
    if (h > 180) h = 360 - h;
    middle = ZUZ::PolarPoint(r, a);
    plus = ZUZ::PolarPoint(r, a + h);
    minus = ZUZ::PolarPoint(r, a - h);
    return true;
}

void ZUZShSrndPanPointB::OpenValues() {
    Open(HandlerValue(0, 0));
    Open(HandlerValue(0, 1));
}

ZUZCoPointXY ZUZShSrndPanPointB::FollowLine(const ZUZCoPointXY& point) {
    const double s = HandlerValue(0, 1)->GetValue();
    const ZUZCoPointXY foot = FootOnDiameter(point, s);
    const double turned = ZUZCtSurroundPan::GetCoAngle360(foot.GetAngle()) - ZUZCtSurroundPan::GetCoAngle360(s);
    if (std::fabs(turned) > 90) {
        // The spread values follow the angle through their models.
        if (ZUZCtSurroundPan* panner = Panner()) panner->FlipAngle();
    }
    return foot;
}

bool ZUZShSrndPanPointB::GetArc(ZUZCoPointXY& middle, ZUZCoPointXY& first, ZUZCoPointXY& second) const {
    return GetSpreadPoints(middle, first, second);
}

ZUZCoRectXY ZUZShSrndPanPointB::GrowOverArc(const ZUZCoRectXY& own, const ZUZCoRectXY& arc,
                                            const ZUZCoPointXY&) const {
    ZUZCoRectXY r(std::min(own.x1, arc.x1), std::max(own.y1, arc.y1), std::max(own.x2, arc.x2),
                  std::min(own.y2, arc.y2));
    r.Inset(-1, -1);
    return r;
}
