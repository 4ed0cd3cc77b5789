#include "toolkit/images/image_table.h"

#include <map>

#include "toolkit/foundation/stream.h"
#include "toolkit/foundation/text_conversions.h"
#include "toolkit/images/image.h"
#include "toolkit/images/image_cache.h"
#include "toolkit/images/image_file_png.h"

namespace {

std::map<uint32_t, GRP<GImage>>& Table() {
    static std::map<uint32_t, GRP<GImage>> table;
    return table;
}

GImage* Find(uint32_t number) {
    const auto hit = Table().find(number);
    return hit != Table().end() ? hit->second.Get() : nullptr;
}

std::string NumberedName(const std::string& name, uint32_t number) {
    return name + "_" + GLongToString(static_cast<long>(number));
}

}  // namespace

bool GImageTable::SetFromPNG(uint32_t number, const void* bytes, uint32_t length) {
    Table().erase(number);
    if (bytes == nullptr) return false;
    GMemoryStream stream(bytes, length, kNativeOrder);
    GImageFilePNG codec(&stream);
    GRP<GImage> image = GImage::CreateFromDecoder(codec);
    if (!image) return false;
    Table().emplace(number, image);
    return true;
}

bool GImageTable::Remove(uint32_t number) { return Table().erase(number) != 0; }

bool GImageTable::Contains(uint32_t number) { return Table().count(number) != 0; }

uint8_t GImageTable::GetAlpha(uint32_t number, long x, long y) {
    const GImage* image = Find(number);
    if (image == nullptr || image->GetFormat() != kPixelFormatARGB) return 0;
    const uint8_t* pixel = image->GetPtr(x, y);
    return pixel != nullptr ? pixel[0] : 0;
}

bool GImageTable::GetInfo(uint32_t number, GImageTableInfo* info) {
    const GImage* image = Find(number);
    if (info == nullptr || image == nullptr) return false;
    *info = GImageTableInfo();
    info->number = number;
    info->x = static_cast<int32_t>(image->GetPosition().x);
    info->y = static_cast<int32_t>(image->GetPosition().y);
    info->width = image->GetWidth();
    info->height = image->GetHeight();
    return true;
}

const GPlatformImage* GImageTable::GetPlatformImage(const GImageTableInfo* info) {
    if (info == nullptr || info->recordSize != 36) return nullptr;
    const GImage* image = Find(info->number);
    return image != nullptr ? image->GetCGImage() : nullptr;
}

void GImageTable::Clear() { Table().clear(); }

bool GImageTable::IsNamedCached(const std::string& name, uint32_t number) {
    GRP<GImage> image;
    return GImage::FindCached(NumberedName(name, number), image);
}

const GPlatformImage* GImageTable::GetNamedPlatformImage(const std::string& name, uint32_t number) {
    GRP<GImage> image;
    // The cache keeps holding the image, so its handle outlives this call.
    return GImage::FindCached(NumberedName(name, number), image) ? image->GetCGImage() : nullptr;
}

bool GImageTable::ReleaseNamedHold(const std::string& name, uint32_t number) {
    GCache* cache = GCache::Instance();
    return cache != nullptr && cache->ReleaseFileHold(NumberedName(name, number));
}
