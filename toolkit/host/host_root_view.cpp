#include "toolkit/host/host_root_view.h"

#include <cmath>

namespace appkit = platform::appkit;

namespace {

// The toolkit's tooltips shown through the host views' tooltip window.
class HostToolTipWindow final : public GToolTipWindow {
public:
    void Close() override { appkit::hostToolTip::close(); }
    void SetPosition(const GGeoPoint<float>& point, void* view) override {
        appkit::hostToolTip::move(static_cast<appkit::ToolkitHostView*>(view), {point.x, point.y});
    }
    void Show(void* view, void*, long tag, const GGeoPoint<float>& point) override {
        appkit::hostToolTip::show(static_cast<appkit::ToolkitHostView*>(view), tag, {point.x, point.y});
    }
};

}  // namespace

void GInstallHostToolTipWindow() {
    static HostToolTipWindow window;
    GSetToolTipWindow(&window);
}

GHostRootView::GHostRootView() = default;

GHostRootView::~GHostRootView() { AttachTo(nullptr); }

void GHostRootView::AttachTo(appkit::ToolkitHostView* view) {
    if (view_ && view_->client() == this) view_->setClient(nullptr);
    view_ = view;
    if (!view) {
        host_.Attach(nullptr, nullptr, {});
        return;
    }
    view->setClient(this);
    const appkit::Size size = view->boundsSize();
    host_.Attach(this, view, {0, 0, float(size.width), float(size.height)});
    Invalidate();
}

void GHostRootView::Invalidate() {
    Rerender();
    if (view_) view_->setNeedsDisplay();
}

void GHostRootView::Rerender() {
    if (!view_) return;
    const appkit::Size size = view_->boundsSize();
    const long width = std::lround(size.width), height = std::lround(size.height);
    if (width < 1 || height < 1) return;
    if (!image_ || image_->GetWidth() != width || image_->GetHeight() != height)
        image_ = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!image_) return;
    GRP<GPort> port = GPort::CreateForImage(image_);
    if (!port) return;
    Render(*port, {0, 0, float(width), float(height)});
}

void GHostRootView::hostDraw(const appkit::Rect&) {
    if (!image_) Rerender();
    GRP<GPort> port;
    if (!image_ || !host_.LockPort(port)) return;
    image_->SetPosition({0, 0});
    port->DrawDrawable(image_.Get(), 1);
    host_.UnlockPort(port);
}

void GHostRootView::hostSizeChanged(const appkit::Size& size) {
    if (!view_) return;
    host_.Attach(this, view_, {0, 0, float(size.width), float(size.height)});
    Invalidate();
}

std::string GHostRootView::hostToolTipText(long tag) {
    if (!currentToolTip_ || currentToolTip_->GetTag() != tag) return {};
    return ToolTipText(*currentToolTip_);
}

void GHostRootView::hostViewWillGo() {
    // Closes an open text editor and drops the host before the view goes.
    host_.Attach(nullptr, nullptr, {});
    view_ = nullptr;
}
