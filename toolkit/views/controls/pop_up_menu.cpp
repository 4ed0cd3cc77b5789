// The pop-up menu control's clicks: option-click reset, stepping, and the
// menu whose choice becomes the value.

#include "toolkit/views/controls/pop_up_menu.h"

#include "toolkit/views/core/root_view.h"

namespace {

bool OnlyOptionHeld(const GEvent& event) {
    return event.IsOptionDown() && !event.IsShiftDown() && !event.IsControlDown() && !event.IsCommandDown();
}

}  // namespace

GPopUpMenu::GPopUpMenu(GView* parent, const TInfo& info, long senderId, const Rect& textRect,
                       const Point& menuOffset, bool useValue, bool atMouse, bool stepOnClick)
    : GControl(parent, info, senderId, 0, 0, 0, 1),
      textRect_(textRect),
      menuOffset_(menuOffset),
      useValue_(useValue),
      atMouse_(atMouse),
      stepOnClick_(stepOnClick) {}

void GPopUpMenu::UpdateRangeFromMenu() {
    SetMinValue(0, 0);
    SetMaxValue(CountChoices(0), 0);
}

GControl::GHotSpot GPopUpMenu::HitTestHotSpot(const Point& point) {
    const Rect bounds = GetBounds();
    const bool inside = bounds.left <= point.x && point.x < bounds.right && bounds.top <= point.y &&
                        point.y < bounds.bottom;
    return inside ? GHotSpot{1, 0} : GHotSpot{0, 0};
}

long GPopUpMenu::GetHotSpotState() const {
    if (pressed_ == 2) return 2;
    return GetHoverHotSpot().part > 0 ? 1 : 0;
}

bool GPopUpMenu::HandleMouseDown(const GMouseDownEvent& event) {
    if (OnlyOptionHeld(event)) {
        ResetOnOptionClick();
    } else {
        pressed_ = 2;
        Invalidate();
        if (stepOnClick_) {
            StepToNextValue();
        } else {
            Point where = event.GetPositionF();
            if (!atMouse_) where = {GetFrame().left, GetFrame().top};
            ChooseFromMenu({where.x + menuOffset_.x, where.y + menuOffset_.y});
        }
        pressed_ = stepOnClick_ ? 2 : 0;
    }
    Invalidate();
    return true;
}

void GPopUpMenu::ResetOnOptionClick() {
    for (long id = 0; id < GetValueCount(); ++id) {
        if (!HasValue(id)) continue;
        if (IsResetToDefaultEnabled()) {
            SetValue(GetResetValue(id), false, true, true, id, kDiscreteEdit);
        } else if (IsResetRequestEnabled()) {
            GChangeMessage message(kResetRequestMessage, GetId(), 0, 0, true);
            GetValueSender().Notify(message);
        }
    }
    // A reset is a whole discrete edit: its end is announced at once.
    EndEdit(kDiscreteEdit);
}

void GPopUpMenu::StepToNextValue() {
    const long value = GetValue(0);
    const long next = value < GetMaxValue(0) ? value + 1 : GetMinValue(0);
    SetValue(next, false, false, false, 0, kDiscreteEdit);
    BroadcastValue(true, 0);
    EndEdit(kDiscreteEdit);
}

void GPopUpMenu::ChooseFromMenu(const Point& where) {
    const long current = useValue_ ? GetValue(0) : -1;
    const GMenuEntry* chosen = PopUpAt(this, where, current);
    // The menu ran its own loop and took the release: the host is told to
    // end the press it still tracks.
    if (GBaseView* root = GetRoot()) root->RequestLeftRelease();
    if (chosen) TakeChoice(*chosen);
}

void GPopUpMenu::TakeChoice(const GMenuEntry& chosen) {
    // No hover changes while the listeners take the new value.
    SetMouseTracking(true);
    const char* text = chosen.GetKeyEquivalent() ? chosen.GetKeyEquivalent() : chosen.GetText();
    SetValueTextAndUnit(text ? text : "", GetValueUnit(0), 0);
    if (useValue_) {
        SetValue(chosen.GetTag(), false, true, true, 0, kDiscreteEdit);
    } else {
        SetValue(chosen.GetTag(), false, false, false, 0, kDiscreteEdit);
        BroadcastValue(true, 0);
    }
    EndEdit(kDiscreteEdit);
    SetMouseTracking(false);
}

bool GPopUpMenu::HandleMouseUp(const GMouseUpEvent&) {
    if (stepOnClick_) {
        pressed_ = 0;
        SetHoverHotSpot({-1, 0});
        Invalidate();
    }
    return true;
}

bool GPopUpMenu::HandleMouseMoved(const Point& point, long kind) {
    const GHotSpot before = GetHoverHotSpot();
    const bool handled = GControl::HandleMouseMoved(point, kind);
    if (handled && !(GetHoverHotSpot() == before)) Invalidate();
    return handled;
}
