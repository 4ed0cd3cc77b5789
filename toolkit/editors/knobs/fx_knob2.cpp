#include "toolkit/editors/knobs/fx_knob2.h"

#include <algorithm>
#include <cmath>

#include "toolkit/foundation/numbers.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/controls/lerp.h"

namespace {

using Point = GGeoPoint<float>;

constexpr long kSnapDegrees = 15;
// A share of the sweep this close to 0 would divide by (almost) nothing.
constexpr float kSmallestShare = 1e-10f;

float AwayFromZero(float share) { return std::fabs(share) < kSmallestShare ? kSmallestShare : share; }

}  // namespace

GFXKnob2::GFXKnob2(GView* parent, const TInfo& info, unsigned long id, const Point& centre, float radius,
                   float startAngle, float endAngle, long direction)
    : GFXKnob(parent, info, id, centre, radius, startAngle, endAngle, direction) {}

GFXKnob2::~GFXKnob2() = default;

// The thumb is tested in the tile it is drawn with, the one of the
// normalised value.
GControl::GHotSpot GFXKnob2::HitTestHotSpot(const Point& point) {
    if (HitThumb(point, GetNormValue(0))) return {kThumbPart, 0};
    return HitTestAroundCentre(point);
}

void GFXKnob2::Draw(GPort* port) {
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    if (DrawArcAndThumb(canvas, GetNormValue(0))) GControlDrawCanvas(port, canvas);
}

void GFXKnob2::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    const Point& mouse = GetCurrentMousePoint();
    const Point point{mouse.x - GetDragOffset().x, mouse.y - GetDragOffset().y};
    if (hotSpot.part == kThumbPart || hotSpot.part == kRingPart)
        TrackAngle(hotSpot, point);
    else
        TrackVertical(point);
}

// The value under the pointer's angle, without the base's guard against
// jumping across the gap.
void GFXKnob2::TrackAngle(const GHotSpot& hotSpot, const Point& point) {
    const long id = hotSpot.subPart;
    if (id >= GetGeometrieCount() || id < 0) return;
    const Point centre = GetCenter(id);
    float angle = GLineAngle(centre.x, centre.y, point.x, point.y);
    if (hotSpot.part == kThumbPart && (GetCurrentModifiers().GetBits() & GModifier::kOption))
        angle = static_cast<float>(kSnapDegrees * ((static_cast<long>(angle) + kSnapDegrees / 2) / kSnapDegrees));
    const long min = GetMinValue(id), max = GetMaxValue(id);
    const long value = AngleToValue(angle, static_cast<float>(min), static_cast<float>(max), id);
    if (SetValue(value, false, true, true, id, kMouseEdit)) RedrawNow();
}

// Up from the press raises the value towards the maximum (the minimum on a
// counter-clockwise knob), down lowers it towards the other end; each end
// is reached after its share of the 150-pixel sweep.
void GFXKnob2::TrackVertical(const Point& point) {
    const long min = GetMinValue(0), max = GetMaxValue(0);
    if (max <= min) return;
    const float range = static_cast<float>(max - min);
    const float up = GetCenter(0).y - point.y;
    const float start = static_cast<float>(GetStartValue(0));
    const bool clockwise = GetDirection(0) == kClockwise;
    const float below = AwayFromZero(kVerticalSweep * (clockwise ? start - min : max - start) / range);
    const float above = AwayFromZero(kVerticalSweep - below);
    float share = 0, target = 0;
    if (up < 0) {
        share = -up / below;
        target = static_cast<float>(clockwise ? min : max);
    } else {
        share = up / above;
        target = static_cast<float>(clockwise ? max : min);
    }
    share = std::clamp(share, 0.0f, 1.0f);
    const long value = GFloorToLong(start + share * (target - start) + 0.5f);
    if (SetValue(value, false, true, true, 0, kMouseEdit)) RedrawNow();
}
