#pragma once
// The areas of a graph waiting to be redrawn, by level (lower is more
// urgent). A new area merges with every waiting one it overlaps or whose
// union with it stays small, taking the most urgent level; large separate
// areas stay apart, so a drag that touches two far corners redraws two
// small rectangles, not the whole graph. One area is drawn per pass.

#include <map>

#include "toolkit/drawing/geometry.h"

class ZUZDirtyList {
public:
    // Unions of at most this many square pixels merge even when apart.
    static constexpr float kMergeArea = 40000.0f;

    // rect and bounds in the control's local pixels. False when the area is
    // empty, outside the bounds, or already waiting at the same or a more
    // urgent level.
    bool Add(const GGeoRect<float>& rect, long level, const GGeoRect<float>& bounds);
    // The area drawn next; empty when none waits.
    GGeoRect<float> Next() const;
    bool PopNext();
    bool IsEmpty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }
    const std::multimap<long, GGeoRect<float>>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::multimap<long, GGeoRect<float>> entries_;
};
