#include "toolkit/shape-graph/shapes/invalidation_mixin.h"

#include <algorithm>

namespace {

using Rect = GInvalidationMixin::Rect;

// Only a rectangle with a real extent needs a redraw: an empty, inverted or
// undefined one is nothing to queue.
bool HasArea(const Rect& r) { return r.right - r.left > 0.0f && r.bottom - r.top > 0.0f; }

float Area(const Rect& r) { return (r.right - r.left) * (r.bottom - r.top); }

bool Contains(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
           inner.bottom <= outer.bottom;
}

Rect Bounding(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

bool GInvalidationMixin::AddRect(const Rect& rect) {
    if (!HasArea(rect)) return false;
    Rect merged = rect;
    std::vector<bool> absorbed(queue_.size(), false);
    for (size_t i = 0; i < queue_.size(); ++i) {
        const Rect& queued = queue_[i];
        if (Contains(queued, merged)) return false;
        const Rect both = Bounding(queued, merged);
        if (threshold_ > (Area(merged) + Area(queued)) / Area(both)) {
            merged = both;
            absorbed[i] = true;
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < queue_.size(); ++i)
        if (!absorbed[i]) queue_[kept++] = queue_[i];
    queue_.resize(kept);
    queue_.push_back(merged);
    return true;
}

bool GInvalidationMixin::Invalidate(const Rect& rect) {
    if (!AddRect(rect)) return false;
    InvalidateRect(GetFront());
    return true;
}

void GInvalidationMixin::InvalidateNext() {
    PopFront();
    const Rect front = GetFront();
    if (HasArea(front)) InvalidateRect(front);
}

Rect GInvalidationMixin::GetFront() const { return queue_.empty() ? Rect() : queue_.front(); }

bool GInvalidationMixin::PopFront() {
    if (queue_.empty()) return false;
    queue_.erase(queue_.begin());
    return true;
}
