#pragma once
// The pixels of a rectangle that another leaves uncovered, handed out as
// rectangles that do not overlap. A meter puts back its kept background
// before it fills its bar; where an opaque fill will cover a pixel anyway,
// putting the background there first is work whose result nobody sees.
//
// Every rectangle here is half-open: left and top included, right and
// bottom not.

#include <algorithm>

#include "toolkit/drawing/geometry.h"

// Whether two rectangles together make one, the same rows side by side or
// the same columns one over the other, meeting or overlapping; where they
// do, it goes into joined.
inline bool GJoinRects(const GGeoRect<long>& a, const GGeoRect<long>& b, GGeoRect<long>& joined) {
    if (a.top == b.top && a.bottom == b.bottom && std::max(a.left, b.left) <= std::min(a.right, b.right)) {
        joined = GGeoRect<long>(std::min(a.left, b.left), a.top, std::max(a.right, b.right), a.bottom);
        return true;
    }
    if (a.left == b.left && a.right == b.right && std::max(a.top, b.top) <= std::min(a.bottom, b.bottom)) {
        joined = GGeoRect<long>(a.left, std::min(a.top, b.top), a.right, std::max(a.bottom, b.bottom));
        return true;
    }
    return false;
}

// Calls piece(const GGeoRect<long>&) for each rectangle of the area outside
// the cut, none of them empty: the rows above it and below it, then the
// columns left and right of it in its rows. Together they are exactly the
// area's pixels that the cut does not take in.
template <typename Piece>
void GForEachPieceOutside(const GGeoRect<long>& area, const GGeoRect<long>& cut, Piece&& piece) {
    if (area.left >= area.right || area.top >= area.bottom) return;
    const long left = std::max(cut.left, area.left), right = std::min(cut.right, area.right);
    const long top = std::max(cut.top, area.top), bottom = std::min(cut.bottom, area.bottom);
    if (left >= right || top >= bottom) {
        piece(area);
        return;
    }
    if (area.top < top) piece(GGeoRect<long>(area.left, area.top, area.right, top));
    if (bottom < area.bottom) piece(GGeoRect<long>(area.left, bottom, area.right, area.bottom));
    if (area.left < left) piece(GGeoRect<long>(area.left, top, left, bottom));
    if (right < area.right) piece(GGeoRect<long>(right, top, area.right, bottom));
}
