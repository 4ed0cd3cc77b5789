// How a control draws outside the update pass. During a press it holds a
// port onto the editor's picture, so that it can show a change at once, and
// an image of what lies under it, so that it can draw over the real
// background instead of over its own old picture.

#include <utility>

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/core/view_image_port.h"

bool GControl::AcquireTrackingPort() {
    ReleaseTrackingPort();
    return AcquirePort(trackingPort_);
}

void GControl::ReleaseTrackingPort() {
    if (trackingPort_) ReleasePort(trackingPort_);
}

GPort* GControl::GetTrackingPort() {
    return trackingPort_ && SetupPort(trackingPort_.Get()) ? trackingPort_.Get() : nullptr;
}

const GRP<GImage>& GControl::GetBackgroundImage() const {
    if (background_ || !backgroundSource_) return background_;
    GPort* port = std::exchange(backgroundSource_, nullptr);
    const Rect bounds(0, 0, GetFrame().Width(), GetFrame().Height());
    // The pixels lie where the control's drawing began, wherever it has
    // moved the origin since.
    GPortSaver saver(port);
    const GGeoPoint<float> offset = port->GetOffset();
    port->SetOrigin({backgroundOrigin_.x - offset.x, backgroundOrigin_.y - offset.y});
    background_ = port->CopyImage(bounds);
    return background_;
}

GRP<GImage> GControl::CreateBackgroundImage() const {
    const GRP<GImage>& background = GetBackgroundImage();
    if (!background) return GRP<GImage>();
    GRP<GImage> copy = GImage::CreateBlank(background->GetWidth(), background->GetHeight(), kPixelFormatARGB);
    if (copy) copy->Copy(*background);
    return copy;
}

bool GControl::RenderToImage() {
    const Rect& frame = GetFrame();
    if (!background_) {
        const long width = static_cast<long>(frame.Width()), height = static_cast<long>(frame.Height());
        if (width <= 0 || height <= 0) return false;
        background_ = GImage::CreateBlank(width, height, kPixelFormatARGB);
        if (!background_) return false;
    }
    background_->Fill(GRGB(255, 255, 255, 255));
    GBaseView* root = GetRoot();
    if (!root) return true;
    // Only the views that meet the control's frame can reach its picture.
    GViewImagePort port(background_, {frame.left, frame.top});
    root->RenderViews(&port, &frame, this, false);
    return true;
}

void GControl::DrawContent(GPort* port) {
    if (UseDirectDragDraw() || background_) {
        GView::DrawContent(port);
        return;
    }
    const Rect bounds(0, 0, GetFrame().Width(), GetFrame().Height());
    if (!port || bounds.IsEmpty() || !port->CanCopyImage(bounds)) return;
    backgroundSource_ = port;
    backgroundOrigin_ = port->GetOrigin();
    GView::DrawContent(port);
    backgroundSource_ = nullptr;
    ReleaseBackgroundImage();
}
