#include "toolkit/editors/widgets/split_button.h"

#include <cmath>

namespace {

constexpr long kRingState = 0;
constexpr long kDiscState = 2;

}  // namespace

bool GSplitButton::HitsButton(const Point& point) {
    if (!GButton::IsPointInside(point, GHotSpot{})) return false;
    if (!GetImage(0)) return true;
    const Point offset = GetImageOffset(0);
    const long row = GetFrameIndex() < 0 ? 0 : GetFrameIndex();
    if (!HitTest({point.x - offset.x, point.y - offset.y}, 0, GetButtonState(), row)) {
        // A hit rectangle larger than the picture takes every click in it.
        return !(GetHitRect() == GetFrame());
    }
    const Rect bounds = GetBounds();
    const float distance = std::hypot(point.x - (bounds.left + bounds.right) / 2,
                                      point.y - (bounds.top + bounds.bottom) / 2);
    switch (GetButtonState()) {
    case kRingState:
        return distance > innerRadius_ && distance <= outerRadius_;
    case kDiscState:
        return distance <= innerRadius_;
    default:
        return true;
    }
}

bool GSplitButton::ContainsPoint(const Point& point) {
    Point local = point;
    RootToLocal(local);
    return HitsButton(local);
}

bool GSplitButton::IsPointInside(const Point& point, const GHotSpot&) { return HitsButton(point); }
