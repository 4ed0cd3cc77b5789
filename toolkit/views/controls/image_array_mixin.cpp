#include "toolkit/views/controls/image_array_mixin.h"

#include "toolkit/images/resample.h"

GImageArrayMixin::TType* GImageArrayMixin::Find(long id) {
    const auto it = images_.find(id);
    return it == images_.end() ? nullptr : &it->second;
}

const GImageArrayMixin::TType* GImageArrayMixin::Find(long id) const {
    const auto it = images_.find(id);
    return it == images_.end() ? nullptr : &it->second;
}

void GImageArrayMixin::StoreImage(long id, const GRP<GImage>& image, long frame) {
    TType entry;
    entry.frame = frame;
    entry.image = image;
    if (image) entry.name = image->GetName();
    images_.insert_or_assign(id, std::move(entry));
}

// ---- Filling the table ----

void GImageArrayMixin::SetImage(long id, const GRP<GImage>& image, long frame) { StoreImage(id, image, frame); }

void GImageArrayMixin::SetImageFromResource(long id, const GResFormatImagePNG* record, long frame, bool flag) {
    const GRP<GImage> image = GImage::CreateFromResource(record, flag ? 1 : 0);
    if (image) StoreImage(id, image, frame);
}

void GImageArrayMixin::SetImageByName(long id, const char* name, long frame, bool flag) {
    StoreImage(id, GImage::Create(name, flag ? 1 : 0), frame);
}

void GImageArrayMixin::RemoveImage(long id) { images_.erase(id); }

// ---- Setters ----

void GImageArrayMixin::SetImageFrame(long id, long frame) {
    if (TType* entry = Find(id)) entry->frame = frame;
}

void GImageArrayMixin::SetImageColor(long id, const GRGB& colour) {
    if (TType* entry = Find(id)) {
        entry->colour = colour;
        entry->colourSet = true;
    }
}

void GImageArrayMixin::SetImageOffset(long id, const GGeoPoint<float>& offset) {
    if (TType* entry = Find(id)) entry->offset = offset;
}

GGeoPoint<float> GImageArrayMixin::GetImageOffset(long id) const {
    const TType* entry = Find(id);
    return entry ? entry->offset : GGeoPoint<float>();
}

void GImageArrayMixin::ClearImageColor(long id) {
    if (TType* entry = Find(id)) entry->colourSet = false;
}

void GImageArrayMixin::SetImageMode(long id, const GMode& mode) {
    if (TType* entry = Find(id)) entry->mode = mode;
}

void GImageArrayMixin::RecolorImage(long id, long hue, const char* tag) {
    TType* entry = Find(id);
    if (entry == nullptr || !entry->image) return;
    const GRP<GImage> recoloured = GImage::CreateVariant(entry->image, static_cast<int32_t>(hue), tag);
    if (!recoloured) return;
    entry->image = recoloured;
    entry->name = recoloured->GetName();
}

// ---- Reading ----

GRP<GImage> GImageArrayMixin::GetImage(long id) const {
    const TType* entry = Find(id);
    return entry ? entry->image : GRP<GImage>();
}

GImage* GImageArrayMixin::PeekImage(long id) const {
    const TType* entry = Find(id);
    return entry ? entry->image.Get() : nullptr;
}

long GImageArrayMixin::GetImageFrame(long id) const {
    const TType* entry = Find(id);
    return entry ? entry->frame : -1;
}

bool GImageArrayMixin::GetImageColor(long id, GRGB& colour) const {
    const TType* entry = Find(id);
    if (entry == nullptr) return false;
    colour = entry->colour;
    return entry->colourSet;
}

// ---- Hit tests ----

bool GImageArrayMixin::HitTest(const GGeoPoint<float>& point, long id, long column, long row) const {
    const GRP<GImage> image = GetImage(id);
    if (!image) return false;
    if (image->GetTilingKind() == kTilingTiled) image->SelectTile(column, row);
    uint8_t alpha = 0;
    return image->GetAPixel(static_cast<long>(point.x), static_cast<long>(point.y), alpha) && alpha >= kHitAlpha;
}

bool GImageArrayMixin::HitTestNorm(const GGeoPoint<float>& point, long id, float u, float v) const {
    const GRP<GImage> image = GetImage(id);
    if (!image) return false;
    const long column = static_cast<long>(static_cast<float>(image->GetTileColumns()) * u);
    const long row = static_cast<long>(static_cast<float>(image->GetTileRows()) * v);
    return HitTest(point, id, column, row);
}

// ---- Rescaling ----

void GImageArrayMixin::ScaleImages(float factor) {
    for (auto& [id, entry] : images_) {
        GRP<GImage> original;
        if (!GImage::FindCached(entry.name, original)) continue;
        GRP<GImage> scaled = GImage::CreateLike(original);
        if (!scaled) return;
        scaled->Copy(*original);
        GScaleImage(*scaled, factor, kScaleFilter);
        // The resize leaves the copy unnamed; the name is what finds the
        // original again at the next rescale.
        scaled->SetName(entry.name);
        if (!entry.unscaledImage) entry.unscaledImage = entry.image;
        entry.image = scaled;
    }
}
