#include "toolkit/editors/meters/correlation_meter.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN passes unchanged: it compares unequal to everything, so it is stored.
float ClampUnit(float v) { return std::clamp(v, -1.0f, 1.0f); }

}  // namespace

GCorrelationMeter::GCorrelationMeter(GView* parent, const TInfo& info) : GView(parent, info) {}

bool GCorrelationMeter::Store(float& field, float v, bool redraw) {
    const float clamped = ClampUnit(v);
    if (clamped == field) return false;
    field = clamped;
    if (redraw) Invalidate();
    return true;
}

void GCorrelationMeter::SetCorrelation(float v, bool redraw) { Store(current_, v, redraw); }

void GCorrelationMeter::SetLowestHold(float v, bool redraw) {
    const float clamped = ClampUnit(v);
    if (clamped == lowestHold_) return;
    lowestHold_ = clamped;
    if (clamped < lowestLatched_) lowestLatched_ = clamped;
    if (redraw) Invalidate();
}

void GCorrelationMeter::SetHighestHold(float v, bool redraw) {
    const float clamped = ClampUnit(v);
    if (clamped == highestHold_) return;
    highestHold_ = clamped;
    if (clamped > highestLatched_) highestLatched_ = clamped;
    if (redraw) Invalidate();
}

void GCorrelationMeter::SetLowestLatched(float v, bool redraw) { Store(lowestLatched_, v, redraw); }

void GCorrelationMeter::SetHighestLatched(float v, bool redraw) { Store(highestLatched_, v, redraw); }

void GCorrelationMeter::ResetHolds(bool redraw) {
    lowestLatched_ = highestLatched_ = lowestHold_ = highestHold_ = current_;
    if (redraw) Invalidate();
}

void GCorrelationMeter::HasHold(bool on) { flags_ = on ? flags_ | kHoldRange : flags_ & ~kHoldRange; }

void GCorrelationMeter::SetClickCallback(void* target, ClickCallback callback) {
    clickTarget_ = target;
    clickCallback_ = callback;
}

float GCorrelationMeter::ValueToX(float v) const { return GetBounds().Width() * 0.5f * (1.0f + v); }

float GCorrelationMeter::MarkerX(float v) const {
    if (std::isnan(v)) return ValueToX(0.0f);
    return std::clamp(ValueToX(v), 0.0f, GetBounds().Width());
}

bool GCorrelationMeter::ProcessMouseDown(const GMouseDownEvent&) {
    if (clickTarget_ && clickCallback_)
        clickCallback_(clickTarget_);
    else
        ResetHolds(true);
    Invalidate();
    return true;
}
