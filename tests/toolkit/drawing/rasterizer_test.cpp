#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "tests/toolkit/drawing/recording_port.h"
#include "toolkit/drawing/drawable.h"
#include "toolkit/drawing/rasterizer.h"

namespace {

using Coverage = std::map<std::pair<long, long>, int>;
using PointF = GGeoPoint<float>;

void Collect(GRasterizer&, void* user, long x, long y, long count, int coverage) {
    auto& out = *static_cast<Coverage*>(user);
    for (long i = 0; i < count; ++i) {
        EXPECT_EQ(out.count({x + i, y}), 0u) << "pixel painted twice at " << x + i << "," << y;
        out[{x + i, y}] = coverage;
    }
}

Coverage Rasterise(const std::vector<PointF>& outline) {
    GRasterizer r;
    EXPECT_TRUE(r.Reset());
    for (size_t i = 0; i < outline.size(); ++i) r.AddEdge(outline[i], outline[(i + 1) % outline.size()]);
    Coverage out;
    r.SortAndSweep(Collect, &out);
    return out;
}

std::vector<PointF> Box(float x0, float y0, float x1, float y1, bool clockwise) {
    std::vector<PointF> box{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (!clockwise) std::reverse(box.begin(), box.end());
    return box;
}

TEST(Rasterizer, IntegerSquareCoversItsInsideOnly) {
    for (bool clockwise : {true, false}) {
        const Coverage c = Rasterise(Box(2, 3, 12, 13, clockwise));
        EXPECT_EQ(c.size(), 100u);
        for (long y = 3; y < 13; ++y)
            for (long x = 2; x < 12; ++x) EXPECT_EQ(c.at({x, y}), 255) << x << "," << y;
    }
}

// Half-pixel sides: the left column holds half the area from the left edge,
// the right column the rest, whichever way the outline runs.
TEST(Rasterizer, HalfPixelSidesGiveTheirShare) {
    for (bool clockwise : {true, false}) {
        const Coverage c = Rasterise(Box(5.5f, 5, 15.5f, 15, clockwise));
        EXPECT_EQ(c.size(), 110u);
        for (long y = 5; y < 15; ++y) {
            EXPECT_EQ(c.at({5, y}), 127);
            for (long x = 6; x <= 14; ++x) EXPECT_EQ(c.at({x, y}), 255);
            EXPECT_EQ(c.at({15, y}), 129);
        }
    }
}

// The last cell is painted wherever it lies, the top-left pixel included.
TEST(Rasterizer, AShapeInsideTheFirstPixelIsPainted) {
    const Coverage c = Rasterise(Box(0, 0, 0.5f, 1, true));
    ASSERT_EQ(c.size(), 1u);
    // Right side down at position 128, left side up at 0: |32 x 8 x 127 / 255 - 32 x 8 x 255 / 255|.
    EXPECT_EQ(c.at({0, 0}), 256 - 32 * 8 * 127 / 255);
}

TEST(Rasterizer, OverlapsFollowTheNonZeroRule) {
    // Two squares wound the same way overlap without a hole; wound against
    // each other they cancel.
    GRasterizer r;
    ASSERT_TRUE(r.Reset());
    auto add = [&r](const std::vector<PointF>& o) {
        for (size_t i = 0; i < o.size(); ++i) r.AddEdge(o[i], o[(i + 1) % o.size()]);
    };
    add(Box(0, 0, 10, 4, true));
    add(Box(5, 0, 15, 4, true));
    Coverage same;
    r.SortAndSweep(Collect, &same);
    EXPECT_EQ(same.size(), 60u);
    EXPECT_EQ(same.at({7, 2}), 255);

    ASSERT_TRUE(r.Reset());
    add(Box(0, 0, 10, 4, true));
    add(Box(5, 0, 15, 4, false));
    Coverage opposite;
    r.SortAndSweep(Collect, &opposite);
    EXPECT_EQ(opposite.count({7, 2}), 0u);
    EXPECT_EQ(opposite.at({2, 2}), 255);
    EXPECT_EQ(opposite.at({12, 2}), 255);
}

TEST(Rasterizer, EdgesMakeOneCellPerSubScanline) {
    GRasterizer r;
    ASSERT_TRUE(r.Reset());
    r.AddEdge({5, 2}, {5, 2});
    r.AddEdge({1, 3.1f}, {9, 3.12f});  // inside one sub-scanline
    EXPECT_EQ(r.GetCellCount(), 0u);
    r.AddEdge({0, -3}, {0, 1});
    ASSERT_EQ(r.GetCellCount(), 8u);
    for (uint32_t i = 0; i < 8; ++i) {
        const uint32_t cell = r.GetCells()[i];
        EXPECT_EQ(GRasterCell::Row(cell), 0u);
        EXPECT_EQ(GRasterCell::Column(cell), 0u);
        EXPECT_TRUE(GRasterCell::Downward(cell));
    }
    // A slanted edge steps its position by the slope; a leftward start is
    // clamped to column 0.
    ASSERT_TRUE(r.Reset());
    r.AddEdge({4, 2}, {0, 0});
    ASSERT_EQ(r.GetCellCount(), 16u);
    EXPECT_FALSE(GRasterCell::Downward(r.GetCells()[0]));
    EXPECT_EQ(GRasterCell::Column(r.GetCells()[0]), 0u);
    EXPECT_EQ(GRasterCell::Column(r.GetCells()[15]), 3u);
    ASSERT_TRUE(r.Reset());
    r.AddEdge({-3, 0}, {-3, 1});
    EXPECT_EQ(GRasterCell::Column(r.GetCells()[0]), 0u);
    EXPECT_EQ(GRasterCell::Position(r.GetCells()[0]), 0u);
}

TEST(Rasterizer, BoundsFollowTheEdgesFed) {
    GRasterizer r;
    ASSERT_TRUE(r.Reset());
    r.AddEdge({3, 4}, {10, 20});
    r.AddEdge({10, 20}, {3, 4});
    EXPECT_EQ(r.GetMinX(), 3.0f);
    EXPECT_EQ(r.GetMinY(), 4.0f);
    EXPECT_EQ(r.GetMaxX(), 10.0f);
    EXPECT_EQ(r.GetMaxY(), 20.0f);
}

TEST(Rasterizer, ShapesOutsideTheCellRangeAreCutNotWrapped) {
    const Coverage low = Rasterise(Box(10, 2040, 20, 2100, true));
    for (const auto& [pixel, coverage] : low) EXPECT_LE(pixel.second, 2047);
    EXPECT_EQ(low.at({15, 2047}), 255);
    const Coverage wide = Rasterise(Box(4090, 0, 5000, 2, true));
    for (const auto& [pixel, coverage] : wide) EXPECT_LE(pixel.first, 4095);
    EXPECT_TRUE(Rasterise(Box(NAN, 0, 10, 10, true)).size() <= 100u);
}

TEST(Rasterizer, CellsStopAtTheBufferLimit) {
    GRasterizer r;
    ASSERT_TRUE(r.Reset());
    for (int i = 0; i < 70; ++i) r.AddEdge({static_cast<float>(i), 0}, {static_cast<float>(i), 2047});
    EXPECT_EQ(r.GetCellCount(), GRasterCell::kMaxCells);
}

// Drawings in a small box are sorted one bucket per pixel, those spread
// over a large box by the byte radix sort; the coverage is the same either
// way: two slanted shapes far apart cover what each covers alone.
TEST(Rasterizer, SmallAndSpreadDrawingsSweepAlike) {
    const std::vector<PointF> near{{1.3f, 2.2f}, {9.7f, 1.1f}, {6.1f, 8.9f}};
    const std::vector<PointF> far{{3001.5f, 1500.2f}, {3011.25f, 1502.7f}, {3004.1f, 1509.6f}};
    Coverage expected = Rasterise(near);
    const Coverage farAlone = Rasterise(far);
    expected.insert(farAlone.begin(), farAlone.end());

    GRasterizer r;
    ASSERT_TRUE(r.Reset());
    for (const auto* shape : {&near, &far})
        for (size_t i = 0; i < shape->size(); ++i) r.AddEdge((*shape)[i], (*shape)[(i + 1) % shape->size()]);
    Coverage both;
    r.SortAndSweep(Collect, &both);
    EXPECT_EQ(both, expected);
    ASSERT_FALSE(Rasterise(near).empty());
    EXPECT_GT(farAlone.size(), 20u);
}

// The rasteriser's rule written out plainly: an edge crosses sub-scanline
// r (1/8 pixel) at x = upper x + ceil(k dx / dy) toward the lower end (1/256
// pixel, k sub-scanlines below its top), held inside the columns cells can
// name; each pixel adds up its crossings, a downward one weighing the part
// of the pixel right of it, and is painted with 32 per unit of winding left
// of it plus 32/255 of each direction's weights; the pixels between two that
// hold crossings get 32 per unit of winding, none before the first or after
// the last of a row.
Coverage ReferenceCoverage(const std::vector<PointF>& outline) {
    struct Sums {
        long winding = 0, down = 0, up = 0;
    };
    std::map<std::pair<long, long>, Sums> pixels;  // (row, column)
    auto fixed = [](float v, float scale) {
        return static_cast<int64_t>(std::floor(std::clamp(v, -1048576.0f, 1048576.0f) * scale));
    };
    for (size_t i = 0; i < outline.size(); ++i) {
        const PointF p = outline[i], q = outline[(i + 1) % outline.size()];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y)) continue;
        const bool downward = q.y > p.y;
        const PointF upper = downward ? p : q, lower = downward ? q : p;
        const int64_t s = fixed(upper.y, 8), e = fixed(lower.y, 8);
        const int64_t x0 = fixed(upper.x, 256), x1 = fixed(lower.x, 256);
        const int64_t dx = std::llabs(x1 - x0), dy = e - s;
        for (int64_t r = std::max<int64_t>(s, 0); r < std::min<int64_t>(e, 2048 * 8); ++r) {
            const int64_t k = r - s, moved = (k * dx + dy - 1) / dy;
            const int64_t x = std::clamp<int64_t>(x1 > x0 ? x0 + moved : x0 - moved, 0, 4095 * 256 + 255);
            Sums& sums = pixels[{r / 8, x / 256}];
            const long weight = 255 - static_cast<long>(x % 256);
            sums.winding += downward ? 1 : -1;
            (downward ? sums.down : sums.up) += downward ? weight : -weight;
        }
    }
    Coverage out;
    auto paint = [&out](long x, long y, long c) {
        if (c != 0) out[{x, y}] = static_cast<int>(std::min(std::labs(c), 255L));
    };
    long row = -1, column = 0, winding = 0;
    for (const auto& [pixel, sums] : pixels) {
        if (pixel.first != row) winding = 0;
        else
            for (long x = column + 1; x < pixel.second; ++x) paint(x, row, 32 * winding);
        paint(pixel.second, pixel.first, 32 * winding + 32 * sums.down / 255 + 32 * sums.up / 255);
        winding += sums.winding;
        row = pixel.first;
        column = pixel.second;
    }
    return out;
}

