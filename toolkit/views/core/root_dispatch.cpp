// How the root picks the view that receives each host event: a press goes
// to the view under it, which captures the drags and the release; keys,
// wheel turns and modifier changes go to the focus view; the pointer's
// motion without a button goes to the view under it as hover notices.

#include <cmath>

#include "toolkit/views/core/root_view.h"

namespace appkit = platform::appkit;

namespace {

bool InsideHalfOpen(const GGeoRect<float>& r, const GGeoPoint<float>& p) {
    return r.top <= p.y && p.y < r.bottom && r.left <= p.x && p.x < r.right;
}

template <typename Event>
Event Scaled(const Event& event, float scale) {
    Event copy = event;
    if (scale > 0) {
        const GGeoPoint<long> p = event.GetPosition();
        copy.SetPosition({static_cast<long>(std::trunc(p.x / scale)), static_cast<long>(std::trunc(p.y / scale))});
    }
    return copy;
}

}  // namespace

GView* GBaseView::HitChild(const Point& point, bool ignoreEnable) {
    for (size_t i = children_.size(); i-- > 0;) {
        GView* child = children_[i];
        GView* found = nullptr;
        if (child && child->FindViewAt(point, found, false, ignoreEnable)) return found;
    }
    return nullptr;
}

bool GBaseView::RecordMousePoint(const Point& point) {
    if (previousMouse_.x == -1000 && currentMouse_.x == -1000) {
        previousMouse_ = currentMouse_ = point;
        return true;
    }
    if (point == currentMouse_) return false;
    previousMouse_ = currentMouse_;
    currentMouse_ = point;
    return true;
}

// ---- From the host ----

bool GBaseView::OnHostMouseDown(const GMouseDownEvent& event) {
    const GMouseDownEvent copy = Scaled(event, scale_);
    // The right and bottom edges are outside: the press is not ours.
    if (!InsideHalfOpen(frame_, copy.GetPositionF())) return false;
    if (copy.GetClickCount() > 1 && DispatchDoubleClick(copy)) return true;
    DispatchMouseDown(copy);
    return true;
}

bool GBaseView::OnHostMouseDrag(const GMouseDragEvent& event) { return DispatchMouseDown(Scaled(event, scale_)); }

bool GBaseView::OnHostMouseUp(const GMouseUpEvent& event) { return DispatchMouseUp(Scaled(event, scale_)); }

bool GBaseView::OnHostMouseMoved(const GMouseEvent& event) {
    HandleHover(Scaled(event, scale_));
    return true;
}

// ---- Presses, drags and releases ----

bool GBaseView::DispatchDoubleClick(const GMouseDownEvent& event) {
    const Point point = event.GetPositionF();
    RecordMousePoint(point);
    GView* found = HitChild(point, false);
    GView* target = found ? found : this;
    SetFocusView(target);
    UpdateMouseOver(event);
    return target->ProcessDoubleClick(event);
}

bool GBaseView::DispatchMouseDown(const GMouseDownEvent& event) {
    const Point point = event.GetPositionF();
    RecordMousePoint(point);
    if (capture_ && (!longClickHandled_ || capture_->GetKeepsTracking())) {
        GMouseDragEvent drag;
        static_cast<GMouseDownEvent&>(drag) = event;
        if (auto* real = dynamic_cast<const GMouseDragEvent*>(&event)) drag = *real;
        return capture_->ProcessMouseDrag(drag);
    }
    // A handled long click re-dispatches the drags as presses, so that they
    // find the view now under the pointer, disabled ones too.
    GView* found = HitChild(point, true);
    if (IsContextClick(event)) {
        if (GView* owner = ContextMenuOwnerOf(found ? found : this)) found = owner;
    }
    capture_ = found ? found : this;
    lastMouseDown_ = point;
    if (!found) return false;
    if (capture_->GetEnableState() != 2) {
        DrawDisabledTag(capture_);
        return false;
    }
    SetFocusView(capture_);
    mouseUpDelivered_ = false;
    UpdateMouseOver(event);
    // The hooks may delete the view: keep it only while the slot names it.
    GView* pressed = capture_;
    if (event.IsLongClick()) {
        longClickHandled_ = pressed->ProcessLongClick(event);
        return longClickHandled_;
    }
    return pressed->ProcessMouseDown(event);
}

bool GBaseView::DispatchMouseUp(const GMouseUpEvent& event) {
    GMouseUpEvent copy = event;
    if (longClickHandled_) {
        longClickHandled_ = false;
        // The release is reported where the long click happened.
        if (capture_ && !capture_->GetKeepsTracking())
            copy.SetPosition({static_cast<long>(lastMouseDown_.x), static_cast<long>(lastMouseDown_.y)});
    }
    RecordMousePoint(copy.GetPositionF());
    if (!capture_) return false;
    GView* released = capture_;
    bool answer = false;
    if (!mouseUpDelivered_) {
        mouseUpDelivered_ = true;
        answer = released->ProcessMouseUp(copy);
    }
    // The hook may have deleted the view, which clears the slot.
    if (capture_ && capture_->GetEnableState() != 2) {
        RestoreDisabledTag(capture_);
        answer = true;
    }
    capture_ = nullptr;
    return answer;
}

