#include "toolkit/shape-graph/controls/dirty_list.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The far side touching the near side counts; the near side touching the
// far side does not.
bool Overlaps(const GGeoRect<float>& r, const GGeoRect<float>& q) {
    return r.right >= q.left && q.right > r.left && r.bottom >= q.top && q.bottom > r.top;
}

bool Covers(const GGeoRect<float>& q, const GGeoRect<float>& r) {
    return r.left >= q.left && r.top >= q.top && q.right >= r.right && q.bottom >= r.bottom;
}

GGeoRect<float> Union(const GGeoRect<float>& a, const GGeoRect<float>& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

bool ZUZDirtyList::Add(const GGeoRect<float>& rect, long level, const GGeoRect<float>& bounds) {
    if (rect.IsEmpty() || bounds.IsEmpty() || !Overlaps(rect, bounds)) return false;
    GGeoRect<float> area(std::max(rect.left, bounds.left), std::max(rect.top, bounds.top),
                         std::min(rect.right, bounds.right), std::min(rect.bottom, bounds.bottom));
    std::vector<std::multimap<long, GGeoRect<float>>::iterator> merged;
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        const auto& [waitingLevel, waiting] = *entry;
        if (waitingLevel <= level && Covers(waiting, area)) return false;
        const GGeoRect<float> united = Union(waiting, area);
        if (Overlaps(area, waiting) || united.Width() * united.Height() <= kMergeArea) {
            area = united;
            level = std::min(level, waitingLevel);
            merged.push_back(entry);
        }
    }
    for (const auto& entry : merged) entries_.erase(entry);
    // Sides truncated to whole pixels must leave an area to draw.
    if (std::trunc(area.right) - std::trunc(area.left) > 0 && std::trunc(area.bottom) - std::trunc(area.top) > 0) {
        entries_.emplace(level, area);
    }
    return true;
}

GGeoRect<float> ZUZDirtyList::Next() const { return entries_.empty() ? GGeoRect<float>() : entries_.begin()->second; }

bool ZUZDirtyList::PopNext() {
    if (entries_.empty()) return false;
    entries_.erase(entries_.begin());
    return true;
}
