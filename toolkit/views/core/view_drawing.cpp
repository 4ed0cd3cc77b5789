#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/core/view.h"
#include "toolkit/views/core/view_image_port.h"

void GView::InvalidateRect(const Rect& r, bool flag) {
    if (!IsShown() && !forceInvalidate_) return;
    if (!flag) {
        flags_ &= ~kViewFlagDirty;
        dirtyRect_ = Rect();
        return;
    }
    flags_ |= kViewFlagDirty;
    // A view in a tree has its root at hand: a meter tick marks views
    // dirty many times, and only a root itself needs the cast.
    if (GBaseView* root = root_ ? root_ : RootOrSelf()) root->SetUpdatePending();
    dirtyRect_ |= r;
}

void GView::InvalidateRect(const Rect& r) {
    if (r.IsEmpty()) {
        InvalidateRect(frame_, true);
        return;
    }
    InvalidateRect(Rect(r.left + frame_.left, r.top + frame_.top, r.right + frame_.left, r.bottom + frame_.top),
                   true);
}

void GView::Refresh() {
    if (IsShown()) Invalidate();
}

void GView::DrawContent(GPort* port) {
    if (!(flags_ & kViewFlagPrepared)) {
        if (NotifyAttachments(kViewWillDraw, port)) Draw(port);
        return;
    }
    const uint64_t start = GTimer::GetSpanStamp();
    if (NotifyAttachments(kViewWillDraw, port)) Draw(port);
    drawTime_ = GTimer::GetSpanStamp() - start;
}

long long GView::GetDrawTime() const {
    return drawTime_ == 0 ? 0 : static_cast<long long>(GTimer::SpanMicroseconds(drawTime_));
}

bool GView::SetupPort(GPort* port) {
    if (!port) return false;
    const Point origin{frame_.left + scrollOffset_.x, frame_.top + scrollOffset_.y};
    if (!root_) {
        const GBaseView* self = RootOrSelf();
        port->SetScale(self ? self->GetScale() : 1.0f);
        port->SetOrigin({frame_.left, frame_.top});
        return port->SetClipRect(frame_);
    }
    port->SetScale(root_->GetScale());
    if (root_->IsRenderingSingleView()) {
        port->SetOrigin(origin);
        return true;
    }
    const Rect clip = DrawingClip();
    if (clip.IsEmpty()) return false;
    port->SetOrigin(origin);
    port->SetClipRect(clip);
    return true;
}

void GView::DrawTree(GPort* port) {
    if (!IsShown()) return;
    if (!port) {
        Invalidate();
        return;
    }
    if (SetupPort(port)) DrawContent(port);
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]) children_[i]->DrawTree(port);
    }
}

void GView::DrawTreeInRect(GPort* port, const Rect& area) {
    if (!IsShown() || !port) return;
    Rect common;
    if (!Rect::Intersect(common, frame_, area)) {
        // The view draws nothing here, and where it could have drawn its
        // children are left out too. Telling that needs no port set up,
        // which spares the walk over the many views a small area misses.
        if (root_ && !root_->IsRenderingSingleView()) {
            if (!DrawingClip().IsEmpty()) return;
        } else if (SetupPort(port)) {
            return;
        }
    } else if (SetupPort(port)) {
        // Drawing stays inside the area, so that a strip or a dirty area
        // costs what it covers, not the whole view.
        Rect limited;
        if (root_ && root_->IsRenderingSingleView()) DrawContent(port);
        else if (Rect::Intersect(limited, DrawingClip(), area) && port->SetClipRect(limited)) DrawContent(port);
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]) children_[i]->DrawTreeInRect(port, area);
    }
}

bool GView::AcquirePort(GRP<GPort>& out) {
    out = GRP<GPort>();
    if (!root_ || !IsShown() || frame_.IsEmpty()) return false;
    out = root_->AcquirePort();
    return static_cast<bool>(out);
}

void GView::ReleasePort(GRP<GPort>& port) {
    if (root_)
        root_->ReleasePort(port);
    else
        port = GRP<GPort>();
}

GRP<GImage> GView::RenderToImage(int32_t pixelFormat) {
    const long width = static_cast<long>(std::ceil(frame_.Width()));
    const long height = static_cast<long>(std::ceil(frame_.Height()));
    if (width <= 0 || height <= 0) return {};
    GRP<GImage> image = GImage::CreateBlank(width, height, pixelFormat);
    if (!image) return {};
    image->Fill(GRGB(0, 0, 0, 0));
    GRP<GPort> port(new (std::nothrow) GViewImagePort(image, {frame_.left, frame_.top}));
    if (!port) return {};
    DrawTree(port.Get());
    return image;
}
