// Presses and drags of the vocoder-family knob.

#include <algorithm>
#include <cmath>

#include "toolkit/foundation/numbers.h"
#include "toolkit/views/controls/lerp.h"
#include "toolkit/views/special/arc_knob2.h"

namespace {

constexpr float kSecondValueTravel = 128.0f;
constexpr float kTinyBudget = 1e-10f;

float AtLeastTiny(float budget) { return std::fabs(budget) < kTinyBudget ? kTinyBudget : budget; }

}  // namespace

GControl::GHotSpot GArcKnob2::HitTestHotSpot(const Point& point) {
    SetToolTipOffset(static_cast<long>(GetFrame().Width()) + 1, 0);
    const GGeoPoint<float> centre = GetCenter(0), field(kFieldCentreX, kFieldCentreY);
    if (point.y >= kFieldTop && point.y < kFieldBottom && point.x >= kFieldLeft && point.x < kFieldRight &&
        GetValue(0) == 0) {
        SetDragOffset({point.x - field.x, point.y - field.y});
        return {kThumbPart, 1};
    }
    long zone = 0;
    if (zones_.HitTest(point, zone)) {
        const GGeoPoint<float> from = zone != 0 ? centre : field;
        SetDragOffset({point.x - from.x, point.y - from.y});
        SetValueFraction(FractionOfValue(GetValue(0)), 0);
        return {zone + 1, 0};
    }
    SetDragOffset({point.x - centre.x, point.y - centre.y});
    const float span = GetSpan(0);
    const float turned = GAngleDistance(GetStartAngle(0), GetValueAngle(0), GetDirection(0) == kCounterClockwise, false);
    const float k = span == 0 ? 0.0f : auxDistance_ / span;
    SetValueFraction(GLerpInv(turned, k, 0.0f, auxDistance_, span), 0);
    return {kVerticalPart, 0};
}

void GArcKnob2::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    const Point& mouse = GetCurrentMousePoint();
    const GGeoPoint<float> point{mouse.x - GetDragOffset().x, mouse.y - GetDragOffset().y};
    if (hotSpot.subPart == 1)
        TrackSecondValue(point);
    else if (hotSpot.subPart == 0 && hotSpot.part == kVerticalPart)
        TrackVerticalDrag(point);
    else if (hotSpot.subPart == 0 && hotSpot.part >= 1)
        SetTrackedValue(hotSpot.part - 1);  // a click zone selects its id
}

void GArcKnob2::SetTrackedValue(long value) {
    if (SetValue(value, false, true, false, 0, kMouseEdit)) RedrawNow();
}

// Upward travel in units of 128 pixels moves value 1 from its value at the
// press towards the end of its range that lies farther away.
void GArcKnob2::TrackSecondValue(const GGeoPoint<float>& point) {
    const long min = GetMinValue(1), max = GetMaxValue(1);
    if (min == max) return;
    const float k = (kFieldCentreY - point.y) / kSecondValueTravel;
    const float s = static_cast<float>(GetStartValue(1));
    const float target = std::fabs(max - s) < std::fabs(min - s) ? s - (min - s) * k : s + (max - s) * k;
    SetValue(std::lround(target), false, false, false, 1, kMouseEdit);
    SetMouseTracking(false);
    BroadcastValue(false, 1);
    RedrawNow();
    SetMouseTracking(true);
}

// The whole range takes 192 pixels, split at the press: the part below
// the pressed value takes the share of the travel that it has of the arc.
void GArcKnob2::TrackVerticalDrag(const GGeoPoint<float>& point) {
    const float dy = GetCenter(0).y - point.y;
    const long direction = GetDirection(0);
    const float span = GetSpan(0);
    const float turned = GAngleDistance(GetStartAngle(0), GetPressAngle(), direction == kCounterClockwise, false);
    const float share = span == 0 ? 0.0f : (direction == 0 ? turned / span : 1 - turned / span);
    const float down = AtLeastTiny(kDragPixels * share), up = AtLeastTiny(kDragPixels - kDragPixels * share);
    const bool movingDown = dy < 0;
    const float h = std::clamp(movingDown ? -dy / down : dy / up, 0.0f, 1.0f);
    const long min = GetMinValue(0), max = GetMaxValue(0);
    if (auxValue_ == 0) {
        const bool towardsMin = movingDown == (direction == 0);
        const float start = static_cast<float>(GetDragStartValue());
        const float target = static_cast<float>(towardsMin ? min : max);
        SetTrackedValue(GFloorToLong(start + h * (target - start) + 0.5f));
        return;
    }
    const float pressed = GetPressFraction();
    const float fraction = movingDown ? pressed - h * pressed : pressed + h * (1 - pressed);
    const float k = span == 0 ? 0.0f : auxDistance_ / span;
    SetTrackedValue(GFloorToLong(GLerp(fraction, k, static_cast<float>(min), static_cast<float>(auxValue_),
                                       static_cast<float>(max)) +
                                 0.5f));
    // The drag keeps its own fraction, which the value's rounding would lose.
    SetValueFraction(fraction, 0);
}

void GArcKnob2::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GSliderRadial::ResetHotSpotIfMouseOutside(hotSpot, inside);
    RedrawNow();
}
