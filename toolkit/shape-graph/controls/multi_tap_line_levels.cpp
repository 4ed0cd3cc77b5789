#include "toolkit/shape-graph/controls/multi_tap_line_levels.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/shape-graph/controls/multi_tap_graph.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/values/value_handlers.h"
#include "toolkit/views/controls/control.h"

namespace {

void RegisterLevel(ZUZObject& shape, long handler, const GRP<ZUZValue>& value) {
    if (value) shape.SetValueHandler(handler, ZUZVhPosition::Create(value));
}

double LevelOf(const ZUZShLineMultiTapDelay& shape, long handler) {
    const GRP<ZUZValue> value = shape.HandlerValue(handler);
    return value ? value->GetValue() : ZUZShLineMultiTapDelay::kNoLevel;
}

bool InStemBand(const ZUZShLineMultiTapDelay& shape, const ZUZCoPointXY& point) {
    const GRP<ZUZCoordSystem> system = shape.GetParentCoordSystem();
    if (!system) return false;
    const ZUZPxPoint at = system->CoToPx(point), anchor = system->CoToPx(shape.GetCoPosition());
    const GGeoRect<float>& stem = shape.GetGeometry().stem;
    const float catchPx = shape.GetPxTolerance();
    const float dx = at.x - anchor.x, dy = at.y - anchor.y;
    return stem.left - catchPx <= dx && dx < stem.right + catchPx && stem.top <= dy && dy < stem.bottom;
}

std::string TextWithUnit(const ZUZShLineMultiTapDelay& shape, long valueId) {
    const ZUZGraphMultiTapDelay* graph = shape.GetGraph();
    if (!graph) return {};
    const std::string unit = graph->GetValueUnit(valueId);
    return unit.empty() ? graph->GetValueText(valueId) : graph->GetValueText(valueId) + " " + unit;
}

}  // namespace

// ---- A: a bar or a band ----

ZUZShLineMultiTapDelayA::ZUZShLineMultiTapDelayA(const std::string& name, ZUZObject* parent, long id,
                                                 const GRP<ZUZValue>& x, const GRP<ZUZValue>& yLow,
                                                 const GRP<ZUZValue>& yHigh, const GRP<ZUZValue>& stateM,
                                                 const GRP<ZUZValue>& stateX, const GRP<ZUZValue>& visible,
                                                 const GRP<ZUZValue>& selected)
    : ZUZShLineMultiTapDelay(name, parent, id, x, stateM, stateX, visible, selected) {
    RegisterLevel(*this, kHandlerLow, yLow);
    RegisterLevel(*this, kHandlerHigh, yHigh);
    SetPartMask(GetPartMask() | kPartLow);
    SetPartInfo(kPartLow, {kLowStyle, 0, 0});
    SetPartInfo(kPartHigh, {kHighStyle, 0, 0});
    SetPartInfo(kPartBand, {kBandStyle, 0, 0});
}

double ZUZShLineMultiTapDelayA::GetLowLevel() const { return LevelOf(*this, kHandlerLow); }
double ZUZShLineMultiTapDelayA::GetHighLevel() const { return LevelOf(*this, kHandlerHigh); }

bool ZUZShLineMultiTapDelayA::HasHighPart() const {
    const GRP<ZUZValue> high = HandlerValue(kHandlerHigh);
    const ZUZGraphMultiTapDelay* graph = GetGraph();
    return high && (GetPartMask() & kPartHigh) != 0 && graph && graph->GetValueParamId(high->GetID()) != 0;
}

