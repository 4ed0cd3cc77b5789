#include "toolkit/views/core/root_view.h"

#include <algorithm>
#include <cfloat>
#include <limits>

#include "platform/appkit/toolkit_host_view.h"

namespace appkit = platform::appkit;

GBaseView::GBaseView(const TInfo& info) {
    Init(nullptr, info);
    hostFrame_ = info.rect;
}

GBaseView::~GBaseView() {
    SetThemeCursor(0);
    GHostRootView::AttachTo(nullptr);
    GetNativeHost().Attach(nullptr, nullptr, {});
    // The views leave the registry and the slots as they go, which needs
    // this object whole.
    DeleteChildren();
    registry_.clear();
    ++registryChanges_;
    // Attachments of the root itself go after this body: they must not
    // reach back into it.
    ForgetDragAndDrop();
}

// ---- Host binding ----

void GBaseView::AttachToHost(appkit::ToolkitHostView* view) { BindHost(view, view); }

void GBaseView::AttachToHost(appkit::ToolkitHost* host) { BindHost(nullptr, host); }

void GBaseView::BindHost(appkit::ToolkitHostView* view, appkit::ToolkitHost* host) {
    SetOwner(this);
    if (!host) {
        // No release will come from a host that goes: the pressed view gets
        // one here, so that a press under way ends.
        ReleaseCapture();
        SetHostAttached(false);
    }
    // A real host view also takes the root as its client and shows its
    // picture; unbinding lets go of both.
    if (view || !host) GHostRootView::AttachTo(view);
    if (!view) GetNativeHost().Attach(host ? this : nullptr, host, hostFrame_);
    SetThemeCursor(0);
    if (host) SetHostAttached(true);
    RefreshDropRegistration();
}

void GBaseView::ReleaseCapture() {
    if (!capture_) return;
    appkit::MouseEvent release;
    release.location = {currentMouse_.x, currentMouse_.y};
    DispatchMouseUp(GMouseUpEvent(release));
}

bool GBaseView::Open(bool enable, bool show, bool layout) {
    if (!PrepareOpen()) {
        flags_ &= ~kViewFlagOpened;
        return false;
    }
    flags_ |= kViewFlagOpened;
    GView::Activate(false);
    if (enable) Enable(false);
    if (show) Show(false);
    if (layout) Layout(true);
    // A hook may add or remove views: walk a copy.
    const std::vector<GView*> views = registry_;
    for (GView* view : views) {
        if (IsRegistered(view)) view->DidOpen();
    }
    for (GView* view : std::vector<GView*>(registry_)) {
        if (IsRegistered(view) && !view->NotifyAttachments(kViewOpened, nullptr)) return false;
    }
    return true;
}

// ---- Registry and slots ----

bool GBaseView::IsRegistered(const GView* view) const {
    return std::find(registry_.begin(), registry_.end(), view) != registry_.end();
}

bool GBaseView::HasControlWithId(long id) {
    GView* found = nullptr;
    return FindViewById(id, found) && found && found->AsControl() != nullptr;
}

bool GBaseView::HasControlAt(const Point& point, bool ignoreVisibility, bool ignoreEnable) {
    GView* found = nullptr;
    return FindViewAt(point, found, ignoreVisibility, ignoreEnable) && found && found->AsControl() != nullptr;
}

bool GBaseView::HasPopUpMenuWithId(long id) {
    GView* found = nullptr;
    return FindViewById(id, found) && found && found->AsPopUpMenu() != nullptr;
}

bool GBaseView::HasPopUpMenuAt(const Point& point, bool ignoreVisibility, bool ignoreEnable) {
    GView* found = nullptr;
    return FindViewAt(point, found, ignoreVisibility, ignoreEnable) && found && found->AsPopUpMenu() != nullptr;
}

void GBaseView::Register(GView* view) {
    if (!view || IsRegistered(view)) return;
    registry_.push_back(view);
    ++registryChanges_;
}

void GBaseView::ForgetView(GView* view) {
    registry_.erase(std::remove(registry_.begin(), registry_.end(), view), registry_.end());
    ++registryChanges_;
    for (GView** slot : {&capture_, &hover_, &mouseOver_, &focus_, &target_}) {
        if (*slot == view) *slot = nullptr;
    }
}

void GBaseView::MoveToRegistryEnd(GView* view) {
    auto it = std::find(registry_.begin(), registry_.end(), view);
    if (it == registry_.end()) return;
    registry_.erase(it);
    registry_.push_back(view);
    ++registryChanges_;
}

void GBaseView::SetFocusView(GView* view) {
    if (!view) return;
    focus_ = view;
    // A view already under the pointer is not told it left and came back.
    if (view == mouseOver_) return;
    GView* old = mouseOver_;
    mouseOver_ = view;
    if (old) old->ProcessMouseOver(kMouseLeft);
    view->ProcessMouseOver(kMouseEntered);
    focus_ = view;
}

void GBaseView::Reset() {
    capture_ = hover_ = mouseOver_ = focus_ = target_ = nullptr;
    lastMouseDown_ = {FLT_MIN, FLT_MIN};
    mouseUpDelivered_ = true;
    rendering_ = rootFlag_ = updatePending_ = false;
    previousMouse_ = currentMouse_ = {0, 0};
    // Forget the host's cursor, so that the next request is applied.
    GetNativeHost().SetThemeCursor(std::numeric_limits<int32_t>::max());
    DeleteChildren();
    registry_.clear();
    ++registryChanges_;
}

// ---- Keys ----

GModifier GBaseView::GetCurrentModifiers() const {
    const uint32_t bits = const_cast<GBaseView*>(this)->GetNativeHost().GetModifierFlags();
    appkit::Modifiers keys;
    keys.shift = (bits & appkit::kHostShift) != 0;
    keys.command = (bits & appkit::kHostControl) != 0;
    keys.option = (bits & appkit::kHostAlt) != 0;
    keys.control = (bits & appkit::kHostMeta) != 0;
    return GModifier(keys);
}

// ---- Host services ----

void GBaseView::HostRootToWindow(Point& p) const { const_cast<GBaseView*>(this)->GetNativeHost().ViewToWindow(p); }

void GBaseView::HostWindowToRoot(Point& p) const { const_cast<GBaseView*>(this)->GetNativeHost().WindowToView(p); }

void GBaseView::HostWindowToScreen(Point& p) const {
    const_cast<GBaseView*>(this)->GetNativeHost().WindowToScreen(p);
}

void GBaseView::HostScreenToWindow(Point& p) const {
    const_cast<GBaseView*>(this)->GetNativeHost().ScreenToWindow(p);
}

bool GBaseView::SetHostCursor(long cursor) { return GetNativeHost().SetThemeCursor(cursor); }

void GBaseView::SetTagStringCallback(TagStringCallback callback, void* userData) {
    tagStringCallback_ = callback;
    tagStringUserData_ = userData;
}

const std::string* GBaseView::CallTagStringCallback(GView* view, long tag) {
    return tagStringCallback_ ? tagStringCallback_(tagStringUserData_, view, tag) : nullptr;
}

std::string GBaseView::ToolTipText(const GToolTip& tip) {
    GView* owner = nullptr;
    for (GView* view : registry_) {
        if (view->GetToolTip() == &tip) owner = view;
    }
    const std::string* text = CallTagStringCallback(owner, tip.GetTag());
    if (text) return *text;
    return owner ? owner->ToolTipTextFor(tip.GetTag()) : std::string();
}

void GBaseView::hostViewWillGo() {
    // The views hear of it while the host can still answer them.
    SetHostAttached(false);
    GHostRootView::hostViewWillGo();
}