// ---- Keys, wheel, modifiers, activation ----

bool GBaseView::ForwardKeyDown(const GKeyDownEvent& event) { return focus_ ? focus_->ProcessKeyDown(event) : false; }

bool GBaseView::ForwardKeyUp(const GKeyUpEvent& event) { return focus_ ? focus_->ProcessKeyUp(event) : false; }

bool GBaseView::ForwardWheel(const GMouseWheelEvent& event) {
    return focus_ ? focus_->ProcessMouseWheel(event) : false;
}

bool GBaseView::DispatchModifiers(const GModifier& modifiers) {
    modifiers_ = modifiers;
    return focus_ ? focus_->ProcessModifiers(modifiers_) : false;
}

bool GBaseView::HandleActivate(const GActivateEvent& event) {
    SetWindowActive(event.IsActive());
    return true;
}

// ---- Hover ----

bool GBaseView::HandleHover(const GMouseEvent& event) {
    const Point point = event.GetPositionF();
    if (!hover_) {
        GView* found = HitChild(point, false);
        if (!found) return false;
        hover_ = found;
        return found->ProcessMouseMoved(point, kMouseEntered);
    }
    GView* found = HitChild(point, true);
    if (!found) {
        GView* left = hover_;
        hover_ = nullptr;
        left->ProcessMouseMoved(point, kMouseLeft);
        return false;
    }
    if (found == hover_) return found->ProcessMouseMoved(point, kMouseInside);
    GView* left = hover_;
    hover_ = found;
    left->ProcessMouseMoved(point, kMouseLeft);
    // The notice may have deleted the new view, which clears the slot.
    return hover_ ? hover_->ProcessMouseMoved(point, kMouseEntered) : false;
}

void GBaseView::UpdateMouseOver(const GMouseEvent& event) {
    const Point point = event.GetPositionF();
    if (!mouseOver_) {
        GView* found = HitChild(point, false);
        if (!found) return;
        mouseOver_ = found;
        found->ProcessMouseOver(kMouseEntered);
        return;
    }
    GView* found = HitChild(point, true);
    if (!found) {
        GView* left = mouseOver_;
        mouseOver_ = nullptr;
        left->ProcessMouseOver(kMouseLeft);
        return;
    }
    if (found == mouseOver_) {
        found->ProcessMouseOver(kMouseInside);
        return;
    }
    GView* left = mouseOver_;
    mouseOver_ = found;
    left->ProcessMouseOver(kMouseLeft);
    if (mouseOver_) mouseOver_->ProcessMouseOver(kMouseEntered);
}

// ---- The host's events as the window layer reports them ----

void GBaseView::MouseDown(const appkit::MouseEvent& event) {
    lastHostDrag_ = GMouseEvent(event.location, event.modifiers).GetPosition();
    OnHostMouseDown(GMouseDownEvent(event));
    StartPendingDrag();
}

void GBaseView::MouseDragged(const appkit::MouseEvent& event) {
    const GGeoPoint<long> at = GMouseEvent(event.location, event.modifiers).GetPosition();
    const GGeoPoint<long> delta{at.x - lastHostDrag_.x, at.y - lastHostDrag_.y};
    lastHostDrag_ = at;
    OnHostMouseDrag(GMouseDragEvent(event, delta));
    StartPendingDrag();
}

void GBaseView::MouseUp(const appkit::MouseEvent& event) { OnHostMouseUp(GMouseUpEvent(event)); }

void GBaseView::MouseMoved(const appkit::MouseEvent& event) {
    OnHostMouseMoved(GMouseEvent(event.location, event.modifiers));
}

void GBaseView::MouseExited() {
    if (!hover_) return;
    GView* left = hover_;
    hover_ = nullptr;
    left->ProcessMouseMoved(currentMouse_, kMouseLeft);
}

bool GBaseView::KeyDown(const appkit::KeyEvent& event) {
    // Keys typed while this editor's inline text editor is open belong to
    // it, not to the view with the focus.
    if (GetNativeHost().OwnsTextEdit()) return false;
    return OnHostKeyDown(GKeyDownEvent(event));
}

void GBaseView::hostLongClick(const appkit::MouseEvent& event) {
    lastHostDrag_ = GMouseEvent(event.location, event.modifiers).GetPosition();
    GMouseDownEvent press(event);
    press.SetLongClick(true);
    OnHostMouseDown(press);
    StartPendingDrag();
}

double GBaseView::hostLongClickDelay(const appkit::Point& point) {
    const GMouseEvent at(point, {});
    return GetValueAt(Scaled(at, scale_).GetPositionF());
}

bool GBaseView::hostKeyUp(const appkit::KeyEvent& event) { return OnHostKeyUp(GKeyUpEvent(event)); }

void GBaseView::hostModifiersChanged(const appkit::Modifiers& keys) { OnHostModifiersChanged(GModifier(keys)); }

void GBaseView::hostActivate(bool active) { OnHostActivate(GActivateEvent(active)); }

bool GBaseView::hostScrollWheel(const appkit::HostWheelEvent& event) {
    return OnHostMouseWheel(GMouseWheelEvent(event.location, event.modifiers, {event.deltaX, event.deltaY}));
}
