#include "toolkit/views/core/view.h"

#include <algorithm>
#include <new>

#include "toolkit/drawing/tooltip.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/main.h"
#include "toolkit/views/core/root_view.h"

void* GView::operator new(size_t size) noexcept { return ::operator new(size, std::nothrow); }

void GView::operator delete(void* pointer) noexcept { ::operator delete(pointer); }

GView::GView() : creationPulse_(GGetPulseRecord()), created_(GDateTime::Now()) {}

GView::GView(GView* parent, const TInfo& info) : GView() { Init(parent, info); }

GView::GView(GView* parent, long id, const Rect& rect, bool visible, bool enabled) : GView() {
    TInfo info;
    info.Set(id, static_cast<long>(rect.left), static_cast<long>(rect.top), static_cast<long>(rect.Width()),
             static_cast<long>(rect.Height()), visible, enabled, true, true, false, false);
    Init(parent, info);
}

void GView::Init(GView* parent, const TInfo& info) {
    DeleteChildren();
    id_ = info.id;
    userData_ = 0;
    parent_ = nullptr;
    root_ = nullptr;
    stretchX_ = info.stretchX;
    stretchY_ = info.stretchY;
    followX_ = info.followX;
    followY_ = info.followY;
    scrollOffset_ = info.scrollOffset;
    contentSize_ = info.contentSize;
    scrollStep_ = {1.0f, 1.0f};
    visibility_ = enableState_ = mouseOverState_ = trackState_ = 0;
    auxState_ = activeState_ = 1;
    creationPulse_ = GGetPulseRecord();
    // A record without a rectangle asks for the largest layout size.
    frame_ = info.rect.IsEmpty() ? Rect(0, 0, info.maxSize.x, info.maxSize.y) : info.rect;
    minSize_ = info.minSize;
    prefSize_ = info.prefSize;
    maxSize_ = info.maxSize;
    marginLeadingTop_ = info.marginLeadingTop;
    marginTrailing_ = info.marginTrailing;
    if (info.visible) visibility_ = 1;
    if (info.enabled) enableState_ = 1;
    clipRect_ = hitRect_ = frame_;
    frameSize_ = {frame_.Width(), frame_.Height()};
    drawTime_ = 0;
    dirtyRect_ = Rect();
    forceInvalidate_ = keepsTracking_ = false;
    NotePlaceChanged();
    // The rectangles are stored first, so that the parent's hooks see them.
    if (parent) parent->AddChild(this);
}

std::atomic<uint64_t> GView::orderChanges_{0};
std::atomic<uint64_t> GView::placeChanges_{0};

GView::~GView() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it != siblings.end()) {
            // A parent deleting its children walks the list: leave a gap there.
            if (parent_->deletingChildren_) *it = nullptr;
            else siblings.erase(it);
            NoteOrderChanged();
        }
    }
    try {
        DeleteToolTip();
    } catch (...) {
    }
    try {
        DeleteChildren();
    } catch (...) {
    }
    if (root_) root_->ForgetView(this);
}

GBaseView* GView::RootOrSelf() { return root_ ? root_ : dynamic_cast<GBaseView*>(this); }

const GBaseView* GView::RootOrSelf() const { return root_ ? root_ : dynamic_cast<const GBaseView*>(this); }

// ---- Opening ----

bool GView::Open(bool enable, bool show, bool layout) {
    if (!PrepareOpen()) {
        flags_ &= ~kViewFlagOpened;
        return false;
    }
    flags_ |= kViewFlagOpened;
    Activate(false);
    if (enable) Enable(false);
    if (show) Show(false);
    if (layout) Layout(false);
    return true;
}

bool GView::PrepareOpen() {
    flags_ |= kViewFlagPrepared;
    if (!CanOpen()) return false;
    NotifyAttachments(kViewPrepareOpen, nullptr);
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i] && !children_[i]->PrepareOpen()) return false;
    }
    return true;
}

bool GView::Check() {
    NotifyAttachments(kViewCheck, nullptr);
    return true;
}

bool GView::CheckTree() {
    if (!Check()) return false;
    for (GView* child : children_) {
        if (child && !child->Check()) return false;
    }
    return true;
}

// ---- Tree ----

