#include "toolkit/views/controls/xy_pad.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long kVerticalValue = 0;
constexpr long kHorizontalValue = 1;

}  // namespace

GXYPad::GXYPad(GView* parent, const TInfo& info, long senderId) : GControl(parent, info, senderId, -1, 0, 127, 2) {}

void GXYPad::SetTargets(GControl* vertical, GControl* horizontal) {
    vertical_ = vertical;
    horizontal_ = horizontal;
}

void GXYPad::BeginEdit(long editMode, long) {
    if (vertical_) vertical_->BeginEdit(editMode, 0);
    if (horizontal_) horizontal_->BeginEdit(editMode, 0);
}

void GXYPad::EndEdit(long editMode) {
    if (horizontal_) horizontal_->EndEdit(editMode);
    if (vertical_) vertical_->EndEdit(editMode);
}

GControl::GHotSpot GXYPad::HitTestHotSpot(const Point& point) {
    const Rect bounds = GetBounds();
    if (!(bounds.left <= point.x && point.x < bounds.right && bounds.top <= point.y && point.y < bounds.bottom))
        return {0, -1};
    const Point centre((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    SetDragOffset({point.x - centre.x, point.y - centre.y});
    return {1, 0};
}

void GXYPad::TrackMouseBegin(const GHotSpot& hotSpot) {
    if (hotSpot.part == 0) return;
    if (vertical_) {
        verticalStart_ = vertical_->GetValue(0);
        SetValue(verticalStart_, false, false, false, kVerticalValue, kMouseEdit);
        vertical_->SetMouseTracking(true);
    }
    if (horizontal_) {
        horizontalStart_ = horizontal_->GetValue(0);
        SetValue(horizontalStart_, false, false, false, kHorizontalValue, kMouseEdit);
        horizontal_->SetMouseTracking(true);
    }
}

long GXYPad::SwungValue(const GControl& target, long start, float swing) {
    const long end = swing >= 0 ? target.GetMaxValue(0) : target.GetMinValue(0);
    const double share = std::min(std::fabs(static_cast<double>(swing)), 1.0);
    return static_cast<long>(std::floor(start + share * static_cast<double>(end - start) + 0.5));
}

void GXYPad::DriveTarget(GControl* target, long start, float swing, long padValueId) {
    if (target == nullptr) return;
    if (!target->SetValue(SwungValue(*target, start, swing), false, true, false, 0, kMouseEdit)) return;
    SetValue(target->GetValue(0), false, false, false, padValueId, kMouseEdit);
    target->Invalidate();
}

// The press point is the centre plus the offset the hit test kept.
void GXYPad::TrackMouse(const GHotSpot&, bool, bool) {
    const Rect bounds = GetBounds();
    const Point& offset = GetDragOffset();
    const Point press((bounds.left + bounds.right) / 2 + offset.x, (bounds.top + bounds.bottom) / 2 + offset.y);
    const Point& mouse = GetCurrentMousePoint();
    DriveTarget(vertical_, verticalStart_, (press.y - mouse.y) * kSwingPerPixel, kVerticalValue);
    // Leftwards is towards the minimum.
    DriveTarget(horizontal_, horizontalStart_, (mouse.x - press.x) * kSwingPerPixel, kHorizontalValue);
}

void GXYPad::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GControl::ResetHotSpotIfMouseOutside(hotSpot, inside);
    if (vertical_) vertical_->SetMouseTracking(false);
    if (horizontal_) horizontal_->SetMouseTracking(false);
}
