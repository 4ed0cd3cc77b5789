#include "toolkit/editors/knobs/fx_pot.h"

#include <cmath>

namespace {

using Point = GGeoPoint<float>;

}  // namespace

GFXPot::GFXPot(GView* parent, const TInfo& info, unsigned long id, const Point& centre, float radius,
               float startAngle, float endAngle, long direction)
    : GFXKnob(parent, info, id, centre, radius, startAngle, endAngle, direction) {}

GFXPot::~GFXPot() = default;

GRP<GFXPot> GFXPot::Create(GView* parent, const TInfo& info, unsigned long id, const Point& centre, float radius,
                           float startAngle, float endAngle, long direction) {
    return GRP<GFXPot>(new GFXPot(parent, info, id, centre, radius, startAngle, endAngle, direction));
}

// A pot has nothing to grab: its thumb turns in place, so only the
// distance from the centre counts.
GControl::GHotSpot GFXPot::HitTestHotSpot(const Point& point) {
    MoveToolTip({0, kToolTipTop});
    const Point centre = GetCenter(0);
    const float distance = std::hypot(point.x - centre.x, point.y - centre.y);
    if (distance <= GetInnerRadius(0)) {
        SetDragOffset({point.x - centre.x, point.y - centre.y});
        return {kVerticalPart, 0};
    }
    if (distance > GetRadius(0) && distance <= GetOuterRadius(0)) return {kRingPart, 0};
    return {0, -1};
}
