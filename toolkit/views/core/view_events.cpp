// The entry points through which the root view hands a view its events:
// each records the global pointer and key state, offers a copy of the event
// to the attachments (a false answer consumes it) and then calls the hook.

#include "toolkit/views/core/view.h"

namespace {

void RecordPointer(const GMouseEvent& event, bool buttonDown) {
    GEventState& state = GGetEventState();
    state.lastMousePosition = event.GetPositionF();
    state.modifiers = event.GetModifiers();
    state.mouseButtonDown = buttonDown;
}

}  // namespace

bool GView::ProcessMouseDown(const GMouseDownEvent& event) {
    RecordPointer(event, true);
    GMouseDownEvent copy = event;
    if (!NotifyAttachments(kViewMouseDown, &copy)) return true;
    return HandleMouseDown(event) || WantsEventRedraw();
}

bool GView::ProcessLongClick(const GMouseDownEvent& event) {
    // Only the left button knows long clicks.
    if (event.GetButton() != kButtonLeft) return true;
    GMouseDownEvent copy = event;
    if (!NotifyAttachments(kViewLongClick, &copy)) return true;
    return HandleLongClick(event) || WantsEventRedraw();
}

bool GView::ProcessMouseUp(const GMouseUpEvent& event) {
    RecordPointer(event, false);
    GMouseUpEvent copy = event;
    if (!NotifyAttachments(kViewMouseUp, &copy)) return true;
    const bool handled = HandleMouseUp(event);
    const Point position = event.GetPositionF();
    const bool inside = frame_.top <= position.y && position.y < frame_.bottom && frame_.left <= position.x &&
                        position.x < frame_.right;
    const bool moved = ProcessMouseMoved(position, inside ? kMouseInside : kMouseLeft);
    return handled || moved;
}

bool GView::ProcessMouseDrag(const GMouseDragEvent& event) {
    if (!NotifyAttachments(kViewMouseDragOrWheel, nullptr)) return true;
    return HandleMouseDrag(event) || WantsEventRedraw();
}

bool GView::ProcessDoubleClick(const GMouseDownEvent& event) {
    GMouseDownEvent copy = event;
    if (NotifyAttachments(kViewDoubleClick, &copy)) {
        HandleDoubleClick(event);
        WantsEventRedraw();
    }
    // The press that made the double click is still handled as a press.
    return false;
}

bool GView::ProcessMouseWheel(const GMouseWheelEvent& event) {
    if (!NotifyAttachments(kViewMouseDragOrWheel, nullptr)) return true;
    return HandleMouseWheel(event);
}

bool GView::ProcessKeyDown(const GKeyDownEvent& event) { return HandleKeyDown(event); }

bool GView::ProcessKeyUp(const GKeyUpEvent& event) { return HandleKeyUp(event); }

bool GView::ProcessModifiers(const GModifier& modifiers) { return HandleModifiers(modifiers) || WantsEventRedraw(); }

bool GView::ProcessMouseMoved(const Point& point, long kind) {
    if (!IsShown() || enableState_ != 2) return false;
    if (kind == kMouseInside) trackState_ = 1;
    else if (kind == kMouseEntered) trackState_ = 2;
    else if (kind == kMouseLeft) trackState_ = 0;
    if (!NotifyAttachments(kViewMouseMoved, nullptr)) return true;
    Point local = point;
    RootToLocal(local);
    GGetEventState().lastLocalMousePoint = local;
    HandleMouseMoved(point, kind);
    if (kind == kMouseLeft) SetThemeCursor(0);
    else WantsEventRedraw();
    return true;
}

bool GView::ProcessMouseOver(long kind) {
    if (kind == kMouseEntered) mouseOverState_ = 2;
    else if (kind == kMouseInside) mouseOverState_ = 1;
    else if (kind == kMouseLeft) mouseOverState_ = 0;
    if (NotifyAttachments(kViewMouseOver, &kind)) HandleMouseOver(kind);
    return true;
}
