#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolkit/views/core/root_view.h"
#include "toolkit/views/core/view.h"

namespace {

bool IsZero(const GGeoPoint<float>& p) { return p.x == 0 && p.y == 0; }

bool InsideHalfOpen(const GGeoRect<float>& r, const GGeoPoint<float>& p) {
    return r.top <= p.y && p.y < r.bottom && r.left <= p.x && p.x < r.right;
}

}  // namespace

GView::Point GView::GetContentOrigin() const {
    return {frame_.left + scrollOffset_.x, frame_.top + scrollOffset_.y};
}

bool GView::GetResizing(bool& stretchX, bool& stretchY, bool& followX, bool& followY) const {
    stretchX = stretchX_;
    stretchY = stretchY_;
    followX = followX_;
    followY = followY_;
    return stretchX_ || stretchY_ || followX_ || followY_;
}

void GView::SetSize(const Point& size, bool redraw) {
    ResizeBy({size.x - frame_.Width(), size.y - frame_.Height()}, redraw);
}

void GView::ResizeBy(const Point& delta, bool redraw) {
    if (IsZero(delta)) return;
    ResizeFrameBy(delta);
    DoLayout(frame_, false);
    if (redraw) InvalidateRect(Rect());
}

void GView::SetFrame(const Rect& frame, bool redraw) {
    const Point move{frame.left - frame_.left, frame.top - frame_.top};
    const Point grow{frame.Width() - frame_.Width(), frame.Height() - frame_.Height()};
    if (!IsZero(move)) MoveBy(move, false);
    if (!IsZero(grow)) {
        // A content as large as the frame stays so.
        if (contentSize_.x == frame_.Width() && contentSize_.y == frame_.Height())
            contentSize_ = {frame.Width(), frame.Height()};
        frame_.right += grow.x;
        frame_.bottom += grow.y;
        NotePlaceChanged();
        frameSize_ = {frame_.Width(), frame_.Height()};
        Rect grownHit = hitRect_;
        grownHit.right += grow.x;
        grownHit.bottom += grow.y;
        hitRect_ = grownHit;
        SetClipRect(grownHit);
        NotifyAttachments(kViewResized, nullptr);
        HandleResized();
        for (size_t i = 0; i < children_.size(); ++i) {
            if (children_[i]) children_[i]->ResizeFrameBy(grow);
        }
    }
    if (redraw && (!IsZero(move) || !IsZero(grow))) InvalidateRect(Rect());
}

void GView::MoveTo(const Point& rootPos, bool redraw) {
    GBaseView* root = root_;
    if (!root) return;
    const Rect& rootFrame = root->GetFrame();
    MoveBy({rootPos.x - (frame_.left - rootFrame.left), rootPos.y - (frame_.top - rootFrame.top)}, redraw);
}

void GView::MoveBy(const Point& delta, bool redraw) {
    OffsetBy(delta);
    LayoutDone();
    if (redraw) InvalidateRect(Rect());
}

void GView::SetHitRect(const Rect& r) {
    hitRect_ = r;
    if (parent_) {
        hitRect_.left += parent_->frame_.left;
        hitRect_.right += parent_->frame_.left;
        hitRect_.top += parent_->frame_.top;
        hitRect_.bottom += parent_->frame_.top;
    }
}

void GView::SetClipRect(const Rect& r) {
    Rect inside;
    if (Rect::Intersect(inside, r, frame_)) clipRect_ = inside;
}

void GView::GrowHitRect(float dx, float dy) {
    hitRect_.right += dx;
    hitRect_.bottom += dy;
}