// Random polygons, some reaching past the top and left where cells are cut
// and held, some crossing themselves, and some also drawn beside a shape far
// away so that the large-box sweep paints them too.
TEST(Rasterizer, RandomPolygonsFollowThePlainRule) {
    std::mt19937 random(11);
    for (int shape = 0; shape < 200; ++shape) {
        const float reach = shape % 4 == 0 ? 4 : 60;
        const float left = shape % 3 == 0 ? -10 : 1;
        std::uniform_real_distribution<float> coordinate(left, left + reach);
        std::vector<PointF> outline(3 + shape % 9);
        for (PointF& p : outline) p = {coordinate(random), coordinate(random)};
        SCOPED_TRACE(shape);
        Coverage expected = ReferenceCoverage(outline);
        ASSERT_EQ(Rasterise(outline), expected);
        if (shape % 5 != 0) continue;
        const std::vector<PointF> far{{3001.5f, 1500.2f}, {3011.25f, 1502.7f}, {3004.1f, 1509.6f}};
        GRasterizer r;
        ASSERT_TRUE(r.Reset());
        for (const std::vector<PointF>* part : std::initializer_list<const std::vector<PointF>*>{&outline, &far})
            for (size_t i = 0; i < part->size(); ++i) r.AddEdge((*part)[i], (*part)[(i + 1) % part->size()]);
        Coverage together;
        r.SortAndSweep(Collect, &together);
        const Coverage farAlone = ReferenceCoverage(far);
        expected.insert(farAlone.begin(), farAlone.end());
        EXPECT_EQ(together, expected);
    }
}

