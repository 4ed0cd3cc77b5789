// How a control draws outside the update pass. During a press it holds a
// port onto the editor's picture, so that it can show a change at once, and
// an image of what lies under it, so that it can draw over the real
// background instead of over its own old picture.

#include <utility>

#include "toolkit/drawing/port.h"
#include "toolkit/drawing/port_image_in_clip.h"
#include "toolkit/images/image_opacity.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/core/view_image_port.h"

bool GControl::AcquireTrackingPort() {
    ReleaseTrackingPort();
    return AcquirePort(trackingPort_);
}

void GControl::ReleaseTrackingPort() {
    if (trackingPort_) ReleasePort(trackingPort_);
    pressBackground_.Reset();
    restoredInto_ = nullptr;
    pressBackgroundTranslucent_ = false;
}

GPort* GControl::GetTrackingPort() {
    return trackingPort_ && SetupPort(trackingPort_.Get()) ? trackingPort_.Get() : nullptr;
}

const GRP<GImage>& GControl::CopyBackgroundFromSource() const {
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

bool GControl::RestoreKeptBackground(GPort* port) {
    restoredInto_ = nullptr;
    if (!port || !pressBackground_ || !trackingPort_) return false;
    // A control moved or resized since lies over other pixels.
    if (pressBackgroundFrame_ != GetFrame()) {
        pressBackground_.Reset();
        return false;
    }
    // Put in as they are, replacing what the port holds, and only inside
    // the clip: the root may redraw just the dirty part of the control.
    const GMode blend = pressBackground_->GetFillMode();
    pressBackground_->SetFillMode(GMode(kModeSrc, 255));
    GDrawImageInClip(port, pressBackground_.Get());
    pressBackground_->SetFillMode(blend);
    restoredInto_ = port;
    return true;
}

// A drawing in an update pass during a press keeps what the views under
// the control drew into the port, when the pass drew the whole control and
// those pixels are opaque: a copy from the port blends them over
// transparent pixels, which changes only translucent ones. Any other such
// drawing drops them, since what lies under the control may have changed.
void GControl::KeepPressBackground(GPort* port) {
    pressBackground_.Reset();
    if (pressBackgroundTranslucent_) return;
    pressBackgroundFrame_ = GetFrame();
    const Rect bounds(0, 0, pressBackgroundFrame_.Width(), pressBackgroundFrame_.Height());
    const GGeoPoint<float> origin = port->GetOrigin();
    const Rect area(origin.x, origin.y, origin.x + bounds.right, origin.y + bounds.bottom);
    Rect drawn;
    if (port->GetScale() != 1.0f || bounds.IsEmpty() || !Rect::Intersect(drawn, port->GetClipRect(), area) ||
        drawn != area || !port->CanCopyImage(bounds))
        return;
    GRP<GImage> pixels = port->CopyImage(bounds);
    if (!pixels || pixels->GetWidth() != static_cast<long>(bounds.right) ||
        pixels->GetHeight() != static_cast<long>(bounds.bottom))
        return;
    if (GImageIsOpaque(*pixels)) pressBackground_ = pixels;
    else pressBackgroundTranslucent_ = true;
}

void GControl::DrawContent(GPort* port) {
    // Put back by the root just now, the kept pixels are already what the
    // views under the control would draw into the port.
    const bool restored = port != nullptr && port == std::exchange(restoredInto_, nullptr);
    if (UseDirectDragDraw() || background_) {
        if (trackingPort_ && port != nullptr && !restored && !UseDirectDragDraw()) KeepPressBackground(port);
        struct OverKeptBackground {
            bool& flag;
            ~OverKeptBackground() { flag = false; }
        } drawing{drawingOverKeptBackground_};
        drawingOverKeptBackground_ = restored;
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