void GView::ResizeFrameBy(const Point& delta) {
    Point grow, move;
    if (!stretchX_ && !stretchY_ && !followX_ && !followY_) {
        grow = delta;
    } else {
        // Following an axis means taking the parent's change there: as more
        // size when stretching, as a move otherwise.
        if (followX_) (stretchX_ ? grow.x : move.x) = delta.x;
        if (followY_) (stretchY_ ? grow.y : move.y) = delta.y;
    }
    if (!IsZero(move)) MoveBy(move, false);
    if (IsZero(grow)) return;
    frame_.right += grow.x;
    frame_.bottom += grow.y;
    NotePlaceChanged();
    Rect grownHit = hitRect_;
    grownHit.right += grow.x;
    grownHit.bottom += grow.y;
    SetClipRect(grownHit);
    NotifyAttachments(kViewResized, nullptr);
    HandleResized();
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]) children_[i]->ResizeFrameBy(delta);
    }
}

void GView::OffsetRects(const Point& delta) {
    for (Rect* r : {&frame_, &hitRect_, &clipRect_}) {
        r->left += delta.x;
        r->right += delta.x;
        r->top += delta.y;
        r->bottom += delta.y;
    }
    NotePlaceChanged();
}

void GView::OffsetBy(const Point& delta) {
    if (IsZero(delta)) return;
    OffsetRects(delta);
    NotifyAttachments(kViewMoved, nullptr);
    HandleMoved();
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]) children_[i]->OffsetBy(delta);
    }
}

void GView::DoLayout(const Rect& frame, bool redraw) {
    LayoutChildren(frame, redraw);
    LayoutDone();
}

void GView::LayoutChildren(const Rect& r, bool redraw) {
    // Frames are made relative to the parent's content and placed in root
    // coordinates once; a parent is placed before its children.
    if (!(flags_ & kViewFlagPlaced)) {
        if (parent_) OffsetRects(parent_->GetContentOrigin());
        flags_ |= kViewFlagPlaced;
    }
    NotifyAttachments(kViewLayout, nullptr);
    HandleLayout(r);
    for (size_t i = 0; i < children_.size(); ++i) {
        GView* child = children_[i];
        if (!child) continue;
        child->LayoutChildren(child->frame_.IsEmpty() ? r : child->frame_, false);
    }
    if (redraw) RedrawIfShown();
}

void GView::LayoutDone() {
    HandleLayoutDone();
    NotifyAttachments(kViewLayoutDone, nullptr);
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]) children_[i]->LayoutDone();
    }
}

GView::Point GView::ScrollTo(const GScrollRequest& request) {
    if (request.ask) {
        GScrollRequest copy = request;
        if (!NotifyAttachments(kViewWillScroll, &copy)) return {0, 0};
    }
    const long f = request.flags;
    const float w = contentSize_.x - frame_.Width();
    const float h = contentSize_.y - frame_.Height();
    float x = scrollOffset_.x, y = scrollOffset_.y;
    if (f & kScrollHome) x = 0;
    if (f & kScrollTop) y = 0;
    if (f & kScrollEndX) x = -w;
    if (f & kScrollEndY) y = -h;
    if (f & kScrollLineLeft) x += scrollStep_.x;
    if (f & kScrollLineRight) x -= scrollStep_.x;
    if (f & kScrollLineUp) y += scrollStep_.y;
    if (f & kScrollLineDown) y -= scrollStep_.y;
    if (f & kScrollPageLeft) x += frame_.Width();
    if (f & kScrollPageRight) x -= frame_.Width();
    if (f & kScrollPageUp) y += frame_.Height();
    if (f & kScrollPageDown) y -= frame_.Height();
    if (f & kScrollToX) x = static_cast<float>(-request.position.x);
    if (f & kScrollToY) y = static_cast<float>(-request.position.y);
    // The offset stays within the content: never positive, never past its end.
    x = std::min(0.0f, std::max(-w, std::round(x)));
    y = std::min(0.0f, std::max(-h, std::round(y)));
    const Point delta{x - scrollOffset_.x, y - scrollOffset_.y};
    if (IsZero(delta)) return {0, 0};
    scrollOffset_ = {x, y};
    HandleScrolled(delta);
    for (size_t i = 0; i < children_.size(); ++i) {
        GView* child = children_[i];
        if (!child) continue;
        child->OffsetRects(delta);
        child->HandleScrolled(delta);
    }
    return delta;
}

