#pragma once
// A menu that opens when the user context-clicks (the right button, or the
// left one with the control key) inside given areas of an owner view. It is
// a child control of the owner, with an empty frame so that it is never hit
// itself, and an attachment of the owner, which offers it every press and
// release before handling them; whether the owner then goes on with its own
// handling is the pass-click-on choice.
//
// A menu bound to a parameter (its value 0 has a parameter id) shows the
// value as its current choice, and a choice becomes the value. An unbound
// menu is filled afresh before each opening: it is emptied, its listeners
// are told (sub id 1, the last command), and the item string, when there is
// one, is added; a choice is reported to the listeners (sub id 2, the
// chosen command). Main thread only.

#include <string>
#include <vector>

#include "toolkit/foundation/attachment_host.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/core/menu.h"

class GContextMenu : public GControl, public GMenu, public GAttachment {
public:
    // Sub ids of the menu's messages (id: the menu id).
    enum GContextMessage : long { kOpeningMessage = 1, kChosenMessage = 2 };

    // Attaches itself to the owner, last in its attachment list. With
    // `coverOwner` the owner's bounds are the first hot area; with
    // `openOnAnyButton` any press in a hot area opens the menu.
    GContextMenu(GView* owner, long menuId, bool coverOwner, bool openOnAnyButton, bool passClickOn);

    // Areas in owner coordinates; an equal area is kept once.
    bool AddHotArea(const Rect& area);
    bool RemoveHotArea(const Rect& area);
    bool RemoveAllHotAreas();
    const std::vector<Rect>& GetHotAreas() const { return hotAreas_; }
    // The lines an unbound menu gets before each opening ("|"-separated).
    void SetItemString(const std::string& items) { itemString_ = items; }
    const std::string& GetItemString() const { return itemString_; }

    long GetMenuId() const { return menuId_; }
    long GetLastCommand() const { return lastCommand_; }
    // 2 from an opening until the next context release, else 0.
    long GetOpenState() const { return openState_; }
    bool IsContextMenu() const { return true; }
    // The owner's search for its context menus asks its attachments.
    bool Query() override { return IsContextMenu(); }
    // Whether any value is bound to a parameter.
    bool HasBoundValue() const;

    GMenu* AsPopUpMenu() override { return this; }

protected:
    // ---- GAttachment: every message of the owner; presses and releases
    // count ----
    void HandleMessage(long code, void* data) override;
    bool HandleMouseDown(const GMouseDownEvent& event) override;
    bool HandleMouseUp(const GMouseUpEvent& event) override;

private:
    bool IsContextClick(short button, const GEvent& event) const;
    bool IsInHotArea(const GMouseEvent& event) const;
    void OpenMenu(const Point& where);
    void OpenBoundMenu(const Point& where);
    void OpenUnboundMenu(const Point& where);
    void SendMenuMessage(long subId, long command, long floatBits);

    GView* owner_;
    long menuId_;
    long openState_ = 0;
    long lastCommand_ = -1;
    bool passClickOn_;
    bool openOnAnyButton_;
    std::vector<Rect> hotAreas_;
    std::string itemString_;
};
