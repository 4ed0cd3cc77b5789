// Which view answers a context click. A context menu usually covers a whole
// panel whose controls lie over it: a right click on one of those controls
// is meant for the panel's menu, so the click goes to the nearest view, from
// the one under the pointer outwards, that carries a menu.

#include "toolkit/views/core/root_view.h"

bool GBaseView::IsContextClick(const GMouseDownEvent& event) {
    return event.GetButton() == kButtonRight || (event.GetButton() == kButtonLeft && event.IsControlDown());
}

GView* GBaseView::FindContextMenuViewAt(const Point& point) {
    if (!InsideFrame(point)) return nullptr;
    GView* found = HitChild(point, true);
    return ContextMenuOwnerOf(found ? found : this);
}

GView* GBaseView::ContextMenuOwnerOf(GView* view) {
    for (; view; view = view->GetParent()) {
        if (view->IsShown() && view->HasContextMenu()) return view;
    }
    return nullptr;
}