void GView::Scroll(long flags, const GGeoPoint<long>& position, bool redraw) {
    GScrollRequest request;
    request.flags = flags;
    request.position = position;
    const Point delta = ScrollTo(request);
    if (!redraw) return;
    const long dx = static_cast<long>(delta.x), dy = static_cast<long>(delta.y);
    if (dx == 0 && dy == 0) return;
    const long left = static_cast<long>(clipRect_.left), top = static_cast<long>(clipRect_.top);
    const long right = static_cast<long>(clipRect_.right), bottom = static_cast<long>(clipRect_.bottom);
    GBaseView* root = RootOrSelf();
    if (!root) return;
    // A jump past the whole clip leaves nothing to keep: draw it all.
    if (std::labs(dx) >= right - left || std::labs(dy) >= bottom - top) {
        const Rect all(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                       static_cast<float>(bottom));
        root->RenderViews(nullptr, &all, this, true);
        return;
    }
    root->MoveScreenPixels(GGeoRect<long>(left, top, right, bottom), dx, dy);
    // Each axis uncovers a strip across the whole clip; a diagonal scroll
    // uncovers both.
    if (dx != 0) {
        const Rect strip(static_cast<float>(dx > 0 ? left : right + dx), static_cast<float>(top),
                         static_cast<float>(dx > 0 ? left + dx : right), static_cast<float>(bottom));
        root->RenderViews(nullptr, &strip, this, true);
    }
    if (dy != 0) {
        const Rect strip(static_cast<float>(left), static_cast<float>(dy > 0 ? top : bottom + dy),
                         static_cast<float>(right), static_cast<float>(dy > 0 ? top + dy : bottom));
        root->RenderViews(nullptr, &strip, this, true);
    }
}

bool GView::FindViewAt(const Point& point, GView*& out, bool ignoreVisibility, bool ignoreEnable) {
    for (size_t i = children_.size(); i-- > 0;) {
        GView* child = children_[i];
        if (!child || !child->FindViewAt(point, out, ignoreVisibility, ignoreEnable)) continue;
        if (out->ContainsPoint(point)) return true;
        break;
    }
    const int shown = (ignoreVisibility || IsShown()) ? 1 : 0;
    const int level = shown + ((ignoreEnable || enableState_ == 2) ? 1 : 0);
    if (level != 2) return false;
    if (!InsideHalfOpen(frame_, point) && !InsideHalfOpen(hitRect_, point)) return false;
    if (!ContainsPoint(point)) return false;
    out = this;
    return true;
}

// ---- Coordinates: window and screen through the root's host ----

void GView::LocalToRootRect(Rect& r) const {
    r.left += frame_.left;
    r.right += frame_.left;
    r.top += frame_.top;
    r.bottom += frame_.top;
}

void GView::RootToWindow(Point& p) const {
    if (const GBaseView* root = RootOrSelf()) root->HostRootToWindow(p);
}

void GView::WindowToRoot(Point& p) const {
    if (const GBaseView* root = RootOrSelf()) root->HostWindowToRoot(p);
}

void GView::WindowToScreen(Point& p) const {
    if (const GBaseView* root = RootOrSelf()) root->HostWindowToScreen(p);
}

void GView::ScreenToWindow(Point& p) const {
    if (const GBaseView* root = RootOrSelf()) root->HostScreenToWindow(p);
}

void GView::LocalToWindow(Point& p) const {
    LocalToRoot(p);
    RootToWindow(p);
}

void GView::LocalToScreen(Point& p) const {
    LocalToWindow(p);
    WindowToScreen(p);
}

void GView::RootToScreen(Point& p) const {
    RootToWindow(p);
    WindowToScreen(p);
}

void GView::WindowToLocal(Point& p) const {
    WindowToRoot(p);
    RootToLocal(p);
}

void GView::ScreenToRoot(Point& p) const {
    ScreenToWindow(p);
    WindowToRoot(p);
}

void GView::ScreenToLocal(Point& p) const {
    ScreenToRoot(p);
    RootToLocal(p);
}