// Over a band the quarter nearest each level picks that level and the
// middle half both; a single level is picked anywhere on the stem.
ZUZHotSpot ZUZShLineMultiTapDelayA::OnZUZTestAction(const ZUZCoPointXY& point) {
    const ZUZHotSpot base = ZUZShLineMultiTapDelay::OnZUZTestAction(point);
    if (base.part != 0) return base;
    const GRP<ZUZValue> x = HandlerValue(kHandlerX), low = HandlerValue(kHandlerLow);
    if (!InStemBand(*this, point) || !x || !low || !HandlerValue(kHandlerHigh)) return ZUZ::HotSpotNone;
    const double a = GetLowLevel(), b = GetHighLevel(), y = point.y;
    long part = kPartLow;
    if (HasLowPart() && HasHighPart()) {
        const double d = std::abs(a - b) * 0.25;
        if (a > b) part = y <= b + d ? kPartHigh : y >= a - d ? kPartLow : kPartBand;
        else part = y >= b - d ? kPartHigh : y <= a + d ? kPartLow : kPartBand;
    }
    const long valueId = part == kPartHigh ? HandlerValue(kHandlerHigh)->GetID() : low->GetID();
    return ZUZHotSpot(GetRP(), part, valueId);
}

GGeoRect<float> ZUZShLineMultiTapDelayA::ForLevels(long part, const auto& action) {
    GGeoRect<float> area;
    if (part == kPartLow || part == kPartBand) area |= action(kHandlerLow);
    if (part == kPartHigh || part == kPartBand) area |= action(kHandlerHigh);
    return area;
}

GGeoRect<float> ZUZShLineMultiTapDelayA::OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) {
    const bool wasClicked = IsClicked();
    GGeoRect<float> area = ZUZShLineMultiTapDelay::OnZUZBeginAction(hit, point);
    if (GetGraph() && IsOptionAlone()) return {};
    area |= ForLevels(hit.part, [&](long handler) {
        const GRP<ZUZValueHandler> h = GetValueHandler(handler);
        return h ? h->BeginActionPosition(point.y) : GGeoRect<float>();
    });
    if (!wasClicked && IsClicked()) area |= GetPxRect();
    return area;
}

GGeoRect<float> ZUZShLineMultiTapDelayA::OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                                     bool wasInside) {
    if (!GetGraph() || IsOptionAlone()) return {};
    const GGeoRect<float> base = ZUZShLineMultiTapDelay::OnZUZAction(hit, point, inside, wasInside);
    if (!base.IsEmpty()) return base;
    const GRGB colour = GetPartLine(kPartLow).GetLineColor();
    bool changed = false;
    GGeoRect<float> area = ForLevels(hit.part, [&](long handler) {
        const GRP<ZUZValueHandler> h = GetValueHandler(handler);
        if (!h) return GGeoRect<float>();
        const GGeoRect<float> moved = h->ActionPosition(point.y);
        changed |= !moved.IsEmpty();
        ApplyValueNameTo(h->GetValue(0), colour);
        return moved;
    });
    if (changed) area |= GetPxRect();
    return area;
}

GGeoRect<float> ZUZShLineMultiTapDelayA::OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                                        bool inside) {
    GGeoRect<float> area;
    if (GetGraph() && !IsOptionAlone()) {
        area |= ForLevels(hit.part, [&](long handler) {
            const GRP<ZUZValueHandler> h = GetValueHandler(handler);
            if (!h) return GGeoRect<float>();
            const GGeoRect<float> moved = h->EndActionPosition(point.y);
            ApplyValueName(h->GetValue(0));
            return moved;
        });
    }
    return area | ZUZShLineMultiTapDelay::OnZUZEndAction(hit, point, inside);
}

GGeoRect<float> ZUZShLineMultiTapDelayA::OnZUZModifierClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                                            const GModifier& modifiers) {
    constexpr int kOthers = GModifier::kShift | GModifier::kControl | GModifier::kCommand;
    ZUZShLineMultiTapDelay::OnZUZModifierClick(hit, point, modifiers);
    const bool optionAlone = (modifiers.GetBits() & GModifier::kOption) != 0 && (modifiers.GetBits() & kOthers) == 0;
    if (!GetGraph() || !optionAlone) return {};
    return ForLevels(hit.part, [&](long handler) {
        const GRP<ZUZValueHandler> h = GetValueHandler(handler);
        return h ? h->ResetToDefault() : GGeoRect<float>();
    });
}

