#pragma once
// A reference-counted object that remembers when it was last taken and last
// let go, so that the image cache can tell how long an image has been idle.
// Two flag bits record the extra references the image cache holds.

#include <cstdint>

#include "toolkit/foundation/ref_counted.h"

enum GCacheFlags : uint32_t {
    kCacheFileHold = 1,   // loaded from a registered file; the cache holds one reference
    kCacheKeepAlive = 2,  // the cache holds one reference until the image has idled long enough
};

class GCacheable : public GRefCounted {
public:
    GCacheable() = default;

    void AddRef() override;
    bool Release() override;

    // Released minus acquired time, 0 when negative.
    uint32_t HeldTime() const;
    // Toolkit milliseconds since the last release.
    uint32_t IdleTime() const;

    uint32_t GetCacheFlags() const { return cacheFlags_; }
    void SetCacheFlags(uint32_t flags) { cacheFlags_ = flags; }
    uint32_t AcquiredTime() const { return acquiredMs_; }
    uint32_t ReleasedTime() const { return releasedMs_; }
    void SetStampsForTesting(uint32_t acquiredMs, uint32_t releasedMs) {
        acquiredMs_ = acquiredMs;
        releasedMs_ = releasedMs;
    }

protected:
    // The stamps, the flags and the spare word; the count stays.
    void CopyCacheState(const GCacheable& other);

private:
    uint32_t acquiredMs_ = 0;
    uint32_t releasedMs_ = 0;
    uint32_t cacheFlags_ = 0;
    uint32_t spare_ = 0;
};