void GView::SetRootInSubtree(GBaseView* root) {
    root_ = root;
    if (root && !root->IsRegistered(this)) root->Register(this);
    for (GView* child : children_) {
        if (child) child->SetRootInSubtree(root);
    }
}

void GView::UnregisterSubtree(GBaseView* root) {
    for (GView* child : children_) {
        if (child) child->UnregisterSubtree(root);
    }
    if (root) root->ForgetView(this);
    root_ = nullptr;
}

void GView::AddChild(GView* child) {
    if (!child || child == this) return;
    children_.push_back(child);
    NoteOrderChanged();
    child->parent_ = this;
    // A subtree built on its own joins the tree with all its views, so that
    // every view of a tree is in the registry whichever order it was made in.
    child->SetRootInSubtree(RootOrSelf());
    ChildAdded(child);
}

void GView::RemoveChild(GView* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end() || !child) return;
    child->parent_ = nullptr;
    children_.erase(it);
    NoteOrderChanged();
    child->UnregisterSubtree(RootOrSelf());
}

void GView::DeleteChildren() {
    deletingChildren_ = true;
    for (size_t i = 0; i < children_.size(); ++i) {
        GView* child = children_[i];
        if (!child) continue;
        delete child;
        children_[i] = nullptr;
    }
    children_.clear();
    deletingChildren_ = false;
}

void GView::SetParent(GView* newParent, const Point& pos) {
    if (!parent_ || !newParent) return;
    parent_->RemoveChild(this);
    newParent->AddChild(this);
    OffsetBy({newParent->frame_.left + pos.x - frame_.left, newParent->frame_.top + pos.y - frame_.top});
}

bool GView::ChildAdded(GView* child) {
    if (!NotifyAttachments(kViewChildAdded, child)) return false;
    HandleChildAdded(child);
    return true;
}

bool GView::ChildRemoved(GView* child) {
    if (!NotifyAttachments(kViewChildRemoved, child)) return false;
    HandleChildRemoved(child);
    return true;
}

bool GView::FindViewById(long id, GView*& out) {
    if (id_ == id) {
        out = this;
        return true;
    }
    for (GView* child : children_) {
        if (child && child->FindViewById(id, out)) return true;
    }
    return false;
}

void GView::BringToFront() {
    GBaseView* root = root_;
    if (!root) return;
    for (GView* view = this; view && view->parent_; view = view->parent_) {
        auto& siblings = view->parent_->children_;
        auto it = std::find(siblings.begin(), siblings.end(), view);
        if (it == siblings.end()) continue;
        siblings.erase(it);
        siblings.push_back(view);
        NoteOrderChanged();
        root->MoveToRegistryEnd(view);
    }
}

// ---- States ----

void GView::SetFlagsInTree(int bits, bool on) {
    flags_ = on ? (flags_ | bits) : (flags_ & ~bits);
    for (GView* child : children_) {
        if (child) child->SetFlagsInTree(bits, on);
    }
}

bool GView::ApplyTriState(StateField field, StateSetter setter, long state, bool childRedraw,
                          bool latentOnParentOff) {
    const int old = this->*field;
    if (state == 2) {
        if (!parent_ || parent_->*field == 2) {
            this->*field = 2;
            for (size_t i = 0; i < children_.size(); ++i) {
                GView* child = children_[i];
                if (child && child->*field == 1) (child->*setter)(2, childRedraw);
            }
        } else if (latentOnParentOff) {
            this->*field = 1;
        }
    } else if (state == 0 || state == 1) {
        this->*field = static_cast<int>(state);
        for (size_t i = 0; i < children_.size(); ++i) {
            GView* child = children_[i];
            if (child && child->*field == 2) (child->*setter)(1, childRedraw);
        }
    }
    if (this->*field == old) return false;
    NotePlaceChanged();
    return true;
}

void GView::RedrawIfShown() {
    if (IsShown()) InvalidateRect(Rect());
}

void GView::SetVisibility(long state, bool redraw) {
    const bool wasShown = visibility_ == 2;
    if (ApplyTriState(&GView::visibility_, &GView::SetVisibility, state, false, true)) {
        HandleVisibilityChanged(visibility_ == 2);
        NotifyAttachments(kViewVisibilityChanged, nullptr);
    }
    if (redraw && wasShown != (visibility_ == 2)) {
        // A view that has just been hidden is still erased.
        forceInvalidate_ = true;
        Invalidate();
        forceInvalidate_ = false;
    }
}

