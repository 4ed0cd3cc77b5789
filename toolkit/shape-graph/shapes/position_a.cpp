#include "toolkit/shape-graph/shapes/position_a.h"

#include "toolkit/images/image.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/values/value_handlers.h"

ZUZShPositionA::ZUZShPositionA(const std::string& name, ZUZObject* parent, long group, long id,
                               const GRP<ZUZValue>& x, const GRP<ZUZValue>& y, const GRP<ZUZValue>& z)
    : ZUZShPoint_XY(name, parent, group, id, x, y) {
    if (z) SetValueHandler(kHandlerThird, ZUZVhPosition::Create(z));
}

bool ZUZShPositionA::IsCutBand() const {
    const std::string& name = GetName();
    return name.find("Point1") != std::string::npos || name.find("Point8") != std::string::npos;
}

double ZUZShPositionA::ThirdMovement(const ZUZCoPointXY& point) const { return (point.y - beginY_) * direction_; }

double ZUZShPositionA::HalfDirection() const {
    if (IsCutBand()) return 1;
    const GRP<ZUZValueHandler> xy = GetValueHandler(0);
    const GRP<ZUZValue> y = xy ? xy->GetValue(1) : GRP<ZUZValue>();
    if (!y) return 1;
    const double middle = (y->GetMax() - y->GetMin()) * 0.5 + y->GetMin();
    return middle > y->GetValue() ? 1 : -1;
}

GGeoRect<float> ZUZShPositionA::OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) {
    if (hit.part != kPartPoint) return ZUZShPoint_XY::OnZUZBeginAction(hit, point);
    GGeoRect<float> area = ZUZShape::OnZUZBeginAction(hit, point);
    beginY_ = point.y;
    // The half the handle starts in holds for the whole drag: a handle
    // crossing the middle must not make the third value jump back.
    direction_ = HalfDirection();
    if (const GRP<ZUZValueHandler> xy = GetValueHandler(0)) area |= xy->BeginActionPoint(point);
    if (const GRP<ZUZValueHandler> third = GetValueHandler(kHandlerThird)) area |= third->BeginActionPosition(point.y);
    if (SetClicked(true) || !area.IsEmpty()) area |= GetPxInvalidRect(hit);
    return area;
}

GGeoRect<float> ZUZShPositionA::OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                            bool wasInside) {
    if (hit.part != kPartPoint) return ZUZShPoint_XY::OnZUZAction(hit, point, inside, wasInside);
    GGeoRect<float> area = ZUZShape::OnZUZAction(hit, point, inside, wasInside);
    const GRP<ZUZValueHandler> xy = GetValueHandler(0), third = GetValueHandler(kHandlerThird);
    if (!xy || !third || !xy->GetValue(0) || !xy->GetValue(1) || !third->GetValue(0)) return ZUZ::PxRectEmpty;
    const double d = ThirdMovement(point);
    area |= xy->ActionPoint(point);
    area |= third->ActionPosition(beginY_ + d);
    const GRGB colour = GetPartFillInfo(kPartPoint).GetFillColor();
    bool named = ApplyValueNameTo(xy->GetValue(0), colour);
    named |= ApplyValueNameTo(third->GetValue(0), colour);
    if (named || !area.IsEmpty()) area |= GetPxInvalidRect(hit);
    return area;
}

GGeoRect<float> ZUZShPositionA::OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) {
    if (hit.part != kPartPoint) return ZUZShPoint_XY::OnZUZEndAction(hit, point, inside);
    GGeoRect<float> area;
    const GRP<ZUZValueHandler> xy = GetValueHandler(0), third = GetValueHandler(kHandlerThird);
    bool changed = false;
    if (xy && third && xy->GetValue(0) && xy->GetValue(1) && third->GetValue(0)) {
        const double d = ThirdMovement(point);
        area |= xy->EndActionPoint(point);
        area |= third->EndActionPosition(beginY_ + d);
        changed |= ApplyValueName(xy->GetValue(0));
        changed |= ApplyValueName(third->GetValue(0));
    }
    // The click always ends with the drag.
    changed |= SetClicked(false);
    if (changed || !area.IsEmpty()) area |= GetPxInvalidRect(hit);
    return area | ZUZShape::OnZUZEndAction(hit, point, inside);
}

GGeoRect<float> ZUZShPositionA::OnZUZModifierClick(const ZUZHotSpot&, const ZUZCoPointXY&,
                                                   const GModifier& modifiers) {
    const GRP<ZUZValueHandler> third = GetValueHandler(kHandlerThird);
    return third ? third->HandleOptionClick(modifiers) : ZUZ::PxRectEmpty;
}

bool ZUZShPositionA::OnZUZUpdateCursor(const ZUZHotSpot&, const GModifier&, bool) {
    ZUZGraphHost* control = GetControl();
    if (!control) return false;
    return control->ShowMouseShape(GetImage(1), GetImageOffset(1));
}
