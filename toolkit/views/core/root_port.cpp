// Drawing outside the update pass and the host window's size. The host
// draws only inside its own paint, so a view that must draw at once draws
// into the editor's picture, which the host shows at its next paint.

#include "toolkit/views/core/root_view.h"
#include "toolkit/views/core/view_image_port.h"

GRP<GPort> GBaseView::AcquirePort() {
    if (!EnsureScreenImage()) return GRP<GPort>();
    // A picture made anew (the root was resized) needs a port of its own.
    auto* current = static_cast<GViewImagePort*>(acquiredPort_.Get());
    if (!current || current->GetImage().Get() != screenImage_.Get()) {
        acquiredPort_ = GRP<GPort>(new (std::nothrow) GViewImagePort(screenImage_, {hostFrame_.left, hostFrame_.top}));
        if (!acquiredPort_) return GRP<GPort>();
    }
    ++portLocks_;
    return acquiredPort_;
}

void GBaseView::ReleasePort(GRP<GPort>& port) {
    const bool ours = port && port.Get() == acquiredPort_.Get();
    port = GRP<GPort>();
    if (!ours || portLocks_ == 0) return;
    if (--portLocks_ > 0) return;
    acquiredPort_ = GRP<GPort>();
    ShowScreenArea(frame_);
}

void GBaseView::ResizeHostWindow(long width, long height, bool) { GetNativeHost().ResizeWindow(width, height); }
