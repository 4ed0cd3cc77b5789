#include "toolkit/views/special/arc_knob2.h"

#include <algorithm>
#include <cmath>

#include "toolkit/foundation/numbers.h"
#include "toolkit/images/image_levels.h"
#include "toolkit/views/controls/knob_angles.h"
#include "toolkit/views/controls/lerp.h"
#include "toolkit/views/special/arc_knob.h"

namespace {

constexpr float kPixelsPerRange = 150.0f;
constexpr float kEnableGain = 0.5f, kDisableGain = 0.85f;

bool CounterClockwise(long direction) { return direction == GSliderRadial::kCounterClockwise; }

}  // namespace

GArcKnob2::GArcKnob2(GView* parent, const TInfo& info, long senderId, const GGeoPoint<float>& centre, float radius,
                     float startAngle, float endAngle, long direction)
    : GSliderRadial(parent, info, senderId, 2), auxAngle_(startAngle) {
    AddGeometrie(centre, radius, startAngle, startAngle, endAngle, direction, 0);
    AddGeometrie(centre, radius, startAngle, startAngle, endAngle, direction, 1);
}

GArcKnob2::~GArcKnob2() = default;

GRP<GArcKnob2> GArcKnob2::Create(GView* parent, const TInfo& info, long senderId, const GGeoPoint<float>& centre,
                                 float radius, float startAngle, float endAngle, long direction) {
    return GRP<GArcKnob2>(new GArcKnob2(parent, info, senderId, centre, radius, startAngle, endAngle, direction));
}

void GArcKnob2::SetAuxPoint(float angle, long value) {
    auxValue_ = value;
    auxAngle_ = GWrapAngle(angle);
    auxDistance_ = GAngleDistance(GetStartAngle(0), angle, CounterClockwise(GetDirection(0)), false);
}

float GArcKnob2::GetMouseScale(long id, long mode) {
    if (mode == -1) return GControl::GetMouseScale(id, mode);
    return GArcKnobMouseScale(GetValueRange(id), kPixelsPerRange);
}

// ---- Values and angles: always record 0's geometry and the knob's own aux point ----

float GArcKnob2::FractionOfValue(long value) const {
    const float min = static_cast<float>(GetMinValue(0)), max = static_cast<float>(GetMaxValue(0));
    if (auxValue_ == 0) return GILerpInv(value, GetMinValue(0), GetMaxValue(0));
    const float span = GetSpan(0);
    const float k = span == 0 ? 0.0f : auxDistance_ / span;
    return std::clamp(GLerpInv(static_cast<float>(value), k, min, static_cast<float>(auxValue_), max), 0.0f, 1.0f);
}

float GArcKnob2::ValueToAngle(float value, float min, float max, long index) {
    const float start = GetStartAngle(0), span = GetSpan(0);
    const bool ccw = CounterClockwise(GetDirection(0));
    float angle = 0;
    if (auxValue_ == 0) {
        const float t = max == min ? 0.0f : (value - min) / (max - min);
        angle = ccw ? start + t * span : GetEndAngle(0) + (1 - t) * span;
    } else {
        const float k = span == 0 ? 0.0f : auxDistance_ / span;
        const float t = std::clamp(GLerpInv(value, k, min, static_cast<float>(auxValue_), max), 0.0f, 1.0f);
        const float d = GLerp(t, k, 0.0f, auxDistance_, span);
        angle = ccw ? start + d : start - d;
    }
    angle = GWrapAngle(angle);
    // Only value 0 has a pointer; value 1 is shown as text.
    if (index == 0) SetThumbPos(GPointAtAngle(GetCenter(0), GetRadius(0), angle), 0);
    return angle;
}

long GArcKnob2::AngleToValue(float angle, float min, float max, long) {
    const float span = GetSpan(0);
    const float d = GAngleDistance(GetStartAngle(0), angle, CounterClockwise(GetDirection(0)), false);
    if (auxValue_ != 0) {
        const float aux = static_cast<float>(auxValue_);
        if (d <= auxDistance_) return auxDistance_ <= 0 ? 0 : GFloorToLong(d * aux / auxDistance_);
        const float rest = span - auxDistance_;
        if (rest <= 0) return GFloorToLong(max);
        return GFloorToLong(aux + (d - auxDistance_) / rest * (max - aux) + 0.5f);
    }
    if (span <= 0) return GFloorToLong(min);
    return GFloorToLong(min + std::min(d / span, 1.0f) * (max - min) + 0.5f);
}

// ---- The cover ----

float GArcKnob2::CoverWidth() const {
    const GRP<GImage> panel = GetImage(2);
    return panel ? static_cast<float>(panel->GetWidth()) : 0.0f;
}

void GArcKnob2::HandleEnableChanged(bool enabled) {
    if (!HasImage(2)) return;
    if (IsShown()) {
        if (animator_.IsRunning())
            animator_.SetValue(enabled ? 1 : 0);
        else
            animator_.Start(kCoverMs, enabled ? 1 : 0);
        return;
    }
    const float w = CoverWidth();
    coverA_ = enabled ? GGeoPoint<float>(-w, 0) : GGeoPoint<float>(0, 0);
    coverB_ = enabled ? GGeoPoint<float>(2 * w, 0) : GGeoPoint<float>(w, 0);
}

void GArcKnob2::OnCoverStep() {
    const float w = CoverWidth(), p = animator_.GetProgress();
    if (animator_.GetValue() == 1) {
        const float t = GGain(kEnableGain, p);
        coverA_ = GLerp(t, GGeoPoint<float>(0, 0), GGeoPoint<float>(-w, 0));
        coverB_ = GLerp(t, GGeoPoint<float>(w, 0), GGeoPoint<float>(2 * w, 0));
    } else {
        const float t = GGain(kDisableGain, p);
        coverA_ = GLerp(t, GGeoPoint<float>(-w, 0), GGeoPoint<float>(0, 0));
        coverB_ = GLerp(t, GGeoPoint<float>(2 * w, 0), GGeoPoint<float>(w, 0));
    }
    if (IsShown()) Invalidate();
}
