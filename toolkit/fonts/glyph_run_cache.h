#pragma once
// The coverage runs of glyph fills, kept so that text drawn again paints
// them without rasterising. A fill's runs depend only on the outline's
// points and the transform they go through (the rasteriser's row limit and
// cell buffer being its defaults for glyphs), so they are keyed on the
// outline's identity and the exact bits of the transform. The store is
// bounded: past a few thousand fills or a few MB of runs it starts afresh.
// Like the rasteriser's shared buffers it is used from the main thread
// only, where all drawing happens.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "toolkit/drawing/geometry.h"
#include "toolkit/drawing/rasterizer.h"

class GGlyphRunCache {
public:
    struct Key {
        uint64_t outline = 0;
        uint32_t transform[9] = {};
        bool operator==(const Key&) const = default;
    };
    static Key MakeKey(uint64_t outline, const GMatrix3& transform);

    static GGlyphRunCache& Instance();

    // The runs kept for key; false when there are none.
    bool Find(const Key& key, std::span<const GCoverageRun>& runs) const;
    // Sweeps the rasteriser's cells and keeps the runs for key. The runs
    // returned stay valid until the next Keep.
    std::span<const GCoverageRun> Keep(const Key& key, GRasterizer& rasterizer);
    void Clear();

    size_t FillCount() const { return fills_.size(); }

    static constexpr size_t kMaxFills = 4096;
    static constexpr size_t kMaxRuns = size_t{1} << 18;  // 4 MB

private:
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Slice {
        size_t first = 0, count = 0;
    };

    std::unordered_map<Key, Slice, KeyHash> fills_;
    // The runs of every fill kept, one after another.
    std::vector<GCoverageRun> runs_;
};