GGeoRect<float> ZUZShLineMultiTapDelayA::OnValueHandlerChanged(bool force, long handlerId, long valueId) {
    // The value's own change already redraws the objects that show it.
    if (handlerId == kHandlerLow || handlerId == kHandlerHigh) return {};
    return ZUZShLineMultiTapDelay::OnValueHandlerChanged(force, handlerId, valueId);
}

bool ZUZShLineMultiTapDelayA::DrawLevelSegment(GPort& port, long part, float x, float y1, float y2) {
    // Over the band the two ends keep their own look.
    const ZUZGraphMultiTapDelay* graph = GetGraph();
    const bool bandHot = graph && graph->GetHoverHotSpot().part == kPartBand && part != kPartBand;
    if (bandHot) SetCurrentPart(part);
    const bool drawn = DrawSegment(port, GetPartLine(part), x, y1, y2);
    if (bandHot) SetCurrentPart(kPartBand);
    return drawn;
}

bool ZUZShLineMultiTapDelayA::DrawBody(GPort& port, const GGeoRect<float>& rect) {
    bool drawn = ZUZShLineMultiTapDelay::DrawBody(port, rect);
    ZUZPxPoint anchor;
    const GRP<ZUZValue> low = HandlerValue(kHandlerLow), high = HandlerValue(kHandlerHigh);
    if (!IsVisible() || !Anchor(anchor) || !low || !high || !(HasLowPart() || HasHighPart())) return drawn;
    GPortSaver saver(&port);
    const float x = anchor.x, lo = YToPx(low->GetValue()), hi = YToPx(high->GetValue());
    if (HasHighPart() && hi > lo) {
        const float third = (hi - lo) / 3;
        drawn |= DrawLevelSegment(port, kPartBand, x, hi - third, lo + third);
        drawn |= DrawLevelSegment(port, kPartLow, x, lo + third, lo);
        drawn |= DrawLevelSegment(port, kPartHigh, x, hi, hi - third);
        return drawn;
    }
    if (HasHighPart() && hi == lo) return DrawLevelSegment(port, kPartBand, x, lo - 0.5f, lo + 0.5f) || drawn;
    if (HasLowPart()) {
        const double v = low->GetValue();
        if (v == low->GetMin() && low->GetMax() > low->GetMin())
            drawn |= DrawLevelSegment(port, kPartLow, x, YToPx(0), YToPx(0.005));
        else if (v != 0)
            drawn |= DrawLevelSegment(port, kPartLow, x, YToPx(0), YToPx(v));
        else
            drawn |= DrawLevelSegment(port, kPartLow, x, YToPx(-0.01), YToPx(0.01));
    }
    if (HasHighPart()) {
        if (high->GetValue() != low->GetMax())
            drawn |= DrawLevelSegment(port, kPartHigh, x, YToPx(high->GetValue()), YToPx(1.0));
        else
            drawn |= DrawLevelSegment(port, kPartHigh, x, YToPx(0.995), YToPx(1.0));
    }
    return drawn;
}

bool ZUZShLineMultiTapDelayA::CopyValuesFrom(const ZUZShLineMultiTapDelay& other) {
    if (!ZUZShLineMultiTapDelay::CopyValuesFrom(other)) return false;
    for (long handler : {kHandlerLow, kHandlerHigh}) {
        const GRP<ZUZValueHandler> own = GetValueHandler(handler), theirs = other.GetValueHandler(handler);
        if (!own || !theirs || !own->GetValue(0) || !theirs->GetValue(0)) return false;
        own->SetPosition(theirs->GetPosition(), true, false, true);
    }
    return true;
}

std::string ZUZShLineMultiTapDelayA::GetTipText(const ZUZHotSpot& hit) const {
    const GRP<ZUZValue> low = HandlerValue(kHandlerLow), high = HandlerValue(kHandlerHigh);
    if (hit.part == kPartLow && low) return TextWithUnit(*this, low->GetID());
    if (hit.part == kPartHigh && high) return TextWithUnit(*this, high->GetID());
    if (hit.part == kPartBand && low && high)
        return TextWithUnit(*this, low->GetID()) + "\n" + TextWithUnit(*this, high->GetID());
    return ZUZShLineMultiTapDelay::GetTipText(hit);
}

