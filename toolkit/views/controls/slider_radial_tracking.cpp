// The knob's arithmetic: values to angles and back, and the three ways a
// drag turns the knob.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolkit/foundation/numbers.h"
#include "toolkit/views/controls/knob_angles.h"
#include "toolkit/views/controls/lerp.h"
#include "toolkit/views/controls/slider_radial.h"

namespace {

constexpr float kFineMouseScale = 0.5f;
constexpr long kSnapDegrees = 15;
// Pixels of vertical travel that sweep the whole range.
constexpr float kVerticalSweep = 150.0f;
constexpr float kSmallestDivisor = 1e-10f;
// The quarter turn past the end that still belongs to the end.
constexpr float kEndZone = 90.0f;

bool CounterClockwise(const GSliderRadial::GGeometrie& g) { return g.direction == GSliderRadial::kCounterClockwise; }

float TurnFromStart(const GSliderRadial::GGeometrie& g, float angle, bool fullTurn) {
    return GAngleDistance(g.startAngle, angle, CounterClockwise(g), fullTurn);
}

}  // namespace

float GSliderRadial::GetMouseScale(long id, long mode) {
    return mode == -1 ? GControl::GetMouseScale(id, mode) : kFineMouseScale;
}

void GSliderRadial::MoveThumb(GGeometrie& geometrie, float angle) {
    geometrie.thumbPos = GPointAtAngle(geometrie.centre, geometrie.radius, angle);
}

// ---- Values and angles ----

float GSliderRadial::ValueToAngle(float value, float min, float max, long index) {
    GGeometrie* g = Find(index);
    if (!g) return 0.0f;
    const bool ccw = CounterClockwise(*g);
    float angle = 0.0f;
    if (g->auxValue == 0) {
        const float t = max == min ? 0.0f : (value - min) / (max - min);
        angle = ccw ? g->startAngle + t * g->span : g->endAngle + (1 - t) * g->span;
    } else {
        // Each side of the aux value spreads evenly over its own arc.
        const float k = g->span == 0 ? 0.0f : g->auxDistance / g->span;
        const float t = std::clamp(GLerpInv(value, k, min, static_cast<float>(g->auxValue), max), 0.0f, 1.0f);
        const float d = GLerp(t, k, 0.0f, g->auxDistance, g->span);
        angle = ccw ? g->startAngle + d : g->startAngle - d;
    }
    angle = GWrapAngle(angle);
    MoveThumb(*g, angle);
    return angle;
}

long GSliderRadial::AngleToValue(float angle, float min, float max, long index) {
    const GGeometrie* g = Find(index);
    if (!g) return 0;
    if (g->auxValue != 0) {
        const float d = TurnFromStart(*g, angle, false);
        const float aux = static_cast<float>(g->auxValue);
        if (d <= g->auxDistance) {
            if (g->auxDistance <= 0) return GFloorToLong(min);
            return GFloorToLong(min) + GFloorToLong((aux - min) * d / g->auxDistance);
        }
        const float rest = g->span - g->auxDistance;
        if (rest <= 0) return GFloorToLong(max);
        return GFloorToLong(aux + (d - g->auxDistance) / rest * (max - aux) + 0.5f);
    }
    float d = TurnFromStart(*g, angle, true);
    if (d == 360.0f && !g->fullCircle) d = 0.0f;
    // A knob of no span shows every value at its start.
    if (g->span <= 0) return GFloorToLong(min);
    if (d <= g->span) return GFloorToLong(min + (d / g->span) * (max - min) + 0.5f);
    return GFloorToLong(d - g->span < kEndZone ? max : min);
}

void GSliderRadial::UpdateValuePos(bool, bool, bool, long id) {
    GGeometrie* g = Find(id);
    const long min = GetMinValue(id), max = GetMaxValue(id);
    if (!g || max == min) return;
    const long value = GetValue(id);
    g->valueFraction = GILerpInv(value, min, max);
    g->valueAngle = ValueToAngle(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max), id);
}

// ---- Drags ----

