#pragma once
// The pixels of a small target that a closed outline covers at all: every
// pixel that the rasteriser's sweep of the same edges, its rows limited to
// the target's, paints with a coverage above 0 (so long as the rasteriser's
// cell buffer holds them). Each edge's sub-scanline steps go straight into
// per-pixel sums instead of cells that are stored, then added up: a mask
// cut again at every drag step (a knob's lit arc) costs a fraction of a
// drawing. Main thread only, like the rasteriser.

#include <cstdint>
#include <vector>

#include "toolkit/drawing/geometry.h"
#include "toolkit/drawing/raster_pixel_sums.h"

// Pixels from x up to end in row y.
struct GMaskRun {
    long y = 0, x = 0, end = 0;
};

class GCoverageMask {
public:
    // Starts a mask of a width x height target. False, with nothing to add
    // to, for a target of no pixels or too large for sums of its own.
    bool Begin(long width, long height);
    // As GRasterizer::AddEdge.
    void AddEdge(const GGeoPoint<float>& p1, const GGeoPoint<float>& p2);
    // The covered pixels of the target as runs from x up to end in row y,
    // row by row and left to right, neighbours joined into one run. Leaves
    // the mask empty for the next Begin.
    using RunVisitor = void (*)(void* user, long y, long x, long end);
    void Sweep(RunVisitor visit, void* user);
    // The same runs added to the end of `runs`, with no call for each.
    void Sweep(std::vector<GMaskRun>& runs);

private:
    template <typename Visit>
    void SweepRows(Visit visit);
    void Clear();
    // Steps of one edge in one pixel, with their parts of the pixel right of
    // them added up.
    void Add(long row, long column, int32_t steps, int32_t weights, bool downward) {
        const size_t pixel = static_cast<size_t>(row) * static_cast<size_t>(stride_) + static_cast<size_t>(column);
        GRasterPixelSums& sums = sums_[pixel];
        sums.winding += downward ? steps : -steps;
        (downward ? sums.down : sums.up) += downward ? weights : -weights;
        marks_[static_cast<size_t>(row) * static_cast<size_t>(wordsPerRow_) + static_cast<size_t>(column / 64)] |=
            uint64_t{1} << (column % 64);
    }

    long width_ = 0, rows_ = 0;
    // Columns with sums: those of the target and one beyond, which takes
    // every step right of it (what lies there changes no pixel left of it).
    long stride_ = 0, wordsPerRow_ = 0;
    int64_t xLimit_ = 0;
    std::vector<GRasterPixelSums> sums_;
    std::vector<uint64_t> marks_;
    // Rows that an edge held wholly in the column beyond the target steps
    // through: such an edge changes no sum a pixel of the target reads, so
    // only the mark it would leave there is kept (see Sweep).
    std::vector<uint8_t> rowsBeyond_;
    bool dirty_ = false;
};