void GView::SetEnableState(long state, bool redraw) {
    if (ApplyTriState(&GView::enableState_, &GView::SetEnableState, state, redraw, false)) {
        HandleEnableChanged(enableState_ == 2);
        NotifyAttachments(kViewEnableChanged, nullptr);
    }
    if (redraw) RedrawIfShown();
}

void GView::SetAuxState(long state, bool redraw) {
    if (ApplyTriState(&GView::auxState_, &GView::SetAuxState, state, redraw, false)) {
        HandleEnableChanged(auxState_ == 2);
        NotifyAttachments(kViewEnableChanged, nullptr);
    }
    if (redraw) RedrawIfShown();
}

void GView::SetActiveState(long state, bool redraw) {
    if (ApplyTriState(&GView::activeState_, &GView::SetActiveState, state, redraw, false)) {
        HandleActiveChanged(activeState_ == 2);
        NotifyAttachments(kViewActiveChanged, nullptr);
    }
    if (redraw) RedrawIfShown();
}

void GView::SetMarked(bool on, bool redraw) {
    if (IsMarked() == on) return;
    flags_ = on ? (flags_ | kViewFlagMarked) : (flags_ & ~kViewFlagMarked);
    NotifyAttachments(kViewMarkChanged, nullptr);
    HandleMarkedChanged(on);
    if (redraw) RedrawIfShown();
}

void GView::ToggleEnable() {
    if (enableState_ == 2) Disable(true);
    else Enable(true);
}

void GView::ToggleVisibility() {
    if (IsShown()) Hide(true);
    else Show(true);
}

void GView::SetScale(float factor) {
    if (factor <= 1e-10f && factor >= -1e-10f) return;
    ApplyScale(factor);
    NotifyAttachments(kViewScaled, &factor);
    for (GView* child : children_) {
        if (child) child->SetScale(factor);
    }
}

void GView::SetRootScale(float scale, bool redraw) {
    if (GBaseView* root = RootOrSelf()) root->SetRootScaleValue(scale < 0 ? -scale : scale);
    if (redraw) RedrawIfShown();
}

void GView::SetStyleTree(long a, long b, bool redraw) {
    for (GView* child : children_) {
        if (child) child->SetStyleTree(a, b, false);
    }
    HandleStyleChanged(a, b);
    long words[2] = {a, b};
    NotifyAttachments(kViewStyleChanged, words);
    if (redraw) RedrawIfShown();
}

void GView::PropagateNotice(long value) {
    HandleNotice();
    NotifyAttachments(kViewNotice, nullptr);
    for (GView* child : children_) {
        if (child) child->PropagateNotice(value);
    }
}

void GView::PropagateUpdate() {
    HandleUpdate();
    NotifyAttachments(kViewUpdate, nullptr);
    for (GView* child : children_) {
        if (child) child->PropagateUpdate();
    }
}

void GView::HostAttachChanged(bool attached) {
    NotifyAttachments(kViewHostAttachChanged, &attached);
    HandleHostAttachChanged(attached);
}

void GView::ProcessFlag(bool flag) {
    NotifyAttachments(kViewFlag, nullptr);
    HandleFlag(flag);
}

float GView::GetValueAt(const Point& point) {
    for (GView* child : children_) {
        if (!child) continue;
        const Rect& f = child->frame_;
        if (f.top <= point.y && point.y < f.bottom && f.left <= point.x && point.x < f.right)
            return child->GetValueAt(point);
    }
    return GetValueAtLocal({point.x - frame_.left, point.y - frame_.top});
}

// ---- Through the root ----

bool GView::SetThemeCursor(long cursor) {
    GBaseView* root = RootOrSelf();
    return root ? root->SetHostCursor(cursor) : false;
}

void GView::SetFocus() {
    if (GBaseView* root = RootOrSelf()) root->SetFocusView(this);
}

GView* GView::GetFocusView() const {
    const GBaseView* root = RootOrSelf();
    return root ? root->GetFocusView() : nullptr;
}

