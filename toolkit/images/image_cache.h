#pragma once
// The process-wide image cache: image names to shared images, and image
// names to PNG files that are loaded on first demand. Every 10 seconds (and
// on demand) it drops the images nobody but the cache still holds. An image
// loaded from a registered file keeps one extra reference (the file hold)
// until that hold is released; a keep-alive image keeps one until it has
// been left unused for five minutes.

#include <cstdint>
#include <map>
#include <string>

#include "toolkit/foundation/file_ref.h"
#include "toolkit/foundation/timers.h"
#include "toolkit/images/image.h"

class GCache : public GTimerMixin {
public:
    static constexpr int32_t kPurgeIntervalMs = 10000;
    static constexpr uint32_t kKeepAliveMs = 300000;

    // Made on first use; null only when memory runs out.
    static GCache* Instance();
    ~GCache() override;

    // A cached image, or one decoded from its registered file.
    bool Find(const std::string& name, GRP<GImage>& out);
    // Under the image's name, replacing an entry of that name; true when the
    // name was new.
    bool Add(const GRP<GImage>& image);
    bool RegisterFile(const std::string& name, const GFileRef& file);
    // The cached image of the name, without taking a reference.
    const GImage* Peek(const std::string& name) const;
    bool HasImage(const std::string& name) const { return images_.count(name) != 0; }
    bool HasFile(const std::string& name) const { return files_.count(name) != 0; }
    bool ReleaseFileHold(const std::string& name);
    void Purge();
    // Purge on the instance; failures are swallowed.
    static void PurgeNow();
    // The cached names, each followed by ","; without force, empty when the
    // cached images' bytes add up to what they did at the last listing.
    std::string ListNames(bool force);

    void OnTimer() override { Purge(); }

private:
    GCache();

    std::map<std::string, GRP<GImage>> images_;
    std::map<std::string, GFileRef> files_;
    int64_t listedBytes_ = -1;
};

// Whether the toolkit has enabled the image cache.
bool GImageCacheIsActive();
