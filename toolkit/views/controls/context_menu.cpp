#include "toolkit/views/controls/context_menu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/views/core/root_view.h"

GContextMenu::GContextMenu(GView* owner, long menuId, bool coverOwner, bool openOnAnyButton, bool passClickOn)
    : GControl(owner, menuId, Rect(), menuId, 0, 0, 0, 0),
      GAttachment(kAllMessages, true),
      owner_(owner),
      menuId_(menuId),
      passClickOn_(passClickOn),
      openOnAnyButton_(openOnAnyButton) {
    if (!owner_) return;
    if (coverOwner) hotAreas_.push_back(owner_->GetBounds());
    owner_->Attach(this, nullptr, true);
}

bool GContextMenu::AddHotArea(const Rect& area) {
    if (std::find(hotAreas_.begin(), hotAreas_.end(), area) != hotAreas_.end()) return false;
    hotAreas_.push_back(area);
    return true;
}

bool GContextMenu::RemoveHotArea(const Rect& area) {
    auto it = std::find(hotAreas_.begin(), hotAreas_.end(), area);
    if (it == hotAreas_.end()) return false;
    hotAreas_.erase(it);
    return true;
}

bool GContextMenu::RemoveAllHotAreas() {
    const bool had = !hotAreas_.empty();
    hotAreas_.clear();
    return had;
}

bool GContextMenu::HasBoundValue() const {
    for (long id = GetValueCount() - 1; id >= 0; --id) {
        const GRP<GValue> value = GetValueObject(id);
        if (value && (value->GetParameterId() != 0 || value->GetLinkedParameterId() != 0)) return true;
    }
    return false;
}

// The right button, or the left one with the control key.
bool GContextMenu::IsContextClick(short button, const GEvent& event) const {
    return button == kButtonRight || (button == kButtonLeft && event.IsControlDown());
}

void GContextMenu::HandleMessage(long code, void* data) {
    SetPassThrough(true);
    if (code == kViewMouseDown && data) {
        const auto& event = *static_cast<const GMouseDownEvent*>(data);
        if (openOnAnyButton_ || IsContextClick(event.GetButton(), event)) HandleMouseDown(event);
    } else if (code == kViewMouseUp && data) {
        const auto& event = *static_cast<const GMouseUpEvent*>(data);
        if (IsContextClick(event.GetButton(), event)) HandleMouseUp(event);
    }
}

bool GContextMenu::IsInHotArea(const GMouseEvent& event) const {
    const Rect& frame = owner_->GetFrame();
    const Point position = event.GetPositionF();
    const float x = std::trunc(position.x - frame.left);
    const float y = std::trunc(position.y - frame.top);
    return std::any_of(hotAreas_.begin(), hotAreas_.end(), [x, y](const Rect& area) {
        return area.left <= x && x < area.right && area.top <= y && y < area.bottom;
    });
}

bool GContextMenu::HandleMouseDown(const GMouseDownEvent& event) {
    if (!owner_ || !GetParent() || !IsEnabled() || !IsInHotArea(event)) return false;
    const float asFloat = static_cast<float>(lastCommand_);
    uint32_t bits = 0;
    std::memcpy(&bits, &asFloat, sizeof bits);
    SendMenuMessage(kOpeningMessage, lastCommand_, static_cast<long>(bits));
    OpenMenu(event.GetPositionF());
    openState_ = 2;
    SetPassThrough(passClickOn_);
    return true;
}

bool GContextMenu::HandleMouseUp(const GMouseUpEvent&) {
    SetPassThrough(passClickOn_);
    openState_ = 0;
    return true;
}

void GContextMenu::OpenMenu(const Point& where) {
    if (HasBoundValue()) {
        OpenBoundMenu(where);
    } else {
        OpenUnboundMenu(where);
    }
    // The menu ran its own loop and took the release: the host is told to
    // end the press it still tracks.
    GBaseView* root = owner_->GetRoot() ? owner_->GetRoot() : dynamic_cast<GBaseView*>(owner_);
    if (root) root->RequestRightRelease();
}

void GContextMenu::OpenBoundMenu(const Point& where) {
    const long current = GetValueParamId(0) != 0 ? GetValue(0) : lastCommand_;
    const GMenuEntry* chosen = PopUpAt(owner_, where, current);
    if (!chosen) return;
    lastCommand_ = chosen->GetTag();
    SetValue(lastCommand_, false, true, true, 0, kMouseEdit);
    // A choice is a whole edit: its end is announced at once.
    EndEdit(kMouseEdit);
}

void GContextMenu::OpenUnboundMenu(const Point& where) {
    RemoveItems(0, -1);
    // A listener may fill the menu now.
    SendMenuMessage(kOpeningMessage, lastCommand_, 0);
    if (!itemString_.empty()) AddItems(itemString_.c_str());
    const GMenuEntry* chosen = PopUpAt(owner_, where, lastCommand_);
    if (!chosen) return;
    lastCommand_ = chosen->GetTag();
    SendMenuMessage(kChosenMessage, lastCommand_, 0);
}

void GContextMenu::SendMenuMessage(long subId, long command, long floatBits) {
    GChangeMessage message(menuId_, subId, command, floatBits, true);
    GetValueSender().Notify(message);
}
