#include "toolkit/drawing/image_port.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "toolkit/drawing/span_rows.h"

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

GGeoRect<long> GImagePort::ImageArea(const GGeoRect<float>& rect) const {
    long ox, oy;
    GetOrigin(ox, oy);
    return GGeoRect<long>(static_cast<long>(rect.left) + ox, static_cast<long>(rect.top) + oy,
                          static_cast<long>(rect.right) + ox, static_cast<long>(rect.bottom) + oy);
}

bool GImagePort::CanCopyImage(const GGeoRect<float>& rect) {
    if (!image_) return false;
    if (rect.IsEmpty()) return true;
    GGeoRect<long> overlap;
    return GGeoRect<long>::Intersect(overlap, ImageArea(rect),
                                     GGeoRect<long>(0, 0, image_->GetWidth(), image_->GetHeight()));
}

GRP<GImage> GImagePort::CopyImage(const GGeoRect<float>& rect) {
    if (!GImagePort::CanCopyImage(rect)) return GRP<GImage>();
    if (rect.IsEmpty()) {
        GRP<GImage> copy = GImage::CreateBlank(image_->GetWidth(), image_->GetHeight(), image_->GetFormat());
        if (copy) copy->Copy(*image_);
        return copy;
    }
    long ox, oy;
    GetOrigin(ox, oy);
    const GGeoRect<long> r = ImageArea(rect);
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

bool GImagePort::PutFillSpan(long x, long y, long count, const GRGB& colour) {
    return PutSpan(x, y, count, colour, GetFillMode());
}

bool GImagePort::PutLineSpan(long x, long y, long count, const GRGB& colour) {
    return PutSpan(x, y, count, colour, GetLineMode());
}

bool GImagePort::GetSpanRows(bool line, GSpanRows& rows) const {
    long ox, oy;
    GetOrigin(ox, oy);
    return GSpanRowsForMode(image_.Get(), line ? GetLineMode() : GetFillMode(), ox, oy, rows);
}

// Clipped to the image as the pixel calls are, which drop what falls outside.
bool GImagePort::PutSpan(long x, long y, long count, const GRGB& colour, const GMode& mode) {
    long ox, oy;
    GetOrigin(ox, oy);
    GSpanRows rows;
    if (!GSpanRowsForMode(image_.Get(), mode, ox, oy, rows)) return false;
    GPutSpanInRows(rows, x, y, count, colour);
    return true;
}

bool GImagePort::PutFillRows(long x, long y, long count, long rows, const GRGB& colour) {
    // The first row asks the span itself, so that a port that refuses spans
    // refuses whole rows too and keeps its pixel path.
    if (rows <= 0) return true;
    if (!PutFillSpan(x, y, count, colour)) return false;
    long ox, oy;
    GetOrigin(ox, oy);
    GSpanRows spanRows;
    if (!GSpanRowsForMode(image_.Get(), GetFillMode(), ox, oy, spanRows)) return true;
    const long first = std::max(x + ox, 0L), end = std::min(x + ox + count, static_cast<long>(image_->GetWidth()));
    if (first >= end) return true;
    const long fromRow = std::max(y + oy + 1, 0L);
    const long toRow = std::min(y + oy + rows, static_cast<long>(image_->GetHeight()));
    if (fromRow >= toRow) return true;
    uint8_t* start = image_->GetPtr(first, fromRow);
    if (!start) return true;
    // Rows by their step rather than a look-up each; bottom-up images step
    // backwards.
    const uint8_t* next = toRow - fromRow > 1 ? image_->GetPtr(first, fromRow + 1) : nullptr;
    const std::ptrdiff_t step = next ? next - start : 0;
    GBlendSpanRows(start, step, end - first, toRow - fromRow, colour, spanRows);
    return true;
}

// The same weight that the source-over spans and the Normal blend find
// nothing to do at; a pixel's colour is never heavier than the colour it
// scales.
bool GImagePort::LeavesPixelsAlone(const GRGB& colour, bool line) const {
    const GMode& mode = line ? GetLineMode() : GetFillMode();
    GSpanRows rows;
    if (!GSpanRowsForMode(image_.Get(), mode, 0, 0, rows) || rows.alphaOnly) return false;
    return ((mode.opacity * (colour.a + 1)) >> 8) == 0;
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
