// The press cycle of a control (press, drags, release), hover, step keys,
// the wheel and option-click. What one press leaves behind is shared by
// every control: the step keys and the wheel act on the value of the last
// press, and while one press is tracked no control follows hover.

#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/value.h"
#include "toolkit/views/core/root_view.h"

namespace {

struct SharedPointerState {
    GView::Point mouse;
    GModifier modifiers;
    GControl::GHotSpot current{0, 0};
    bool hoverSuspended = false;
};

SharedPointerState& Shared() {
    static SharedPointerState state;
    return state;
}

constexpr long kWheelEditEndMs = 500;
constexpr float kToolTipOffset = 15.0f;

bool InsideBounds(const GView::Rect& bounds, const GView::Point& p) {
    return bounds.top <= p.y && p.y < bounds.bottom && bounds.left <= p.x && p.x < bounds.right;
}

bool OnlyOptionHeld(const GModifier& keys) { return keys.GetBits() == GModifier::kOption; }

}  // namespace

const GControl::GHotSpot& GControl::GetCurrentHotSpot() { return Shared().current; }
void GControl::SetCurrentHotSpot(const GHotSpot& hotSpot) { Shared().current = hotSpot; }
const GView::Point& GControl::GetCurrentMousePoint() { return Shared().mouse; }
const GModifier& GControl::GetCurrentModifiers() { return Shared().modifiers; }

void GControl::SetClickHotSpot(const GHotSpot& hotSpot) {
    clicked_ = hotSpot;
    Shared().current = hotSpot;
}

bool GControl::SetHoverHotSpot(const GHotSpot& hotSpot) {
    if (hover_ == hotSpot) return false;
    hover_ = hotSpot;
    return true;
}

void GControl::SetMouseTracking(bool tracking) {
    SetStateBit(kTracking, tracking);
    Shared().hoverSuspended = tracking;
}

GView::Point GControl::TakeMousePosition(const GMouseEvent& event) {
    Point p = event.GetPositionF();
    RootToLocal(p);
    Shared().mouse = p;
    Shared().modifiers = event.GetModifiers();
    return p;
}

void GControl::ScaleCurrentMouse(long id) {
    const long mode = (state_ & kFineAdjust) ? 2 : (state_ & kCoarseDrag) ? 1 : -1;
    const float s = GetMouseScale(id, mode);
    Point& p = Shared().mouse;
    p.x = dragAnchor_.x + (p.x - dragAnchor_.x) * s;
    p.y = dragAnchor_.y + (p.y - dragAnchor_.y) * s;
}

// Shift pressed during a drag scales the motion from where the pointer is
// now; shift let go adds the jump between the scaled and the real point to
// the drag offset, so that the value does not leap.
void GControl::SwitchFineAdjust(const Point& previous, const Point& current) {
    if (state_ & kFineAdjustLocked) return;
    const bool shift = (Shared().modifiers.GetBits() & GModifier::kShift) != 0;
    if (!(state_ & kFineAdjust) && shift) {
        SetStateBit(kFineAdjust, true);
        dragAnchor_ = previous;
    } else if ((state_ & kFineAdjust) && !shift) {
        SetStateBit(kFineAdjust, false);
        dragOffset_.x += current.x - previous.x;
        dragOffset_.y += current.y - previous.y;
        dragAnchor_ = current;
    }
}

GControl::GHotSpot GControl::HitTestClick(const Point& point) {
    if (!IsAnyValueEnabled()) return {0, -1};
    const GHotSpot hit = HitTestHotSpot(point);
    if (hit.part == 0 || !IsValueEnabled(hit.subPart)) return {0, -1};
    hover_ = hit;
    // The press draws over what lies under the control: without that
    // picture it is not tracked.
    return RenderToImage() ? hit : GHotSpot{0, -1};
}

bool GControl::IsPointInside(const Point& point, const GHotSpot&) { return InsideBounds(GetBounds(), point); }

