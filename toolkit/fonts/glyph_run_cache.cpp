#include "toolkit/fonts/glyph_run_cache.h"

#include <bit>

namespace {

void KeepRun(GRasterizer&, void* user, long x, long y, long count, int coverage) {
    static_cast<std::vector<GCoverageRun>*>(user)->push_back(
        {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(count), coverage});
}

}  // namespace

GGlyphRunCache::Key GGlyphRunCache::MakeKey(uint64_t outline, const GMatrix3& transform) {
    Key key;
    key.outline = outline;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            key.transform[row * 3 + column] = std::bit_cast<uint32_t>(transform.m[row][column]);
    return key;
}

size_t GGlyphRunCache::KeyHash::operator()(const Key& key) const {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    uint64_t hash = key.outline * kMultiplier;
    for (uint32_t word : key.transform) hash = (hash ^ word) * kMultiplier;
    return static_cast<size_t>(hash ^ (hash >> 32));
}

GGlyphRunCache& GGlyphRunCache::Instance() {
    static GGlyphRunCache cache;
    return cache;
}

bool GGlyphRunCache::Find(const Key& key, std::span<const GCoverageRun>& runs) const {
    const auto found = fills_.find(key);
    if (found == fills_.end()) return false;
    runs = std::span<const GCoverageRun>(runs_).subspan(found->second.first, found->second.count);
    return true;
}

std::span<const GCoverageRun> GGlyphRunCache::Keep(const Key& key, GRasterizer& rasterizer) {
    if (fills_.size() >= kMaxFills || runs_.size() >= kMaxRuns) Clear();
    const size_t first = runs_.size();
    rasterizer.SortAndSweep(KeepRun, &runs_);
    const Slice slice{first, runs_.size() - first};
    fills_[key] = slice;
    return std::span<const GCoverageRun>(runs_).subspan(slice.first, slice.count);
}

void GGlyphRunCache::Clear() {
    fills_.clear();
    // One huge glyph may have grown the store far past its bound.
    if (runs_.capacity() > kMaxRuns) std::vector<GCoverageRun>().swap(runs_);
    runs_.clear();
}
