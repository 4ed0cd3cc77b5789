#include "toolkit/views/core/root_view.h"

#include <algorithm>

GBaseView::GBaseView(const TInfo& info) { Init(nullptr, info); }

GBaseView::~GBaseView() {
    // The views leave the registry and the slots as they go, which needs
    // this object whole.
    DeleteChildren();
    registry_.clear();
}

bool GBaseView::IsRegistered(const GView* view) const {
    return std::find(registry_.begin(), registry_.end(), view) != registry_.end();
}

void GBaseView::Register(GView* view) {
    if (view && !IsRegistered(view)) registry_.push_back(view);
}

void GBaseView::ForgetView(GView* view) {
    registry_.erase(std::remove(registry_.begin(), registry_.end(), view), registry_.end());
    for (GView** slot : {&capture_, &hover_, &mouseOver_, &focus_, &target_}) {
        if (*slot == view) *slot = nullptr;
    }
}

void GBaseView::MoveToRegistryEnd(GView* view) {
    auto it = std::find(registry_.begin(), registry_.end(), view);
    if (it == registry_.end()) return;
    registry_.erase(it);
    registry_.push_back(view);
}

void GBaseView::SetFocusView(GView* view) {
    focus_ = view;
    if (mouseOver_ == view) return;
    GView* old = mouseOver_;
    mouseOver_ = view;
    if (old) old->ProcessMouseOver(kMouseLeft);
    if (view) view->ProcessMouseOver(kMouseEntered);
}

long GBaseView::RenderViews(GPort* port, const Rect* area, GView* view, bool) {
    GView* from = view ? view : this;
    const Rect drawn = area ? *area : from->GetFrame();
    if (!port) {
        InvalidateRect(drawn, true);
        return 0;
    }
    long count = 0;
    for (GView* registered : registry_) {
        Rect common;
        if (registered->IsShown() && Rect::Intersect(common, registered->GetFrame(), drawn)) ++count;
    }
    DrawTreeInRect(port, drawn);
    return count;
}