bool GControl::HandleMouseDown(const GMouseDownEvent& event) {
    if (event.GetButton() != kButtonLeft) return false;
    const Point p = TakeMousePosition(event);
    dragAnchor_ = p;
    dragOffset_ = {0, 0};
    SetClickHotSpot(HitTestClick(p));
    MoveToolTip({p.x + kToolTipOffset, p.y - kToolTipOffset});
    const long id = clicked_.subPart;
    if (clicked_.part <= 0 || !IsValueEnabled(id)) {
        ReleaseBackgroundImage();
        return false;
    }
    if (HandleClick(clicked_)) {
        InvalidateValue(id);
        ReleaseBackgroundImage();
        clicked_.part = 0;
        return true;
    }
    // A press the control cannot draw during is not tracked.
    if (!AcquireTrackingPort()) {
        ReleaseBackgroundImage();
        clicked_ = {0, -1};
        return false;
    }
    if (event.IsShiftDown()) SetStateBit(kFineAdjust, true);
    SetStateBit(kInside, true);
    SetStateBit(kWasInside, false);
    SetStartValue(GetValue(id), id);
    SetMouseTracking(true);
    BeginEdit(kMouseEdit, id);
    BeginAction(clicked_);
    ScaleCurrentMouse(id);
    DoTrack(clicked_, true, false);
    return true;
}

bool GControl::HandleMouseDrag(const GMouseDragEvent& event) {
    if (event.GetButton() != kButtonLeft && event.GetButton() != kButtonNone) return false;
    if (clicked_.part <= 0) return false;
    const Point previous = Shared().mouse;
    const Point p = TakeMousePosition(event);
    SwitchFineAdjust(previous, p);
    ScaleCurrentMouse(clicked_.subPart);
    const bool wasInside = (state_ & kInside) != 0;
    const bool inside = IsPointInside(Shared().mouse, clicked_);
    SetStateBit(kWasInside, wasInside);
    SetStateBit(kInside, inside);
    DoTrack(clicked_, inside, wasInside);
    return true;
}

bool GControl::HandleMouseUp(const GMouseUpEvent& event) {
    if (event.GetButton() != kButtonLeft && event.GetButton() != kButtonNone) return false;
    TakeMousePosition(event);
    if (clicked_.part <= 0) {
        SetStateBit(kFineAdjust, false);
        SetMouseTracking(false);
        return false;
    }
    ScaleCurrentMouse(clicked_.subPart);
    const Point root = event.GetPositionF();
    const bool wasInside = (state_ & kInside) != 0;
    const bool inside = IsPointInside(Shared().mouse, clicked_) && InsideBounds(GetHitRect(), root);
    SetStateBit(kWasInside, wasInside);
    SetStateBit(kInside, inside);
    DoTrack(clicked_, inside, wasInside);
    FinishPress(inside);
    return true;
}

void GControl::FinishPress(bool inside) {
    SetMouseTracking(false);
    EndAction(clicked_, inside);
    ReleaseTrackingPort();
    SetStateBit(kInside | kWasInside, false);
    EndEdit(kMouseEdit);
    clicked_ = {0, -1};
    SetStateBit(kFineAdjust, false);
}

void GControl::CancelTracking() {
    if (!IsTracking() || clicked_.part <= 0) return;
    FinishPress(false);
}

void GControl::HandleHostAttachChanged(bool attached) {
    // Without a host no release will come: the press ends here.
    if (!attached) CancelTracking();
}

void GControl::BeginAction(const GHotSpot& hotSpot) {
    TrackMouseBegin(hotSpot);
    if (HasToolTip() && !toolTipWhileTracking_) HideToolTip();
    if (HasToolTip() && toolTipWhileTracking_ && !GetToolTipText(hotSpot.subPart).empty()) {
        SetToolTipTag(hotSpot.subPart);
        ShowToolTip();
    }
}

void GControl::DoTrack(const GHotSpot& hotSpot, bool inside, bool wasInside) {
    const bool tip = HasToolTip() && toolTipWhileTracking_;
    if (tip) SetToolTipTag(hotSpot.subPart);
    TrackMouse(hotSpot, inside, wasInside);
    if (tip && !GetToolTipText(hotSpot.subPart).empty()) ShowToolTip();
}

