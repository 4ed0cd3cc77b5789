#include "toolkit/drawing/image_port.h"

GImagePort::GImagePort(GImage* image) : image_(image) {}
GImagePort::GImagePort(const GRP<GImage>& image) : image_(image) {}

GRP<GPort> GPort::CreateForImage(const GRP<GImage>& image) {
    GRP<GPort> port(new GImagePort(image));
    const float width = image ? static_cast<float>(image->GetWidth()) : 0;
    const float height = image ? static_cast<float>(image->GetHeight()) : 0;
    port->SetOrigin({0, 0});
    port->SetClipRect({0, 0, width, height});
    return port;
}

void GImagePort::DrawImage(GImage* image, long x, long y, long sx, long sy, long w, long h) {
    if (!image || !image_) return;
    long ox, oy;
    GetOrigin(ox, oy);
    image->Blit(image_, x + ox, y + oy, sx, sy, w, h);
}

void GImagePort::DrawDrawable(GImage* image, float) {
    if (!image || !image_) return;
    long ox, oy;
    GetOrigin(ox, oy);
    const GGeoPoint<float> at = image->GetPosition();
    image->SetPosition(at.x + static_cast<float>(ox), at.y + static_cast<float>(oy));
    image->DrawInto(image_);
    image->SetPosition(at.x, at.y);
}

GRP<GImage> GImagePort::CopyImage(const GGeoRect<float>& rect) {
    if (!image_) return GRP<GImage>();
    if (rect.IsEmpty()) {
        GRP<GImage> copy = GImage::CreateBlank(image_->GetWidth(), image_->GetHeight(), image_->GetFormat());
        if (copy) copy->Copy(*image_);
        return copy;
    }
    long ox, oy;
    GetOrigin(ox, oy);
    const GGeoRect<long> r(static_cast<long>(rect.left) + ox, static_cast<long>(rect.top) + oy,
                           static_cast<long>(rect.right) + ox, static_cast<long>(rect.bottom) + oy);
    GGeoRect<long> overlap;
    if (!GGeoRect<long>::Intersect(overlap, r, GGeoRect<long>(0, 0, image_->GetWidth(), image_->GetHeight())))
        return GRP<GImage>();
    GRP<GImage> copy = GImage::CreateBlank(r.Width(), r.Height(), image_->GetFormat());
    if (!copy) return copy;
    const GGeoPoint<float> at = image_->GetPosition();
    image_->SetPosition(static_cast<float>(-ox), static_cast<float>(-oy));
    image_->DrawInto(copy);
    image_->SetPosition(at.x, at.y);
    return copy;
}

void GImagePort::PutFillPixel(long x, long y, const GRGB* colour) {
    if (!image_ || !colour) return;
    long ox, oy;
    GetOrigin(ox, oy);
    image_->SetPixel(x + ox, y + oy, *colour, GetFillMode());
}

void GImagePort::PutLinePixel(long x, long y, const GRGB* colour) {
    if (!image_ || !colour) return;
    long ox, oy;
    GetOrigin(ox, oy);
    image_->SetPixel(x + ox, y + oy, *colour, GetLineMode());
}

GGeoPoint<float> GImagePort::GetSize() const {
    if (!image_) return {0, 0};
    return {static_cast<float>(image_->GetWidth()), static_cast<float>(image_->GetHeight())};
}

void GImagePort::GetPixel(long x, long y, GRGB& colour) const {
    if (!image_) return;
    long ox, oy;
    GetOrigin(ox, oy);
    image_->GetPixel(x + ox, y + oy, colour);
}

bool GImagePort::SetImageCopy(const GRP<GImage>& source) {
    image_.Reset();
    if (image_ || !source) return false;
    GRP<GImage> copy = GImage::CreateLike(source);
    if (!copy) return false;
    copy->Copy(*source);
    image_ = copy;
    flag_ = true;
    return true;
}
