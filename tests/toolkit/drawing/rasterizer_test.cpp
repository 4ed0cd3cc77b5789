#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "tests/toolkit/drawing/recording_port.h"
#include "tests/toolkit/drawing/reference_coverage.h"
#include "toolkit/drawing/drawable.h"
#include "toolkit/drawing/rasterizer.h"

namespace {

using raster_test::Coverage;
using raster_test::Edge;
using raster_test::PointF;
using raster_test::ReferenceCoverage;

void Collect(GRasterizer&, void* user, long x, long y, long count, int coverage) {
    auto& out = *static_cast<Coverage*>(user);
    for (long i = 0; i < count; ++i) {
        EXPECT_EQ(out.count({x + i, y}), 0u) << "pixel painted twice at " << x + i << "," << y;
        out[{x + i, y}] = coverage;
    }
}

Coverage Rasterise(const std::vector<Edge>& edges) {
    GRasterizer r;
    EXPECT_TRUE(r.Reset());
    for (const auto& [p, q] : edges) r.AddEdge(p, q);
    Coverage out;
    r.SortAndSweep(Collect, &out);
    return out;
}

Coverage Rasterise(const std::vector<PointF>& outline) { return Rasterise(raster_test::EdgesOf(outline)); }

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

// The outline of the stroke of p-q, width w, flat ends: the quad a stroke
// of separate segments gives each segment.
std::vector<PointF> StrokeQuad(PointF p, PointF q, float w) {
    const float length = std::hypot(q.x - p.x, q.y - p.y);
    const float ox = (p.y - q.y) / length * w / 2, oy = (q.x - p.x) / length * w / 2;
    return {{p.x + ox, p.y + oy}, {q.x + ox, q.y + oy}, {q.x - ox, q.y - oy}, {p.x - ox, p.y - oy}};
}

std::vector<Edge> Join(const std::vector<std::vector<PointF>>& outlines) {
    std::vector<Edge> edges;
    for (const auto& outline : outlines)
        for (const Edge& edge : raster_test::EdgesOf(outline)) edges.push_back(edge);
    return edges;
}

// Shapes chosen for the ways cells are made and added up, each painted as
// the plain rule paints it, alone (one sum per pixel of its box) and beside
// a shape far away (sorted cells): strokes of curves, edges that cross few
// or many columns per row, ends exactly on sub-scanlines and cell borders,
// shapes inside one pixel, overlaps, shapes cut at every side of the cells'
// range, and edges that form no closed outline or run end first.
TEST(Rasterizer, ShapesFollowThePlainRule) {
    std::vector<std::vector<PointF>> wave;
    for (int i = 0; i < 40; ++i) {
        const auto at = [](int k) { return PointF{3 + 0.58f * k, 20 + 15 * std::sin(k * 0.157f)}; };
        wave.push_back(StrokeQuad(at(i), at(i + 1), 1));
    }
    const struct {
        const char* name;
        std::vector<Edge> edges;
    } shapes[] = {
        {"thin stroke", raster_test::EdgesOf(StrokeQuad({3.3f, 4.1f}, {40.7f, 19.9f}, 1))},
        {"thick stroke", raster_test::EdgesOf(StrokeQuad({3.3f, 30.6f}, {40.7f, 4.2f}, 7))},
        {"stroke of a wave, one quad a segment", Join(wave)},
        {"nearly horizontal", raster_test::EdgesOf({{1.5f, 5.0f}, {70.2f, 5.02f}, {70.2f, 6.1f}, {1.5f, 6.0f}})},
        {"nearly vertical", raster_test::EdgesOf({{10.0f, 1.2f}, {10.03f, 50.7f}, {11.4f, 50.7f}, {11.38f, 1.2f}})},
        {"ends on sub-scanlines and cell borders",
         Join({{{2, 3.125f}, {9.5f, 3.125f}, {9.5f, 7.875f}, {2, 7.875f}}, {{4, 4}, {12, 12}, {4, 12}}})},
        {"inside one pixel", raster_test::EdgesOf({{5.1f, 5.2f}, {5.8f, 5.3f}, {5.4f, 5.9f}})},
        {"around a pixel corner", raster_test::EdgesOf(Box(7.9f, 7.9f, 8.1f, 8.1f, true))},
        {"overlapping, winding two", Join({Box(2, 2, 9.5f, 9.5f, true), Box(5.25f, 5.25f, 12, 12, true)})},
        {"opposite windings", Join({Box(2, 2, 9.5f, 9.5f, true), Box(5.25f, 5.25f, 12, 12, false)})},
        {"cut at the top and left", raster_test::EdgesOf({{-5.5f, -3.2f}, {6.3f, -1.1f}, {4.7f, 6.6f}, {-2.2f, 4.4f}})},
        {"cut at the right", raster_test::EdgesOf({{4090.5f, 10}, {4100.2f, 12.3f}, {4093.1f, 17.7f}})},
        {"cut at the bottom", raster_test::EdgesOf({{10, 2040.3f}, {15.6f, 2060}, {12.2f, 2071}})},
        {"open edges, end first", {{{10, 30}, {1, 1}}, {{20, 1}, {29, 30}}, {{40, 9}, {33, 2}}}},
    };
    const std::vector<Edge> far = raster_test::EdgesOf({{3001.5f, 1500.2f}, {3011.25f, 1502.7f}, {3004.1f, 1509.6f}});
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        Coverage expected = ReferenceCoverage(shape.edges);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Rasterise(shape.edges), expected);
        std::vector<Edge> both = shape.edges;
        both.insert(both.end(), far.begin(), far.end());
        const Coverage farAlone = ReferenceCoverage(far);
        expected.insert(farAlone.begin(), farAlone.end());
        EXPECT_EQ(Rasterise(both), expected);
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
    EXPECT_EQ(whole, ReferenceCoverage(std::vector<PointF>{{1, 1}, {1, 9}, {5, 9}}));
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
    bool DrawContents(GDrawablePort*) override {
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
