// Presses and vertical drags of the mirror knob. Drawing is in
// mirror_knob_drawing.cpp.

#include "toolkit/views/special/mirror_knob.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long kValueCount = 4;
const GGeoPoint<float> kCentre{29, 28};
constexpr float kRadius = 25;
constexpr float kTravel = 150;
constexpr float kSmallestBudget = 1e-10f;

// Record, end angle, direction, inner and outer radius; all start at 90.
struct Record {
    float endAngle;
    long direction;
    float innerRadius, outerRadius;
};
constexpr Record kRecords[kValueCount] = {
    {315, GSliderRadial::kClockwise, 23, 28},
    {90, GSliderRadial::kClockwise, 24, 28},
    {225, GSliderRadial::kCounterClockwise, 23, 28},
    {90, GSliderRadial::kCounterClockwise, 24, 28},
};

// The images' places for the hit test, one pixel off where they are drawn.
const GGeoPoint<float> kUpperHitOrigin{6, 6}, kLowerHitOrigin{6, 28};

}  // namespace

GMirrorKnob::GMirrorKnob(GView* parent, const TInfo& info, unsigned long tag)
    : GSliderRadial(parent, info, static_cast<long>(tag), kValueCount) {
    for (long i = 0; i < kValueCount; ++i) {
        const Record& record = kRecords[i];
        AddGeometrie(kCentre, kRadius, 90, 90, record.endAngle, record.direction, i);
        SetInnerRadius(record.innerRadius, i);
        SetOuterRadius(record.outerRadius, i);
    }
}

GControl::GHotSpot GMirrorKnob::HitTestHotSpot(const Point& p) {
    GHotSpot hit{0, 0};
    if (HitTest({p.x - kUpperHitOrigin.x, p.y - kUpperHitOrigin.y}, kUpperImage, 0, 0))
        hit = {kUpperPart, 1};
    else if (HitTest({p.x - kLowerHitOrigin.x, p.y - kLowerHitOrigin.y}, kLowerImage, 0, 1))
        hit = {kLowerPart, 0};
    if (hit.part != 0) {
        const Point centre = GetCenter(0);
        SetDragOffset({p.x - centre.x, p.y - centre.y});
    }
    return hit;
}

long GMirrorKnob::DraggedValue(long id, float dy) const {
    const float range = static_cast<float>(GetValueRange(id));
    const float start = static_cast<float>(GetStartValue(id));
    const float g = 1 - (range - start) / range;
    float budget = dy < 0 ? kTravel * g : kTravel - kTravel * g;
    if (std::fabs(budget) <= kSmallestBudget) budget = kSmallestBudget;
    const float a = std::clamp(std::fabs(dy) / budget, 0.0f, 1.0f);
    const float goal = static_cast<float>(dy < 0 ? GetMinValue(id) : GetMaxValue(id));
    return static_cast<long>(std::floor(start + (goal - start) * a + 0.5f));
}

void GMirrorKnob::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    const long id = hotSpot.part == kLowerPart ? 0 : hotSpot.part == kUpperPart ? 1 : -1;
    if (id < 0 || GetValueRange(id) == 0) return;
    const float dy = GetCenter(0).y - (GetCurrentMousePoint().y - GetDragOffset().y);
    const long value = DraggedValue(id, dy);
    long& pressed = id == 0 ? lowerPressed_ : upperPressed_;
    const bool flagChanged = pressed != 1;
    pressed = 1;
    bool changed = SetValue(value, false, true, true, id, kMouseEdit);
    changed = SetValue(value, false, false, false, id + 2, kMouseEdit) || changed;
    if (flagChanged || changed) RedrawNow();
}

void GMirrorKnob::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GControl::ResetHotSpotIfMouseOutside(hotSpot, inside);
    upperPressed_ = 0;
    lowerPressed_ = 0;
    RedrawNow();
}

void GMirrorKnob::UpdateValuePos(bool notify, bool edit, bool force, long id) {
    GSliderRadial::UpdateValuePos(notify, edit, force, id);
    if (id == 0 || id == 1) SetValue(GetValue(id), false, false, false, id + 2, kMouseEdit);
    TrackToolTip({8, -15});
}