void GControl::EndAction(const GHotSpot& hotSpot, bool inside) {
    ResetHotSpotIfMouseOutside(hotSpot, inside);
    ReleaseBackgroundImage();
    HideToolTip();
}

void GControl::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool) {
    if (hotSpot.part == 0 || InsideBounds(GetBounds(), Shared().mouse)) return;
    hover_ = {0, -1};
    Invalidate();
}

bool GControl::HandleMouseMoved(const Point& point, long kind) {
    if (Shared().hoverSuspended) return false;
    GBaseView* root = GetRoot();
    Shared().modifiers = root ? root->GetCurrentModifiers() : GModifier();
    if (kind == kMouseEntered) {
        Point local = point;
        RootToLocal(local);
        hover_ = HitTestHotSpot(local);
        SendControlMessage(kMouseEnteredMessage, GetId(), senderId_);
        return true;
    }
    if (kind == kMouseInside) return true;
    if (kind == kMouseLeft) {
        hover_ = {0, -1};
        SendControlMessage(kMouseLeftMessage, GetId(), senderId_);
        return true;
    }
    return false;
}

bool GControl::HandleKeyDown(const GKeyDownEvent& event) {
    const GHotSpot current = Shared().current;
    const unsigned char key = event.GetKey();
    if (current.part == 0 || (key != '+' && key != '-')) return false;
    const long id = current.subPart;
    SetStateBit(kDiscreteEditing, true);
    SetValue(GetValue(id) + (key == '+' ? 1 : -1), true, true, true, id, kDiscreteEdit);
    EndEdit(kDiscreteEdit);
    SetStateBit(kDiscreteEditing, false);
    return true;
}

// The wheel's edit stays open while the wheel turns and ends half a second
// after the last turn, so that a host records one gesture, not one per step.
bool GControl::HandleMouseWheel(const GMouseWheelEvent& event) {
    const GHotSpot current = Shared().current;
    if (current.part == 0) return false;
    const long id = current.subPart;
    const long delta = event.GetDeltaX() != 0 ? event.GetDeltaX() : event.GetDeltaY();
    SetValue(GetValue(id) + delta, true, true, true, id, kDiscreteEdit);
    StartDeferredUpdate(kDeferredEndEdit, kWheelEditEndMs);
    return true;
}

bool GControl::HandleOptionClickReset(const GHotSpot& hotSpot) {
    if (!OnlyOptionHeld(Shared().modifiers)) return false;
    const long id = hotSpot.subPart;
    SetStateBit(kDiscreteEditing, true);
    if (state_ & kResetToDefault)
        SetValue(GetResetValue(id), false, true, true, id, kDiscreteEdit);
    else if (state_ & kResetRequestBit)
        SendControlMessage(kResetRequestMessage, GetId(), 0);
    EndEdit(kDiscreteEdit);
    SetStateBit(kDiscreteEditing, false);
    return true;
}

std::string GControl::GetHoverToolTipText(long id) const {
    GValue* value = Find(id);
    if (!value) return {};
    const std::string text = GetToolTipText(id);
    if (value->GetName().empty()) return text;
    return text.empty() ? value->GetName() : value->GetName() + ": " + text;
}

std::string GControl::ToolTipTextFor(long tag) const {
    return IsTracking() ? GetToolTipText(tag) : GetHoverToolTipText(tag);
}

bool GControl::ProcessMouseMoved(const Point& point, long kind) {
    const bool handled = GView::ProcessMouseMoved(point, kind);
    // A press owns the tip until its release.
    if (!HasToolTip() || IsTracking()) return handled;
    if (kind == kMouseLeft) {
        HideToolTip();
    } else if (kind == kMouseEntered && !GetHoverToolTipText(0).empty()) {
        SetToolTipTag(0);
        // Below the control, where the pointer does not cover it.
        MoveToolTip({0, GetFrame().Height()});
        ShowToolTip();
    }
    return handled;
}
