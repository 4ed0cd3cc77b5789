// The coverage mask against the rasteriser's rule written out plainly: the
// pixels of the target that the rule paints with any coverage, as runs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "tests/toolkit/drawing/reference_coverage.h"
#include "toolkit/drawing/coverage_mask.h"

namespace {

using raster_test::Edge;
using raster_test::PointF;
using Pixels = std::set<std::pair<long, long>>;  // (column, row)

struct MaskRun {
    long y, x, end;
};

void Keep(void* user, long y, long x, long end) { static_cast<std::vector<MaskRun>*>(user)->push_back({y, x, end}); }

// The runs of a mask of the edges, checked to come row by row, left to
// right, never touching (touching ones are joined), as pixels; handed to a
// visitor or added to a vector.
Pixels Masked(GCoverageMask& mask, long width, long height, const std::vector<Edge>& edges, bool intoVector = false) {
    EXPECT_TRUE(mask.Begin(width, height));
    for (const auto& [p, q] : edges) mask.AddEdge(p, q);
    std::vector<MaskRun> runs;
    if (intoVector) {
        std::vector<GMaskRun> added{{-1, 0, 0}};
        mask.Sweep(added);
        EXPECT_EQ(added.front().y, -1) << "what the vector held is kept";
        for (size_t i = 1; i < added.size(); ++i) runs.push_back({added[i].y, added[i].x, added[i].end});
    } else {
        mask.Sweep(Keep, &runs);
    }
    Pixels pixels;
    for (size_t i = 0; i < runs.size(); ++i) {
        const MaskRun& run = runs[i];
        EXPECT_LT(run.x, run.end);
        if (i > 0) {
            const MaskRun& before = runs[i - 1];
            EXPECT_TRUE(before.y < run.y || (before.y == run.y && before.end < run.x))
                << "run " << run.x << ".." << run.end << " in row " << run.y;
        }
        for (long x = run.x; x < run.end; ++x) pixels.insert({x, run.y});
    }
    return pixels;
}

Pixels Expected(long width, long height, const std::vector<Edge>& edges) {
    Pixels pixels;
    for (const auto& [pixel, coverage] : raster_test::ReferenceCoverage(edges))
        if (coverage != 0 && pixel.first >= 0 && pixel.first < width && pixel.second >= 0 && pixel.second < height)
            pixels.insert(pixel);
    return pixels;
}

// Each named outline in its target covers some pixels, those the plain
// rule paints.
template <typename Cases>
void ExpectEachCoversWhatThePlainRulePaints(const Cases& cases) {
    GCoverageMask mask;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Edge> edges = raster_test::EdgesOf(c.outline);
        const Pixels expected = Expected(c.width, c.height, edges);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(Masked(mask, c.width, c.height, edges), expected);
    }
}

// Random outlines reaching past every side of targets of several sizes
// (one and two words of columns a row, a single pixel), some crossing
// themselves, some small enough to lie inside a few pixels.
TEST(CoverageMask, RandomOutlinesCoverWhatThePlainRulePaints) {
    struct Target {
        long width, height;
    };
    const Target targets[] = {{60, 50}, {63, 9}, {64, 12}, {130, 7}, {1, 1}, {5, 40}};
    std::mt19937 random(5);
    GCoverageMask mask;
    for (int shape = 0; shape < 300; ++shape) {
        const Target target = targets[shape % std::size(targets)];
        const float reach = shape % 5 == 0 ? 3.0f : 1.6f * static_cast<float>(std::max(target.width, target.height));
        std::uniform_real_distribution<float> across(-0.3f * reach, 0.3f * reach + static_cast<float>(target.width));
        std::uniform_real_distribution<float> down(-0.3f * reach, 0.3f * reach + static_cast<float>(target.height));
        std::vector<PointF> outline(3 + shape % 8);
        for (PointF& p : outline) p = {across(random), down(random)};
        SCOPED_TRACE(testing::Message() << "shape " << shape << " in " << target.width << "x" << target.height);
        const std::vector<Edge> edges = raster_test::EdgesOf(outline);
        EXPECT_EQ(Masked(mask, target.width, target.height, edges, shape % 2 == 1),
                  Expected(target.width, target.height, edges));
    }
}

// The knob's pie: its chords lie beyond every pixel on each side, so that
// whole edges are held at the first or the last column; and shapes at the
// edges of what cells can name: a target wider than their columns, where
// everything right of the last one is held in it.
TEST(CoverageMask, HeldEdgesAndTheCellsLastColumn) {
    const struct {
        const char* name;
        long width, height;
        std::vector<PointF> outline;
    } cases[] = {
        {"pie round the middle", 60, 60, {{30, 30}, {35.2f, -20.4f}, {81.7f, 9.1f}, {88.3f, 61.3f}, {12.4f, 89.6f}}},
        {"an edge wholly left of the target", 20, 10, {{-9, -3}, {12, 2.5f}, {-4, 14}}},
        {"edges wholly right of the target", 20, 10, {{3, -3}, {31, 2.5f}, {21, 14}, {5, 9}}},
        {"edge on the last column's border", 20, 10, {{3, 1}, {20, 1.5f}, {20, 8.25f}, {3, 9}}},
        {"beyond the cells' last column", 5000, 20, {{4090.5f, 2}, {4100.2f, 6.3f}, {4093.1f, 17.7f}}},
        {"reaching past the cells' last column", 5000, 20, {{4000.5f, 2}, {4800.2f, 9.3f}, {3993.1f, 17.7f}}},
        {"edges wholly past the cells' last column", 5000, 20,
         {{4000.5f, 2}, {4200, 3.3f}, {4300.7f, 15.1f}, {3990.2f, 17.7f}}},
    };
    ExpectEachCoversWhatThePlainRulePaints(cases);
}