void GSliderRadial::BeginAction(const GHotSpot& hotSpot) {
    dragStartValue_ = GetValue(hotSpot.subPart);
    grabOffset_ = 0;
    firstMove_ = true;
    const GGeometrie* g = Find(hotSpot.subPart);
    pressAngle_ = g ? g->valueAngle : 0.0f;
    pressFraction_ = g ? g->valueFraction : 0.0f;
    GControl::BeginAction(hotSpot);
}

void GSliderRadial::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    const long index = hotSpot.subPart;
    GGeometrie* g = Find(index);
    if (!g) return;
    const GGeoPoint<float>& mouse = GetCurrentMousePoint();
    const GGeoPoint<float> point{mouse.x - GetDragOffset().x, mouse.y - GetDragOffset().y};
    if (hotSpot.part == kThumbPart)
        TrackThumb(*g, point, index);
    else if (hotSpot.part == kRingPart)
        TrackRing(*g, point, index);
    else
        TrackVertical(*g, point, index);
}

void GSliderRadial::SetTrackedValue(long value, long index) {
    if (SetValue(value, false, true, false, index, kMouseEdit)) RedrawNow();
}

void GSliderRadial::TrackThumb(GGeometrie& g, const GGeoPoint<float>& point, long index) {
    float angle = GLineAngle(g.centre.x, g.centre.y, point.x, point.y);
    if (GetCurrentModifiers().GetBits() & GModifier::kOption)
        angle = static_cast<float>(kSnapDegrees * ((static_cast<long>(angle) + kSnapDegrees / 2) / kSnapDegrees));
    const long min = GetMinValue(index), max = GetMaxValue(index);
    long value = AngleToValue(angle, static_cast<float>(min), static_cast<float>(max), index);
    if (!g.fullCircle) {
        // A drag that began at one end does not jump across the dead zone
        // to the other end.
        const long range = max - min;
        const long quarter = min + range / 4, half = min + range / 2;
        if (dragStartValue_ == max && value < max - range / 4) return;
        if (dragStartValue_ < quarter && value > std::labs(quarter) + half) value = min;
    }
    SetTrackedValue(value, index);
    dragStartValue_ = GetValue(index);
}

void GSliderRadial::TrackRing(GGeometrie& g, const GGeoPoint<float>& point, long index) {
    const long min = GetMinValue(index), max = GetMaxValue(index);
    const float pointer = GLineAngle(g.centre.x, g.centre.y, point.x, point.y);
    float angle = pointer;
    if (GetCurrentModifiers().GetBits() & GModifier::kCommand) {
        firstMove_ = false;
        grabOffset_ = 0;
    } else {
        // The first move measures where the pointer grabbed the ring, so
        // that the knob turns from its value and does not jump to the pointer.
        if (firstMove_) {
            grabOffset_ = pointer - ValueToAngle(static_cast<float>(dragStartValue_), static_cast<float>(min),
                                                 static_cast<float>(max), index);
            firstMove_ = false;
        }
        angle = GWrapAngle(pointer - grabOffset_);
    }
    if (TurnFromStart(g, angle, false) > TurnFromStart(g, g.endAngle, false)) {
        const long value = GetValue(index);
        angle = value - min < max - value ? g.startAngle : g.endAngle;
    }
    SetTrackedValue(AngleToValue(angle, static_cast<float>(min), static_cast<float>(max), index), index);
}

void GSliderRadial::TrackVertical(const GGeometrie& g, const GGeoPoint<float>& point, long index) {
    const long min = GetMinValue(index), max = GetMaxValue(index);
    if (max <= min) return;
    const float travel = g.centre.y - point.y;
    const bool raising = (travel >= 0) == (g.dragDirection == 0);
    const float start = static_cast<float>(GetStartValue(index));
    const float end = static_cast<float>(raising ? max : min);
    const float share = std::fabs(end - start) / static_cast<float>(max - min);
    float divisor = share * kVerticalSweep;
    if (std::fabs(divisor) < kSmallestDivisor) divisor = kSmallestDivisor;
    const float t = std::clamp(std::fabs(travel) / divisor, 0.0f, 1.0f);
    SetTrackedValue(GFloorToLong(start + (end - start) * t + 0.5f), index);
}
