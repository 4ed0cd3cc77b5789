#include "toolkit/drawing/image_layer.h"

#include "toolkit/drawing/port.h"

GImageInfo::GImageInfo(const GRP<GImage>& source) : image(source) {
    if (source) rect = {0, 0, source->GetWidth(), source->GetHeight()};
}

void GImageInfo::Reset() {
    image.Reset();
    rect = {};
    mode.mode = kModeSrcOver;
}

void GImageLayer::DoSetPosition(const GGeoPoint<float>& point) {
    position_ = point;
    for (GImageInfo& info : infos_)
        if (info.image) info.image->SetPosition(point.x, point.y);
}

void GImageLayer::ComputeBounds() {
    GGeoRect<long> all;
    for (const GImageInfo& info : infos_) GGeoRect<long>::Union(all, all, info.rect);
    all.Resize(0, 0);
    SetLocalBounds({static_cast<float>(all.left), static_cast<float>(all.top), static_cast<float>(all.right),
                    static_cast<float>(all.bottom)});
}

bool GImageLayer::DrawContents(GDrawablePort* drawablePort) {
    if (!drawablePort) return false;
    GPort* port = drawablePort->GetPort();
    GRP<GImage> area = port->CopyImage(GetBounds());
    if (!area) return false;
    Compose(area);
    port->DrawDrawable(area.Get(), 1.0f);
    return true;
}

void GImageLayer::Compose(const GRP<GImage>& target) {
    const GGeoPoint<float> pos = GetPosition();
    for (GImageInfo& info : infos_) {
        if (!info.image) continue;
        const GGeoPoint<float> at = info.image->GetPosition();
        info.image->SetPosition(at.x + pos.x, at.y + pos.y);
        info.image->DrawInto(target);
        info.image->SetPosition(at.x, at.y);
    }
}
