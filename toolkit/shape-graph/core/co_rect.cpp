#include "toolkit/shape-graph/core/co_rect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "toolkit/shape-graph/core/constants.h"

namespace {

bool Between(double low, double value, double high) { return low <= value && value <= high; }

// Swaps the result's sides back into the order of the rectangle it was
// computed for.
ZUZCoRectXY InOrderOf(const ZUZCoRectXY& model, ZUZCoRectXY result) {
    if (model.IsXReversed() && result.x1 != result.x2) std::swap(result.x1, result.x2);
    if (model.IsYReversed() && result.y1 != result.y2) std::swap(result.y1, result.y2);
    return result;
}

}  // namespace

ZUZCoRectXY& ZUZCoRectXY::Normalize() {
    if (x1 > x2) std::swap(x1, x2);
    if (y2 > y1) std::swap(y1, y2);
    return *this;
}

void ZUZCoRectXY::Inset(double dx, double dy) {
    if (IsXReversed()) dx = -dx;
    if (IsYReversed()) dy = -dy;
    x1 += dx;
    x2 -= dx;
    y1 -= dy;
    y2 += dy;
}

bool ZUZCoRectXY::Contains(double x, double y) const {
    return Between(std::min(x1, x2), x, std::max(x1, x2)) && Between(std::min(y1, y2), y, std::max(y1, y2));
}

bool ZUZCoRectXY::ContainsRect(const ZUZCoRectXY& r) const {
    const bool insideX = IsXReversed() ? (x1 > r.x1 && r.x2 > x2) : (r.x1 >= x1 && r.x2 <= x2);
    const bool insideY = IsYReversed() ? (r.y1 > y1 && y2 > r.y2) : (r.y1 <= y1 && r.y2 >= y2);
    return insideX && insideY;
}

bool ZUZCoRectXY::ContainsPointOf(const ZUZCoRectXY& r, const ZUZCoPointXY& p) const {
    const bool insideX = IsXReversed() ? Between(r.x2, p.x, r.x1) : Between(r.x1, p.x, r.x2);
    const bool insideY = IsYReversed() ? Between(r.y1, p.y, r.y2) : Between(r.y2, p.y, r.y1);
    return insideX && insideY;
}

bool ZUZCoRectXY::Intersects(const ZUZCoRectXY& r) const {
    const bool overlapX = IsXReversed() ? (x1 > r.x2 && r.x1 >= x2) : (r.x2 >= x1 && x2 > r.x1);
    const bool overlapY = IsYReversed() ? (r.y2 >= y1 && y2 > r.y1) : (y1 > r.y2 && r.y1 >= y2);
    return overlapX && overlapY;
}

bool ZUZCoRectXY::IntersectsLine(const ZUZCoLineXY& line) const {
    const ZUZCoLineXY edges[] = {
        {{x1, y1}, {x1, y2}},  // left
        {{x1, y1}, {x2, y1}},  // top
        {{x2, y1}, {x2, y2}},  // right
        {{x2, y2}, {x1, y2}},  // bottom
    };
    for (const ZUZCoLineXY& edge : edges) {
        if (edge.GetIntersection(line, true, true) != ZUZ::CoPointInvalid) return true;
    }
    return false;
}

ZUZCoRectXY ZUZCoRectXY::operator&(const ZUZCoRectXY& r) const {
    ZUZCoRectXY a = *this, b = r;
    a.Normalize();
    b.Normalize();
    const ZUZCoRectXY overlap(std::max(a.x1, b.x1), std::min(a.y1, b.y1), std::min(a.x2, b.x2), std::max(a.y2, b.y2));
    return InOrderOf(*this, overlap);
}

ZUZCoRectXY ZUZCoRectXY::operator|(const ZUZCoRectXY& r) const {
    if (IsEmpty()) return r;
    if (r.IsEmpty()) return *this;
    ZUZCoRectXY a = *this, b = r;
    a.Normalize();
    b.Normalize();
    const ZUZCoRectXY united(std::min(a.x1, b.x1), std::max(a.y1, b.y1), std::max(a.x2, b.x2), std::min(a.y2, b.y2));
    return InOrderOf(*this, united);
}

bool ZUZCoRectXY::Intersect(ZUZCoRectXY& out, const ZUZCoRectXY& a, const ZUZCoRectXY& b) {
    ZUZCoRectXY overlap = a;
    overlap.Normalize();
    overlap &= ZUZCoRectXY(b).Normalize();
    if (overlap.x1 < overlap.x2 && overlap.y2 < overlap.y1) {
        out = overlap;
        return true;
    }
    out = ZUZ::CoRectEmpty;
    return false;
}

bool ZUZCoRectXY::Unite(ZUZCoRectXY* out, const ZUZCoRectXY* a, const ZUZCoRectXY* b) {
    if (!out || !a || !b) return false;
    if (a->IsEmpty() && b->IsEmpty()) {
        *out = ZUZ::CoRectEmpty;
        return false;
    }
    *out = *a | *b;
    return true;
}

ZUZCoPointXY ZUZCoRectXY::GetSize() const { return {std::abs(x2 - x1), std::abs(y1 - y2)}; }
