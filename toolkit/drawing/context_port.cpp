#include "toolkit/drawing/context_port.h"

#include "toolkit/images/image.h"
#include "toolkit/images/platform_image.h"

GRP<GPort> GPort::CreateForContext(GPlatformTarget* target, const GGeoRect<float>& rect) {
    GRP<GPort> port(new GContextPort(target));
    port->SetOrigin({rect.left, rect.top});
    port->SetBounds(rect);
    port->SetClipRect(rect);
    return port;
}

void GContextPort::DrawImage(GImage* image, long, long, long, long, long, long) {
    if (image) image->GetCGImage();
}

GRP<GImage> GContextPort::CopyImage(const GGeoRect<float>&) { return GRP<GImage>(); }

void GContextPort::DrawDrawable(GImage* image, float factor) {
    if (!image || !target_) return;
    const GPlatformImage* platformImage = image->GetCGImage();
    if (!platformImage) return;
    long ox, oy;
    GetOrigin(ox, oy);
    const GGeoPoint<float> at = image->GetPosition();
    const float x0 = static_cast<float>(static_cast<long>(at.x) + ox);
    const float y0 = static_cast<float>(static_cast<long>(at.y) + oy);
    const float w = static_cast<float>(image->GetWidth()), h = static_cast<float>(image->GetHeight());
    const float s = GetScale() * factor;
    if (s != 1) {
        target_->SetInterpolationQuality(GPlatformTarget::kInterpolationHigh);
        target_->DrawImage(x0 * s, y0 * s, w * s, h * s, *platformImage);
    } else {
        target_->SetInterpolationQuality(GPlatformTarget::kInterpolationNone);
        target_->DrawImage(x0, y0, w, h, *platformImage);
    }
}
