// The pieces of an area outside a cut are checked pixel by pixel against a
// plain walk over the area: every pixel outside the cut lies in exactly one
// piece, no pixel inside it in any, and no piece is empty. Joined
// rectangles are checked as the union of the two pixel sets.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/drawing/rect_pieces_outside.h"

namespace {

using R = GGeoRect<long>;
using Pixels = std::set<std::pair<long, long>>;

bool Inside(const R& r, long x, long y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

Pixels PixelsOf(const R& r) {
    Pixels out;
    for (long y = r.top; y < r.bottom; ++y)
        for (long x = r.left; x < r.right; ++x) out.insert({x, y});
    return out;
}

std::string Name(const R& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

TEST(RectPiecesOutside, PiecesAreExactlyTheAreaOutsideTheCut) {
    const R area(10, 20, 18, 26);
    // Cuts inside, over each edge and corner, over the whole area, beside it
    // and touching it, and empty ones.
    std::vector<R> cuts = {
        {12, 22, 15, 24}, {10, 20, 18, 26}, {5, 15, 30, 40},  {8, 22, 12, 24}, {16, 22, 20, 24},
        {12, 18, 15, 21}, {12, 25, 15, 30}, {8, 18, 12, 22},  {16, 24, 20, 28}, {10, 20, 18, 23},
        {10, 23, 18, 26}, {0, 0, 10, 20},   {18, 20, 25, 26}, {12, 22, 12, 24}, {0, 0, 0, 0},
        {13, 0, 14, 100}, {0, 22, 100, 23},
    };
    // And every cut with corners on a small grid around the area.
    for (long l = 9; l <= 19; l += 3)
        for (long r = l + 1; r <= 20; r += 3)
            for (long t = 19; t <= 27; t += 2)
                for (long b = t + 1; b <= 28; b += 2) cuts.push_back({l, t, r, b});
    for (const R& cut : cuts) {
        SCOPED_TRACE(Name(cut));
        Pixels expected;
        for (long y = area.top; y < area.bottom; ++y)
            for (long x = area.left; x < area.right; ++x)
                if (!Inside(cut, x, y)) expected.insert({x, y});
        Pixels got;
        size_t counted = 0;
        GForEachPieceOutside(area, cut, [&](const R& piece) {
            EXPECT_TRUE(piece.left < piece.right && piece.top < piece.bottom) << "empty piece " << Name(piece);
            const Pixels pixels = PixelsOf(piece);
            counted += pixels.size();
            got.insert(pixels.begin(), pixels.end());
        });
        EXPECT_EQ(got, expected);
        EXPECT_EQ(counted, expected.size()) << "pieces overlap";
    }
}

TEST(RectPiecesOutside, AnEmptyAreaHasNoPieces) {
    int pieces = 0;
    for (const R& area : {R(5, 5, 5, 9), R(5, 5, 9, 5), R(9, 5, 5, 9)})
        GForEachPieceOutside(area, R(0, 0, 2, 2), [&](const R&) { ++pieces; });
    EXPECT_EQ(pieces, 0);
}

TEST(RectPiecesOutside, RectanglesJoinWhereTheirUnionIsOne) {
    struct Case {
        R a, b;
        bool joins;
    };
    const Case cases[] = {
        {{0, 0, 4, 3}, {4, 0, 9, 3}, true},    // side by side, meeting
        {{0, 0, 6, 3}, {4, 0, 9, 3}, true},    // side by side, overlapping
        {{0, 0, 4, 3}, {5, 0, 9, 3}, false},   // a column between them
        {{0, 0, 4, 3}, {4, 0, 9, 4}, false},   // rows differ
        {{2, 0, 6, 3}, {2, 3, 6, 8}, true},    // one over the other, meeting
        {{2, 0, 6, 5}, {2, 3, 6, 8}, true},    // overlapping
        {{2, 0, 6, 3}, {2, 4, 6, 8}, false},   // a row between them
        {{2, 0, 6, 3}, {3, 3, 6, 8}, false},   // columns differ
        {{2, 2, 6, 6}, {2, 2, 6, 6}, true},    // the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.a) + " " + Name(c.b));
        R joined;
        ASSERT_EQ(GJoinRects(c.a, c.b, joined), c.joins);
        if (!c.joins) continue;
        Pixels both = PixelsOf(c.a);
        const Pixels second = PixelsOf(c.b);
        both.insert(second.begin(), second.end());
        EXPECT_EQ(PixelsOf(joined), both);
    }
}

}  // namespace