// ---- B: a centre with two arms ----

ZUZShLineMultiTapDelayB::ZUZShLineMultiTapDelayB(const std::string& name, ZUZObject* parent, long id,
                                                 const GRP<ZUZValue>& x, const GRP<ZUZValue>& yLow,
                                                 const GRP<ZUZValue>& ySpread, const GRP<ZUZValue>& param,
                                                 const GRP<ZUZValue>& stateM, const GRP<ZUZValue>& stateX,
                                                 const GRP<ZUZValue>& visible, const GRP<ZUZValue>& selected)
    : ZUZShLineMultiTapDelay(name, parent, id, x, stateM, stateX, visible, selected) {
    RegisterLevel(*this, kHandlerCentre, yLow);
    RegisterLevel(*this, kHandlerSpread, ySpread);
    if (param) SetValueHandler(kHandlerParam, ZUZVhRational::Create(param));
    SetPartMask(GetPartMask() | kPartLow);
    SetPartInfo(kPartLow, {4, 0, 0});
    SetPartInfo(kPartHigh, {5, 0, 0});
    SetPartInfo(kPartBand, {6, 0, 0});
}

double ZUZShLineMultiTapDelayB::GetLowLevel() const { return LevelOf(*this, kHandlerCentre); }

ZUZHotSpot ZUZShLineMultiTapDelayB::OnZUZTestAction(const ZUZCoPointXY& point) {
    const ZUZHotSpot base = ZUZShLineMultiTapDelay::OnZUZTestAction(point);
    if (base.part != 0) return base;
    const GRP<ZUZCoordSystem> system = GetParentCoordSystem();
    const GRP<ZUZValue> x = HandlerValue(kHandlerX), centre = HandlerValue(kHandlerCentre);
    const GRP<ZUZValue> spread = HandlerValue(kHandlerSpread);
    if (!IsNearPoint(point) || !system || !x || !centre || !spread) return ZUZ::HotSpotNone;
    const double c = centre->GetValue(), s = spread->GetValue(), y = point.y;
    const auto sign = [](double v) { return std::signbit(v) ? -1 : 1; };
    const float lengthPx = std::abs(system->DYCoToPx(y - c));
    if (HasHighPart() && lengthPx >= 2 + GetPartLine(kPartLow).GetLineWidth())
        return ZUZHotSpot(GetRP(), sign(s) != sign(y - c) ? kPartHigh : kPartBand, spread->GetID());
    return ZUZHotSpot(GetRP(), kPartLow, centre->GetID());
}

GGeoRect<float> ZUZShLineMultiTapDelayB::OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) {
    GGeoRect<float> area = ZUZShLineMultiTapDelay::OnZUZBeginAction(hit, point);
    const long handler = hit.part == kPartLow ? kHandlerCentre : kHandlerSpread;
    if (hit.part < kPartLow) return area;
    if (const GRP<ZUZValueHandler> h = GetValueHandler(handler))
        area |= h->BeginActionPosition(ArmY(hit.part, point.y));
    return area;
}

GGeoRect<float> ZUZShLineMultiTapDelayB::OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                                     bool wasInside) {
    const GGeoRect<float> base = ZUZShLineMultiTapDelay::OnZUZAction(hit, point, inside, wasInside);
    if (!base.IsEmpty() || hit.part < kPartLow) return base;
    const GRP<ZUZValueHandler> h = GetValueHandler(hit.part == kPartLow ? kHandlerCentre : kHandlerSpread);
    if (!h) return {};
    GGeoRect<float> area = h->ActionPosition(ArmY(hit.part, point.y));
    ApplyValueNameTo(h->GetValue(0), GetPartLine(kPartLow).GetLineColor());
    if (!area.IsEmpty()) area |= GetPxRect();
    return area;
}

