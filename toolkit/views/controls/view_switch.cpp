#include "toolkit/views/controls/view_switch.h"

GViewSwitch::GViewSwitch(GView* parent, long id, long senderId)
    : GControl(parent, id, Rect(), senderId, 0, 0, 0, 1) {}

void GViewSwitch::AddView(long value, GView* view) { views_[value] = view; }

bool GViewSwitch::RemoveView(long value) { return views_.erase(value) != 0; }

bool GViewSwitch::RemoveAllViews() {
    const bool had = !views_.empty();
    views_.clear();
    return had;
}

void GViewSwitch::UpdateValuePos(bool, bool, bool, long id) {
    if (id != 0) return;
    const long shown = GetValue(0);
    for (const auto& [value, view] : views_) {
        if (view == nullptr) continue;
        if (value == shown)
            view->Show(true);
        else
            view->Hide(true);
    }
}
