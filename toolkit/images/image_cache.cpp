#include "toolkit/images/image_cache.h"

#include <new>
#include <vector>

#include "toolkit/foundation/auto_ptr.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/file_stream.h"
#include "toolkit/foundation/main.h"
#include "toolkit/foundation/resources.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/images/image_colour_shift.h"
#include "toolkit/images/image_file_png.h"
#include "toolkit/images/image_levels.h"

namespace {

bool gCacheActive = false;
GCache* gLiveCache = nullptr;  // null before the first use and while the cache is destroyed

// Releases the extra reference the cache holds for the flag, and clears it.
void DropHold(GImage& image, uint32_t flag) {
    image.SetCacheFlags(image.GetCacheFlags() & ~flag);
    image.Release();
}

// Releases the one extra reference the cache took when the image came in
// with a hold flag, and clears the flags: for an image the cache lets go of
// while someone may still hold it.
void DropAllHolds(GImage& image) {
    const uint32_t held = image.GetCacheFlags() & (kCacheFileHold | kCacheKeepAlive);
    if (held == 0) return;
    image.SetCacheFlags(image.GetCacheFlags() & ~held);
    image.Release();
}

// A reset image that the cache holds for its file lets go of that hold.
// Only the cached image itself: a copy carrying the same name must not take
// another image's hold away, and an image being destroyed is not held.
void OnImageReset(GImage& image) {
    if (!gCacheActive || gLiveCache == nullptr || image.GetRefCount() == 0) return;
    if (gLiveCache->Peek(image.GetName()) == &image) gLiveCache->ReleaseFileHold(image.GetName());
}

GRP<GImage> DecodePNG(const uint8_t* bytes, uint32_t length) {
    GMemoryStream stream(static_cast<const void*>(bytes), length, kNativeOrder);
    GImageFilePNG codec(&stream);
    return GImage::CreateFromDecoder(codec);
}

// Decodes a resource record's PNG bytes through the image load table.
GRP<GImage> FromRecord(const GResFormat& record) {
    if (record.GetData() == nullptr) return {};
    GRP<GImage> image = DecodePNG(record.GetData(), record.GetLength());
    if (!image) return {};
    image->ApplyTable(GetImageLoadTable().data());
    image->SetName(record.GetName());
    GImage::AddToCache(image);
    return image;
}

}  // namespace

GCache* GCache::Instance() {
    static GAutoPtr<GCache> instance(new (std::nothrow) GCache);
    return instance.Get();
}

GCache::GCache() : GTimerMixin(kPurgeIntervalMs, true) { gLiveCache = this; }

GCache::~GCache() {
    try {
        Purge();
    } catch (...) {
    }
    gLiveCache = nullptr;
    for (auto& [name, image] : images_) {
        if (!image) continue;
        if (image->GetCacheFlags() & kCacheFileHold) DropHold(*image, kCacheFileHold);
        if (image->GetCacheFlags() & kCacheKeepAlive) DropHold(*image, kCacheKeepAlive);
    }
    images_.clear();
    files_.clear();
}

bool GCache::Find(const std::string& name, GRP<GImage>& out) {
    if (const auto hit = images_.find(name); hit != images_.end() && hit->second) {
        out = hit->second;
        return true;
    }
    if (const auto file = files_.find(name); file != files_.end()) {
        GFileStream stream(GFileRef(file->second), kStreamRead);
        bool opened = false;
        try {
            opened = stream.Open();
        } catch (...) {
        }
        if (opened) {
            GImageFilePNG codec(&stream);
            GRP<GImage> image = GImage::CreateFromDecoder(codec);
            if (image) {
                image->SetName(name);
                image->SetCacheFlags(image->GetCacheFlags() | kCacheFileHold);
                GImage::AddToCache(image);
                out = image;
                return true;
            }
        }
    }
    out.Reset();
    return false;
}

bool GCache::Add(const GRP<GImage>& image) {
    if (!image) return false;
    const std::string name = image->GetName();
    const auto old = images_.find(name);
    // The image cached again: it is there and held already.
    if (old != images_.end() && old->second.Get() == image.Get()) return false;
    if (image->GetCacheFlags() & (kCacheFileHold | kCacheKeepAlive)) image->AddRef();
    const bool isNew = old == images_.end();
    if (!isNew) {
        // The image replaced must not keep the hold nobody could release.
        if (old->second) DropAllHolds(*old->second);
        images_.erase(old);
    }
    images_.emplace(name, image);
    return isNew;
}

const GImage* GCache::Peek(const std::string& name) const {
    const auto hit = images_.find(name);
    return hit != images_.end() ? hit->second.Get() : nullptr;
}

bool GCache::RegisterFile(const std::string& name, const GFileRef& file) {
    const bool isNew = files_.erase(name) == 0;
    files_.emplace(name, file);
    return isNew;
}

