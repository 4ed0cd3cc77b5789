#include "toolkit/images/cacheable.h"

#include "toolkit/foundation/clock.h"

// Every copy of an image reference stamps: the coarse clock keeps that
// cheap, and the cache compares idle times of minutes.
void GCacheable::AddRef() {
    GRefCounted::AddRef();
    acquiredMs_ = GTimer::GetCoarseMilliseconds();
    releasedMs_ = 0;
}

bool GCacheable::Release() {
    // Stamped first: the release may destroy the object.
    releasedMs_ = GTimer::GetCoarseMilliseconds();
    return GRefCounted::Release();
}

uint32_t GCacheable::HeldTime() const {
    const int32_t held = static_cast<int32_t>(releasedMs_ - acquiredMs_);
    return held < 0 ? 0 : static_cast<uint32_t>(held);
}

// The exact reading, which the coarse stamps never run ahead of.
uint32_t GCacheable::IdleTime() const { return GTimer::GetMilliseconds() - releasedMs_; }

void GCacheable::CopyCacheState(const GCacheable& other) {
    acquiredMs_ = other.acquiredMs_;
    releasedMs_ = other.releasedMs_;
    cacheFlags_ = other.cacheFlags_;
    spare_ = other.spare_;
}