GGeoRect<float> ZUZShLineMultiTapDelayB::OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                                        bool inside) {
    GGeoRect<float> area;
    if (hit.part >= kPartLow) {
        if (const GRP<ZUZValueHandler> h = GetValueHandler(hit.part == kPartLow ? kHandlerCentre : kHandlerSpread)) {
            area |= h->EndActionPosition(ArmY(hit.part, point.y));
            ApplyValueName(h->GetValue(0));
        }
    }
    return area | ZUZShLineMultiTapDelay::OnZUZEndAction(hit, point, inside);
}

GGeoRect<float> ZUZShLineMultiTapDelayB::OnZUZModifierClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                                            const GModifier& modifiers) {
    constexpr int kOthers = GModifier::kShift | GModifier::kControl | GModifier::kCommand;
    ZUZShLineMultiTapDelay::OnZUZModifierClick(hit, point, modifiers);
    const bool optionAlone = (modifiers.GetBits() & GModifier::kOption) != 0 && (modifiers.GetBits() & kOthers) == 0;
    if (!GetGraph() || !optionAlone || hit.part < kPartLow) return {};
    GGeoRect<float> area;
    if (hit.part == kPartLow)
        if (const GRP<ZUZValueHandler> centre = GetValueHandler(kHandlerCentre)) area |= centre->ResetToDefault();
    if (const GRP<ZUZValueHandler> spread = GetValueHandler(kHandlerSpread)) area |= spread->ResetToDefault();
    return area;
}

GGeoRect<float> ZUZShLineMultiTapDelayB::OnValueHandlerChanged(bool force, long handlerId, long valueId) {
    if (handlerId >= kHandlerCentre && handlerId <= kHandlerParam) return {};
    return ZUZShLineMultiTapDelay::OnValueHandlerChanged(force, handlerId, valueId);
}

bool ZUZShLineMultiTapDelayB::DrawBody(GPort& port, const GGeoRect<float>& rect) {
    bool drawn = ZUZShLineMultiTapDelay::DrawBody(port, rect);
    ZUZPxPoint anchor;
    const GRP<ZUZValue> centre = HandlerValue(kHandlerCentre), spread = HandlerValue(kHandlerSpread);
    if (!IsVisible() || !Anchor(anchor) || !centre) return drawn;
    GPortSaver saver(&port);
    const double c = centre->GetValue();
    const float p = YToPx(c);
    if (HasHighPart() && spread) {
        const double s = spread->GetValue();
        drawn |= DrawSegment(port, GetPartLine(kPartHigh), anchor.x, p, YToPx(std::clamp(c - s, -1.0, 1.0)));
        drawn |= DrawSegment(port, GetPartLine(kPartBand), anchor.x, p, YToPx(std::clamp(c + s, -1.0, 1.0)));
    }
    if (HasLowPart()) {
        const GILine mark = GetPartLine(kPartLow);
        drawn |= DrawSegment(port, mark, anchor.x, p - mark.GetLineWidth() / 2, p + mark.GetLineWidth() / 2);
    }
    return drawn;
}

bool ZUZShLineMultiTapDelayB::CopyValuesFrom(const ZUZShLineMultiTapDelay& other) {
    if (!ZUZShLineMultiTapDelay::CopyValuesFrom(other)) return false;
    for (long handler : {kHandlerCentre, kHandlerSpread, kHandlerParam}) {
        const GRP<ZUZValueHandler> own = GetValueHandler(handler), theirs = other.GetValueHandler(handler);
        if (!own || !theirs || !own->GetValue(0) || !theirs->GetValue(0)) return false;
        own->SetRational(theirs->GetRational(), true, false, true);
    }
    return true;
}

std::string ZUZShLineMultiTapDelayB::GetTipText(const ZUZHotSpot& hit) const {
    if (hit.part >= kPartLow && hit.part <= kPartBand) return TextWithUnit(*this, hit.valueId);
    return ZUZShLineMultiTapDelay::GetTipText(hit);
}
