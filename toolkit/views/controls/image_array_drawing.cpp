// The image table's drawing into images and ports. Each operation holds a
// reference on the image while it draws, gives it the entry's blend mode
// and moves it to the point first.

#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/image_array_mixin.h"

namespace {

bool IsMultiImage(const GImage& image) { return image.GetTilingKind() == kTilingTiled; }

long TruncatedTile(int32_t count, float position) {
    return static_cast<long>(static_cast<float>(count) * position);
}

long RoundedTile(int32_t count, float position) {
    return static_cast<long>(std::floor(static_cast<float>(count) * position + 0.5f));
}

}  // namespace

GRP<GImage> GImageArrayMixin::PrepareImage(long id, const GGeoPoint<float>& point) {
    const TType* entry = Find(id);
    if (entry == nullptr || !entry->image) return {};
    GRP<GImage> image = entry->image;
    image->SetFillMode(entry->mode);
    image->SetPosition(point);
    return image;
}

// ---- Into images ----

bool GImageArrayMixin::DrawImage(const GRP<GImage>& target, const GGeoPoint<float>& point, long id) {
    const GRP<GImage> image = PrepareImage(id, point);
    return image && target && image->DrawInto(target);
}

bool GImageArrayMixin::DrawImageFrame(const GRP<GImage>& target, const GGeoPoint<float>& point, long id, long column,
                                      long row) {
    const GRP<GImage> image = PrepareImage(id, point);
    if (!image || !target) return false;
    if (IsMultiImage(*image) && !image->SelectTile(column, row)) return false;
    return image->DrawInto(target);
}

bool GImageArrayMixin::DrawImageFrameNorm(const GRP<GImage>& target, const GGeoPoint<float>& point, long id, float u,
                                          float v) {
    const GRP<GImage> image = PrepareImage(id, point);
    if (!image || !target) return false;
    if (IsMultiImage(*image))
        image->SelectTile(TruncatedTile(image->GetTileColumns(), u), TruncatedTile(image->GetTileRows(), v));
    return image->DrawInto(target);
}

bool GImageArrayMixin::DrawImageInto(GRP<GImage>& target, long id) {
    const GRP<GImage> image = PrepareImage(id, GGeoPoint<float>(0, 0));
    if (!image) return false;
    if (!target) target = GImage::CreateLike(image);
    return target && image->DrawInto(target);
}

bool GImageArrayMixin::ExtractTile(GRP<GImage>& target, long id, long column, long row) {
    const GRP<GImage> image = PrepareImage(id, GGeoPoint<float>(0, 0));
    if (!image) return false;
    const bool multi = IsMultiImage(*image);
    if (multi) image->SelectTile(column, row);
    if (!target) {
        target = multi ? GImage::CreateBlank(image->GetTileWidth(), image->GetTileHeight(), image->GetFormat())
                       : GImage::CreateBlank(image->GetWidth(), image->GetHeight(), image->GetFormat());
    }
    return target && image->DrawInto(target);
}

// ---- Into ports ----

bool GImageArrayMixin::DrawImageInPort(GPort* port, const GGeoPoint<float>& point, long id) {
    const TType* entry = Find(id);
    if (entry == nullptr || !entry->image || port == nullptr) return false;
    const long frame = entry->frame;
    const GRP<GImage> image = PrepareImage(id, point);
    if (IsMultiImage(*image)) image->SelectTile(0, frame);
    return image->DrawInPort(port);
}

bool GImageArrayMixin::DrawImageFrameInPort(GPort* port, const GGeoPoint<float>& point, long id, long column,
                                            long row) {
    const GRP<GImage> image = PrepareImage(id, point);
    if (!image || port == nullptr) return false;
    if (IsMultiImage(*image) && !image->SelectTile(column, row)) return false;
    return image->DrawInPort(port);
}

bool GImageArrayMixin::DrawImageFrameNormInPort(GPort* port, const GGeoPoint<float>& point, long id, float u,
                                                float v) {
    const GRP<GImage> image = PrepareImage(id, point);
    if (!image || port == nullptr) return false;
    if (IsMultiImage(*image))
        image->SelectTile(RoundedTile(image->GetTileColumns(), u), RoundedTile(image->GetTileRows(), v));
    return image->DrawInPort(port);
}
