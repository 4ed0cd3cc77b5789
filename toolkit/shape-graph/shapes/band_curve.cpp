#include "toolkit/shape-graph/shapes/band_curve.h"

#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/values/value_handlers.h"

ZUZShCustomLine_XYFGQ::ZUZShCustomLine_XYFGQ(const std::string& name, ZUZObject* parent, long group, long id)
    : ZUZShCustomLine_XY(name, parent, group, id, {}, {}) {}

bool ZUZShCustomLine_XYFGQ::SetFGQValues(const GRP<ZUZValue>& frequency, const GRP<ZUZValue>& gain,
                                          const GRP<ZUZValue>& q) {
    bool registered = false;
    const auto add = [this, &registered](long id, const GRP<ZUZValue>& value) {
        if (value) registered |= SetValueHandler(id, ZUZVhRational::Create(value));
    };
    add(kHandlerFrequency, frequency);
    add(kHandlerGain, gain);
    add(kHandlerQ, q);
    return registered;
}

GRP<ZUZValue> ZUZShCustomLine_XYFGQ::HandledValue(long handlerId) const {
    const GRP<ZUZValueHandler> handler = GetValueHandler(handlerId);
    return handler ? handler->GetValue(0) : GRP<ZUZValue>();
}

// The curve takes an action wherever it is asked: the graph decides which
// band it asks.
ZUZHotSpot ZUZShCustomLine_XYFGQ::OnZUZTestAction(const ZUZCoPointXY& point) {
    const ZUZHotSpot own = ZUZObject::OnZUZTestAction(point);
    if (own.part != 0) return own;
    const GRP<ZUZValue> frequency = HandledValue(kHandlerFrequency);
    if (!frequency) return ZUZ::HotSpotNone;
    return ZUZHotSpot(GetRP(), kPartLine, frequency->GetID());
}

GGeoRect<float> ZUZShCustomLine_XYFGQ::OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) {
    const GGeoRect<float> area = ZUZShape::OnZUZBeginAction(hit, point);
    beginPoint_ = point;
    if (const GRP<ZUZValue> frequency = HandledValue(kHandlerFrequency)) startFreq_ = frequency->GetValue();
    if (const GRP<ZUZValue> gain = HandledValue(kHandlerGain)) startGain_ = gain->GetValue();
    // The press has marked the curve clicked in the base.
    return IsClicked() && !area.IsEmpty() ? area | GetPxInvalidRect(hit) : area;
}

GGeoRect<float> ZUZShCustomLine_XYFGQ::MoveBy(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool forced) {
    GGeoRect<float> area;
    if (const GRP<ZUZValue> frequency = HandledValue(kHandlerFrequency)) {
        area |= frequency->SetValue(startFreq_ + (point.x - beginPoint_.x), true, forced, true);
    }
    if (const GRP<ZUZValue> gain = HandledValue(kHandlerGain)) {
        area |= gain->SetValue(startGain_ + (point.y - beginPoint_.y), true, forced, true);
    }
    return area.IsEmpty() ? area : area | GetPxInvalidRect(hit);
}

GGeoRect<float> ZUZShCustomLine_XYFGQ::OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                                    bool wasInside) {
    return ZUZShape::OnZUZAction(hit, point, inside, wasInside) | MoveBy(hit, point, false);
}

GGeoRect<float> ZUZShCustomLine_XYFGQ::OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                                       bool inside) {
    const GGeoRect<float> area = MoveBy(hit, point, true);
    return area | ZUZShape::OnZUZEndAction(hit, point, inside);
}

GGeoRect<float> ZUZShCustomLine_XYFGQ::OnZUZModifierClick(const ZUZHotSpot&, const ZUZCoPointXY&,
                                                           const GModifier& modifiers) {
    const GRP<ZUZValueHandler> gain = GetValueHandler(kHandlerGain);
    return gain ? gain->HandleOptionClick(modifiers) : ZUZ::PxRectEmpty;
}