// A row limit drops the rows from the limit on and leaves every row above
// as the plain rule paints it: polygons reaching far past the limit, left of
// column 0 and below row 0; Reset lifts the limit again.
TEST(Rasterizer, RowLimitKeepsTheRowsAbove) {
    std::mt19937 random(23);
    constexpr long kLimit = 20;
    std::uniform_real_distribution<float> coordinate(-15, 45);
    for (int shape = 0; shape < 60; ++shape) {
        std::vector<PointF> outline(3 + shape % 7);
        for (PointF& p : outline) p = {coordinate(random), coordinate(random)};
        SCOPED_TRACE(shape);
        Coverage expected = ReferenceCoverage(outline);
        std::erase_if(expected, [](const auto& pixel) { return pixel.first.second >= kLimit; });
        GRasterizer r;
        ASSERT_TRUE(r.Reset());
        r.LimitRows(kLimit);
        for (size_t i = 0; i < outline.size(); ++i) r.AddEdge(outline[i], outline[(i + 1) % outline.size()]);
        Coverage limited;
        r.SortAndSweep(Collect, &limited);
        EXPECT_EQ(limited, expected);
    }
    GRasterizer r;
    ASSERT_TRUE(r.Reset());
    r.LimitRows(2);
    ASSERT_TRUE(r.Reset());
    for (const auto& [p, q] : {std::pair<PointF, PointF>{{1, 1}, {1, 9}}, {{1, 9}, {5, 9}}, {{5, 9}, {1, 1}}})
        r.AddEdge(p, q);
    Coverage whole;
    r.SortAndSweep(Collect, &whole);
    EXPECT_EQ(whole, ReferenceCoverage({{1, 1}, {1, 9}, {5, 9}}));
}

