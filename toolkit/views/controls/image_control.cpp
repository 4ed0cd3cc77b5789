#include "toolkit/views/controls/image_control.h"

#include <algorithm>

GImageControl::GImageControl(GView* parent, const TInfo& info, long senderId, bool editable)
    : GTextControl(parent, info, senderId, 0, editable) {}

bool GImageControl::GetImageFrame(long* column, long* row) {
    *column = 0;
    *row = 0;
    const GRP<GImage> image = GetImage(0);
    if (!image) return false;
    const long state = GetHotSpotState();
    long look = state == 2 ? kPressedLookColumn : state == 1 ? kHoverLookColumn : 0;
    if (!IsEnabled()) look = kDisabledColumn;
    *column = std::clamp<long>(look, 0, std::max<long>(image->GetTileColumns() - 1, 0));
    if (HasValue(0)) {
        const long step = std::max(GetValue(0) - GetMinValue(0), 0L);
        *row = std::min<long>(step, std::max<long>(image->GetTileRows() - 1, 0));
    }
    return true;
}

void GImageControl::Draw(GPort* port) {
    long column = 0, row = 0;
    if (port == nullptr || !GetImageFrame(&column, &row)) return;
    DrawImageFrameInPort(port, Point(0, 0), 0, column, row);
}

// ---- Only while the value is enabled ----

GControl::GHotSpot GImageControl::HitTestHotSpot(const Point& point) {
    return Reacts() ? GTextControl::HitTestHotSpot(point) : GHotSpot{0, -1};
}

bool GImageControl::HandleOptionClickReset(const GHotSpot& hotSpot) {
    return Reacts() && GTextControl::HandleOptionClickReset(hotSpot);
}

bool GImageControl::HandleMouseDown(const GMouseDownEvent& event) {
    return Reacts() && GTextControl::HandleMouseDown(event);
}

// A press under way always ends, also when the value was switched off
// in the middle of it.
bool GImageControl::HandleMouseUp(const GMouseUpEvent& event) {
    return (Reacts() || IsTracking()) && GTextControl::HandleMouseUp(event);
}

bool GImageControl::HandleDoubleClick(const GMouseDownEvent& event) {
    return Reacts() && GTextControl::HandleDoubleClick(event);
}

bool GImageControl::HandleMouseWheel(const GMouseWheelEvent& event) {
    return Reacts() && GTextControl::HandleMouseWheel(event);
}

bool GImageControl::HandleMouseMoved(const Point& point, long kind) {
    return Reacts() && GTextControl::HandleMouseMoved(point, kind);
}

bool GImageControl::HandleKeyDown(const GKeyDownEvent& event) {
    return Reacts() && GTextControl::HandleKeyDown(event);
}

void GImageControl::TrackMouseBegin(const GHotSpot& hotSpot) {
    if (Reacts()) GTextControl::TrackMouseBegin(hotSpot);
}

void GImageControl::TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) {
    if (Reacts()) GTextControl::TrackMouse(hotSpot, inside, wasInside);
}

void GImageControl::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GTextControl::ResetHotSpotIfMouseOutside(hotSpot, inside);
}