bool GCache::ReleaseFileHold(const std::string& name) {
    const auto hit = images_.find(name);
    if (hit == images_.end() || !hit->second || !(hit->second->GetCacheFlags() & kCacheFileHold)) return false;
    DropHold(*hit->second, kCacheFileHold);
    return true;
}

void GCache::Purge() {
    for (auto& [name, image] : images_) {
        if (!image) continue;
        if (image->GetRefCount() == 1) {
            image.Reset();
        } else if ((image->GetCacheFlags() & kCacheKeepAlive) && image->ReleasedTime() != 0 &&
                   image->IdleTime() > kKeepAliveMs) {
            // A released stamp of 0 means someone took the image and still holds it.
            DropHold(*image, kCacheKeepAlive);
            image.Reset();
        }
    }
    for (auto entry = images_.begin(); entry != images_.end();) {
        if (entry->second) ++entry;
        else entry = images_.erase(entry);
    }
}

void GCache::PurgeNow() {
    try {
        if (GCache* cache = Instance()) cache->Purge();
    } catch (...) {
    }
}

std::string GCache::ListNames(bool force) {
    int64_t bytes = 0;
    for (const auto& [name, image] : images_)
        if (image) bytes += image->GetBufferLength();
    if (!force && bytes == listedBytes_) return {};
    std::string names;
    for (const auto& [name, image] : images_)
        if (image) names += name + ",";
    listedBytes_ = bytes;
    return names;
}

bool GImageCacheIsActive() { return gCacheActive; }

// ---- The image-level doors into the cache ----

void GImage::EnableCache() {
    const GLevelTable identity = GIdentityLevels();
    SetImageLoadTable(identity.data());
    gCacheActive = true;
    GSetImageResetObserver(&OnImageReset);
    // The user's own image files, each under its name unless the name is known.
    GCache* cache = GCache::Instance();
    if (cache == nullptr) return;
    for (const auto& [name, path] : GMain::Instance()->UserImages())
        if (!cache->HasFile(name)) cache->RegisterFile(name, GFileRef(path));
}

void GImage::ShutdownCache() {
    GCache::PurgeNow();
    gCacheActive = false;
    GSetImageResetObserver(nullptr);
}

bool GImage::FindCached(const std::string& name, GRP<GImage>& out) {
    GCache* cache = GCache::Instance();
    if (cache != nullptr && cache->Find(name, out)) return true;
    out.Reset();
    return false;
}

bool GImage::AddToCache(const GRP<GImage>& image) {
    GCache* cache = GCache::Instance();
    return cache != nullptr && cache->Add(image);
}

bool GImage::HasCachedImage(const std::string& name) {
    GCache* cache = GCache::Instance();
    return cache != nullptr && cache->HasImage(name);
}

bool GImage::HasCachedFile(const std::string& name) {
    GCache* cache = GCache::Instance();
    return cache != nullptr && cache->HasFile(name);
}

bool GImage::RegisterCacheFile(const std::string& name, const GFileRef& file) {
    GCache* cache = GCache::Instance();
    return cache != nullptr && cache->RegisterFile(name, file);
}

bool GImage::ReleaseCacheFileHold(const std::string& name) {
    GCache* cache = GCache::Instance();
    return cache != nullptr && cache->ReleaseFileHold(name);
}

void GImage::PurgeCache() { GCache::PurgeNow(); }

GRP<GImage> GImage::Create(const char* name, long) {
    if (name == nullptr) throw GResException("GImage::Create inName was NULL.");
    GRP<GImage> image;
    if (FindCached(name, image)) return image;
    const GResFormat* record = nullptr;
    if (GGetResource(name, &record) && record != nullptr) {
        image = FromRecord(*record);
        if (image) return image;
    }
    throw GResException(name);
}

GRP<GImage> GImage::CreateFromResource(const GResFormatImagePNG* record, long) {
    if (record == nullptr) return {};
    GRP<GImage> image;
    if (FindCached(record->GetName(), image)) return image;
    return FromRecord(*record);
}

GRP<GImage> GImage::CreateVariant(const GRP<GImage>& source, int32_t hueShift, const char* suffix) {
    if (!source) return {};
    std::string name = source->GetName();
    if (suffix != nullptr) name += std::string("_") + suffix;
    GRP<GImage> image;
    if (FindCached(name, image)) return image;
    image = CreateFromTInfo({source->GetWidth(), source->GetHeight(), source->GetFormat(), name});
    if (!image) return {};
    image->Copy(*source);
    GImgColor shift(hueShift, 0, 0);
    GRP<GImage> holder = image;
    shift.SetDestination(holder);
    shift.Run();
    image->SetName(name);
    AddToCache(image);
    return image;
}