TEST(Rasterizer, RadixSortOrdersAsUnsigned) {
    std::vector<uint32_t> values{5, 1, 0xFFFFFFFFu, 256}, scratch(4);
    RadixSort(values.data(), scratch.data(), 4);
    EXPECT_EQ(values, (std::vector<uint32_t>{1, 5, 256, 0xFFFFFFFFu}));

    // Only the low byte differs: one pass runs and its result comes back.
    std::vector<uint32_t> small{0x0A000003, 0x0A000001, 0x0A000002}, room3(3);
    RadixSort(small.data(), room3.data(), 3);
    EXPECT_EQ(small, (std::vector<uint32_t>{0x0A000001, 0x0A000002, 0x0A000003}));

    std::mt19937 random(7);
    std::vector<uint32_t> many(5000);
    for (uint32_t& v : many) v = random();
    std::vector<uint32_t> expected = many, room(many.size());
    std::sort(expected.begin(), expected.end());
    RadixSort(many.data(), room.data(), static_cast<uint32_t>(many.size()));
    EXPECT_EQ(many, expected);
}

TEST(Rasterizer, GammaTableHasNineSteps) {
    const uint8_t* gamma = GRasterGammaTable();
    const int steps[9] = {0, 98, 134, 161, 184, 203, 221, 237, 252};
    for (int i = 0; i < 256; ++i) EXPECT_EQ(gamma[i], steps[std::min(i / 31, 8)]) << i;
}

// A drawable that feeds a shape's outline to its rasteriser.
class PolygonDrawable : public GDrawable {
public:
    std::vector<PointF> outline;
    bool DrawContents(GPort*) override {
        GRasterizer r;
        if (!r.Begin(this)) return false;
        SetRasterizer(&r);
        for (size_t i = 0; i < outline.size(); ++i) AddEdge(outline[i], outline[(i + 1) % outline.size()]);
        r.RenderFill(this);
        SetRasterizer(nullptr);
        return true;
    }
    void ComputeBounds() override { SetLocalBounds({0, 0, 20, 20}); }
};

TEST(Rasterizer, FillPaintsThroughThePortWithScaledAlpha) {
    RecordingPort port;
    PolygonDrawable shape;
    shape.outline = Box(5.5f, 5, 15.5f, 15, true);
    shape.GIFill::SetColor(GRGB(200, 10, 20, 30));
    ASSERT_TRUE(shape.DrawInPort(&port));
    std::map<std::pair<long, long>, GRGB> seen;
    for (const PutPixel& p : port.pixels) {
        EXPECT_FALSE(p.line);
        seen[{p.x, p.y}] = p.colour;
    }
    EXPECT_EQ(seen.size(), 110u);
    EXPECT_EQ(seen.at({5, 7}), GRGB((201 * 127) >> 8, 10, 20, 30));
    EXPECT_EQ(seen.at({9, 7}), GRGB((201 * 255) >> 8, 10, 20, 30));
}

// Glyphs of small text go through the gamma table. The left edge lies at
// 215/256 of column 5, so that column's coverage is 256 x 40 / 255 = 40.
TEST(Rasterizer, SmallTextCoverageGoesThroughTheGammaTable) {
    for (float size : {15.0f, 16.0f}) {
        RecordingPort port;
        PolygonDrawable glyph;
        glyph.outline = Box(5 + 215.0f / 256, 0, 8, 1, true);
        glyph.GIFill::SetColor(GRGB(255, 0, 0, 0));
        glyph.GIText::SetFont(3);
        glyph.GIText::SetSize(size);
        ASSERT_TRUE(glyph.DrawInPort(&port));
        int alpha = -1;
        for (const PutPixel& p : port.pixels)
            if (p.x == 5 && p.y == 0) alpha = p.colour.a;
        EXPECT_EQ(alpha, size < 16 ? 98 : 40) << "size " << size;
    }
}

}  // namespace