GView* GView::GetCaptureView() const {
    const GBaseView* root = RootOrSelf();
    return root ? root->GetCaptureView() : nullptr;
}

GView* GView::GetHoverView() const {
    const GBaseView* root = RootOrSelf();
    return root ? root->GetHoverView() : nullptr;
}

GView* GView::GetMouseOverView() const {
    const GBaseView* root = RootOrSelf();
    return root ? root->GetMouseOverView() : nullptr;
}

void GView::SetRootFlag(bool flag) {
    if (GBaseView* root = RootOrSelf()) root->SetRootFlagValue(flag);
}

bool GView::GetRootFlag() const {
    const GBaseView* root = RootOrSelf();
    return root ? root->GetRootFlagValue() : false;
}

void GView::SetRootTarget(bool on) {
    if (GBaseView* root = RootOrSelf()) root->SetTargetView(on ? this : nullptr);
}

long GView::RenderViews(GPort* port, const Rect* area, GView* view, bool flag) {
    GBaseView* root = RootOrSelf();
    return root ? root->RenderViews(port, area, view, flag) : 0;
}

bool GView::SetImageCursor(const GRP<GImage>& image, const Point& hotSpot) {
    GBaseView* root = RootOrSelf();
    return root ? root->GetNativeHost().SetCursorImage(image, hotSpot) : false;
}

GView::Rect GView::GetHostFrame() const {
    const GBaseView* root = RootOrSelf();
    return root ? const_cast<GBaseView*>(root)->GetNativeHost().GetWindowFrame() : Rect();
}

GView::Point GView::GetHostOrigin() const {
    const Rect frame = GetHostFrame();
    return {frame.left, frame.top};
}

void GView::BeginTextEdit(const Rect& rect, const std::string& text, void* context, TextEditCompletion completion,
                          TextEditKeyFilter keyFilter) {
    if (GBaseView* root = RootOrSelf()) root->GetNativeHost().StartTextEdit(rect, text, context, completion, keyFilter);
}

void GView::EndTextEdit() {
    if (GBaseView* root = RootOrSelf()) root->GetNativeHost().EndTextEdit();
}

// The editor is one for the whole process: a view outside any tree has none.
bool GView::IsTextEditing() const { return RootOrSelf() && GNativeHost::IsTextEditOpen(); }

std::string GView::GetEditText() const { return RootOrSelf() ? GNativeHost::GetEditText() : std::string(); }

// ---- Tooltip ----

void GView::DeleteToolTip() {
    if (!toolTip_) return;
    // The root's current-tooltip slot must not name a dead tooltip.
    if (GToolTipOwner* owner = toolTip_->GetOwner()) {
        GToolTip** slot = owner->GetCurrentToolTipSlot();
        if (slot && *slot == toolTip_) *slot = nullptr;
    }
    GToolTip* doomed = toolTip_;
    toolTip_ = nullptr;
    delete doomed;
}

void GView::SetToolTip(bool on, bool followMouse, long tag) {
    DeleteToolTip();
    if (!on) return;
    GBaseView* root = RootOrSelf();
    toolTip_ = GCheckAlloc(new (std::nothrow) GToolTip(root ? root->GetToolTipOwner() : nullptr, tag));
    toolTip_->SetFollowMouse(followMouse);
}

void GView::ShowToolTip() {
    if (toolTip_) toolTip_->Show();
}

void GView::HideToolTip() {
    if (toolTip_) toolTip_->Hide();
}

void GView::SetToolTipTag(long tag) {
    // The tag is fixed at creation: a new tip with the same behaviour.
    if (toolTip_ && toolTip_->GetTag() != tag) SetToolTip(true, toolTip_->GetFollowMouse(), tag);
}

void GView::SetToolTipOffset(long x, long y) {
    if (toolTip_) toolTip_->SetOffset({static_cast<float>(x), static_cast<float>(y)});
}

void GView::MoveToolTip(const Point& p) {
    if (!toolTip_) return;
    Point at = p;
    LocalToWindow(at);
    toolTip_->SetPosition(at);
}

void GView::TrackToolTip(const Point& p) {
    if (!toolTip_) return;
    Point at = p;
    LocalToWindow(at);
    toolTip_->MoveIfFollowing(at);
}
