#include "toolkit/editors/knobs/fx_pot_mode_zone.h"

#include <algorithm>
#include <cmath>

GFXPotModeZone::GFXPotModeZone(GView* parent, const TInfo& info, unsigned long id, const GGeoPoint<float>& centre,
                               float radius, float startAngle, float endAngle, long direction)
    : GFXPot(parent, info, id, centre, radius, startAngle, endAngle, direction) {
    // Two steps until a binding gives the value its controller's range.
    SetValueRange(0, 0, 1, kModeValue);
}

GFXPotModeZone::~GFXPotModeZone() = default;

void GFXPotModeZone::SetModeZone(float left, float top, float right, float bottom) {
    zone_ = Rect(left, top, right, bottom);
}

bool GFXPotModeZone::InZone(const Point& point) const {
    return !zone_.IsEmpty() && point.x >= zone_.left && point.x < zone_.right && point.y >= zone_.top &&
           point.y < zone_.bottom;
}

long GFXPotModeZone::ModeAt(const Point& point) const {
    const long low = GetMinValue(kModeValue), high = GetMaxValue(kModeValue);
    const long steps = std::max(1L, high - low + 1);
    const double share = static_cast<double>(point.x - zone_.left) / static_cast<double>(zone_.Width());
    const long column = std::clamp(static_cast<long>(std::floor(share * static_cast<double>(steps))), 0L, steps - 1);
    return low + column;
}

GControl::GHotSpot GFXPotModeZone::HitTestHotSpot(const Point& point) {
    if (InZone(point)) return {kModeZonePart, kModeValue};
    return GFXPot::HitTestHotSpot(point);
}

bool GFXPotModeZone::HandleClick(const GHotSpot& hotSpot) {
    if (hotSpot.part != kModeZonePart) return GFXPot::HandleClick(hotSpot);
    // An option-click sets the mode back to its default, as anywhere else.
    if (GFXPot::HandleClick(hotSpot)) return true;
    // The press position, as the control took it at the mouse down.
    const Point press = GetDragAnchor();
    if (!InZone(press)) return true;
    SetValue(ModeAt(press), true, true, false, kModeValue, kDiscreteEdit);
    EndEdit(kDiscreteEdit);
    return true;
}
