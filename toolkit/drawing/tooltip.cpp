#include "toolkit/drawing/tooltip.h"

namespace {

GToolTipWindow* gWindow = nullptr;

}  // namespace

void GSetToolTipWindow(GToolTipWindow* window) { gWindow = window; }

GToolTipWindow* GGetToolTipWindow() { return gWindow; }

GToolTip::GToolTip(GToolTipOwner* owner, long tag) : owner_(owner), tag_(static_cast<int32_t>(tag)) {
    // White at alpha 180 over what lies below.
    fill_.SetColor(GRGB(180, 255, 255, 255));
    fill_.SetMode(GMode(kModeSrcOver, kChannelsAll, 255));
}

GToolTip::~GToolTip() {
    if (gWindow) gWindow->Close();
    shown_ = false;
}

void GToolTip::Show() {
    if (owner_) {
        if (GToolTip** slot = owner_->GetCurrentToolTipSlot()) *slot = this;
    }
    if (shown_) {
        if (gWindow) gWindow->SetPosition(Placement(), HostingView());
        return;
    }
    shown_ = true;
    void* view = HostingView();
    if (gWindow) gWindow->Show(view, view, tag_, Placement());
}

void GToolTip::Hide() {
    if (gWindow) gWindow->Close();
    shown_ = false;
}

void GToolTip::SetPosition(const GGeoPoint<float>& point) {
    if (point == position_) return;
    position_ = point;
    if (shown_ && gWindow) gWindow->SetPosition(Placement(), HostingView());
}

void GToolTip::MoveIfFollowing(const GGeoPoint<float>& point) {
    if (follow_) SetPosition(point);
}