// Steep edges, whose rows mostly keep to one pixel and are added up a row
// at a time: rows crossing a column border, edges on a border, crossing
// the target's first column or reaching into the column beyond its last,
// starting and ending inside a row, each way down; rows split over several
// pixels, and rows leaving the target's columns part of the way. The
// slivers' two edges lie a fraction of a pixel apart, so that a pixel is
// covered or not by the difference of their weights alone.
TEST(CoverageMask, SteepEdgesRowByRow) {
    const struct {
        const char* name;
        long width, height;
        std::vector<PointF> outline;
    } cases[] = {
        {"across a column border", 20, 24, {{7.9f, 0}, {8.3f, 23.5f}, {2, 23.5f}, {2, 0}}},
        {"back across borders", 20, 24, {{12.2f, 0.5f}, {9.7f, 22.25f}, {16, 23}}},
        {"on a column border", 20, 12, {{8, 0}, {8, 12}, {4.5f, 12}, {4.5f, 0}}},
        {"sliver a pixel wide", 20, 16, {{10.5f, 0.3f}, {10.51f, 15.7f}, {10.5f, 15.7f}}},
        {"sliver across a border", 20, 16, {{9.995f, 0.3f}, {10.004f, 15.7f}, {10.002f, 15.7f}}},
        {"sliver upward", 20, 16, {{6.25f, 15.8f}, {6.28f, 0.1f}, {6.25f, 0.1f}}},
        {"across the first column", 20, 12, {{0.3f, 0.5f}, {-0.4f, 11.5f}, {3, 11.5f}, {3.1f, 0.5f}}},
        {"into the column beyond", 20, 12, {{19.98f, 0.5f}, {20.03f, 11.5f}, {15, 11.5f}, {15.2f, 0.5f}}},
        {"on the last border", 20, 12, {{20, 0}, {20, 12}, {17.5f, 12}, {17.5f, 0}}},
        {"inside rows", 20, 12, {{3.3f, 2.45f}, {3.6f, 5.8f}, {1.1f, 9.33f}}},
        {"one sub-scanline a row", 20, 12, {{5.1f, 3.05f}, {5.2f, 3.2f}, {2.3f, 3.3f}}},
        {"over several pixels a row", 20, 12, {{3.1f, 0.4f}, {9.8f, 5.6f}, {14.3f, 11.2f}, {2, 11.2f}}},
        {"out of the first column inside a row", 20, 12, {{1.7f, 0.5f}, {-2.6f, 4.4f}, {-1, 11}, {6, 11}}},
        {"into the column beyond inside a row", 20, 12, {{17.4f, 0.5f}, {23.1f, 5.3f}, {12, 11}}},
    };
    ExpectEachCoversWhatThePlainRulePaints(cases);
}

// Outlines just reaching into the first or the last sub-scanline of the
// target's rows cover pixels there; ending on the first one's top or
// starting on the end, they cross no sub-scanline and cover nothing.
TEST(CoverageMask, TipsAtTheEndsOfTheRows) {
    const struct {
        const char* name;
        std::vector<PointF> outline;
        bool covers;
    } cases[] = {
        {"into the first sub-scanline", {{2, -5}, {6, 0.13f}, {12, -4}}, true},
        {"on the first sub-scanline's top", {{2, -5}, {6, 0}, {12, -4}}, false},
        {"within the sub-scanline above", {{2, -5}, {6, -0.05f}, {12, -4}}, false},
        {"into the last sub-scanline", {{3, 15}, {5, 9.9f}, {9, 9.9f}, {11, 14}}, true},
        {"from the end", {{3, 15}, {5, 10}, {9, 10}, {11, 14}}, false},
    };
    GCoverageMask mask;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Edge> edges = raster_test::EdgesOf(c.outline);
        const Pixels expected = Expected(20, 10, edges);
        EXPECT_EQ(!expected.empty(), c.covers);
        EXPECT_EQ(Masked(mask, 20, 10, edges), expected);
    }
}

// What the rasteriser leaves out, the mask leaves out: edges with a
// non-finite end, of no length, or within one sub-scanline. A mask begun
// again before its sweep starts empty; targets of no pixels, or too large
// for sums of their own, are refused.
TEST(CoverageMask, LeftOutEdgesAndRefusedTargets) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Edge> edges = raster_test::EdgesOf({{2, 2}, {9.5f, 3}, {6, 8.7f}});
    const Pixels expected = Expected(12, 12, edges);
    edges.push_back({{1, 1}, {inf, 5}});
    edges.push_back({{nan, 1}, {4, 9}});
    edges.push_back({{3, 3}, {3, 3}});
    edges.push_back({{1, 4.01f}, {11, 4.1f}});
    GCoverageMask mask;
    EXPECT_EQ(Masked(mask, 12, 12, edges), expected);

    ASSERT_TRUE(mask.Begin(12, 12));
    mask.AddEdge({0, 0}, {0, 12});
    mask.AddEdge({11, 12}, {5, 0});
    EXPECT_EQ(Masked(mask, 12, 12, raster_test::EdgesOf({{2, 2}, {9.5f, 3}, {6, 8.7f}})), expected);

    EXPECT_FALSE(mask.Begin(0, 10));
    EXPECT_FALSE(mask.Begin(10, -1));
    EXPECT_FALSE(mask.Begin(4000, 4000));
    mask.AddEdge({1, 1}, {5, 9});
    std::vector<MaskRun> runs;
    mask.Sweep(Keep, &runs);
    EXPECT_TRUE(runs.empty());
}

}  // namespace
