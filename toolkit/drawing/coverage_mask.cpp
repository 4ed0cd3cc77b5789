#include "toolkit/drawing/coverage_mask.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "toolkit/drawing/rasterizer.h"

namespace {

// As many sums as the rasteriser gives a drawing's box of its own.
constexpr long kMaxPixels = 1L << 18;

}  // namespace

bool GCoverageMask::Begin(long width, long height) {
    if (dirty_) Clear();
    rows_ = 0;
    if (width <= 0 || height <= 0) return false;
    // Cells name no row or column beyond the last; steps further right are
    // held in the last column, as the rasteriser holds them.
    const long rows = std::min<long>(height, GRasterCell::kMaxRow + 1);
    const int64_t xLimit =
        std::min<int64_t>(int64_t{std::min<long>(width, GRasterCell::kMaxColumn + 1)} << 8, kRasterLargestFixedX);
    const long stride = static_cast<long>(xLimit >> 8) + 1;
    if (stride > kMaxPixels / rows) return false;
    width_ = width;
    rows_ = rows;
    xLimit_ = xLimit;
    stride_ = stride;
    wordsPerRow_ = (stride + 63) / 64;
    // Everything outside a mask in progress is zero, so growing keeps that.
    const size_t pixels = static_cast<size_t>(stride) * static_cast<size_t>(rows);
    const size_t words = static_cast<size_t>(wordsPerRow_) * static_cast<size_t>(rows);
    if (sums_.size() < pixels) sums_.resize(pixels);
    if (marks_.size() < words) marks_.resize(words);
    if (rowsBeyond_.size() < static_cast<size_t>(rows)) rowsBeyond_.resize(static_cast<size_t>(rows));
    return true;
}

void GCoverageMask::AddEdge(const GGeoPoint<float>& p1, const GGeoPoint<float>& p2) {
    if (p1 == p2 || rows_ == 0) return;
    if (!std::isfinite(p1.x) || !std::isfinite(p1.y) || !std::isfinite(p2.x) || !std::isfinite(p2.y)) return;
    GRasterEdgeWalk walk;
    if (!GRasterStartEdgeWalk(p1, p2, static_cast<uint32_t>(rows_), walk)) return;
    dirty_ = true;
    // The walk never passes its lower end, so an edge wholly left of the
    // target, or wholly at or beyond its last column, steps at one held x:
    // only the number of steps in each row counts.
    // Held in the column beyond the target (one a knob's pie has on its
    // far side), an edge only marks the rows it steps through.
    if (std::min(walk.x, walk.lowerX) >= xLimit_ && (xLimit_ >> 8) >= width_) {
        for (int64_t r = walk.first; r < walk.end; r = (r | 7) + 1) rowsBeyond_[static_cast<size_t>(r >> 3)] = 1;
        return;
    }
    if (std::max(walk.x, walk.lowerX) <= 0 || std::min(walk.x, walk.lowerX) >= xLimit_) {
        const int64_t x = std::clamp<int64_t>(walk.x, 0, xLimit_);
        const int32_t weight = 255 - static_cast<int32_t>(x & 0xFF);
        for (int64_t r = walk.first; r < walk.end;) {
            const int64_t rowEnd = std::min(walk.end, (r | 7) + 1);
            const int32_t steps = static_cast<int32_t>(rowEnd - r);
            Add(static_cast<long>(r >> 3), static_cast<long>(x >> 8), steps, steps * weight, walk.downward);
            r = rowEnd;
        }
        return;
    }
    // A steep edge steps through one pixel several sub-scanlines in a row:
    // those steps are added up here and stored once.
    // A copy whose address no call takes, so that the walk stays in
    // registers.
    GRasterEdgeWalk steps = walk;
    const int64_t limit = xLimit_;
    for (int64_t r = walk.first; r < walk.end;) {
        const int64_t rowEnd = std::min(walk.end, (r | 7) + 1);
        const long row = static_cast<long>(r >> 3);
        // Most rows of a steep edge keep to one pixel: walked ahead with the
        // plain sum of x, the row needs no clamp and no column check on each
        // step. x only ever moves one way, so when the row's first and last
        // steps lie inside the held range, every step does, and in one pixel
        // the weights are those the step-by-step walk below adds up.
        {
            GRasterEdgeWalk ahead = steps;
            const int64_t firstX = ahead.x;
            int64_t lastX = firstX, sumX = 0;
            auto walkAhead = [&](int64_t count) {
                for (int64_t s = 0; s < count; ++s) {
                    lastX = ahead.x;
                    sumX += lastX;
                    ahead.Advance();
                }
            };
            // A whole row, as all but an edge's first and last are, in a
            // loop of a known count, which the compiler unrolls.
            if (rowEnd - r == 8) walkAhead(8);
            else walkAhead(rowEnd - r);
            if (std::min(firstX, lastX) >= 0 && std::max(firstX, lastX) <= limit) {
                const int64_t count = rowEnd - r;
                const long firstColumn = static_cast<long>(firstX >> 8), lastColumn = static_cast<long>(lastX >> 8);
                if (firstColumn == lastColumn) {
                    const int64_t pixelX = (firstX >> 8) << 8;
                    const int32_t weights = static_cast<int32_t>(count * (255 + pixelX) - sumX);
                    Add(row, firstColumn, static_cast<int32_t>(count), weights, walk.downward);
                    steps = ahead;
                    r = rowEnd;
                    continue;
                }
                // A row across one column border, as a steep edge's rows
                // that leave one pixel mostly are: the steps up to the border
                // are walked again, without a clamp, and the rest of the sum
                // is the other pixel's.
                if (lastColumn - firstColumn == 1 || firstColumn - lastColumn == 1) {
                    const int64_t border = int64_t{std::max(firstColumn, lastColumn)} << 8;
                    const bool rightward = lastColumn > firstColumn;
                    int64_t before = 0, sumBefore = 0;
                    for (GRasterEdgeWalk again = steps; (again.x < border) == rightward; again.Advance()) {
                        ++before;
                        sumBefore += again.x;
                    }
                    const int64_t after = count - before;
                    const int64_t firstPixelX = int64_t{firstColumn} << 8, lastPixelX = int64_t{lastColumn} << 8;
                    Add(row, firstColumn, static_cast<int32_t>(before),
                        static_cast<int32_t>(before * (255 + firstPixelX) - sumBefore), walk.downward);
                    Add(row, lastColumn, static_cast<int32_t>(after),
                        static_cast<int32_t>(after * (255 + lastPixelX) - (sumX - sumBefore)), walk.downward);
                    steps = ahead;
                    r = rowEnd;
                    continue;
                }
            }
        }
        long column = -1;
        int32_t inPixel = 0, weights = 0;
        for (; r < rowEnd; ++r) {
            const int64_t held = std::clamp<int64_t>(steps.x, 0, limit);
            const long here = static_cast<long>(held >> 8);
            if (here != column) {
                if (inPixel != 0) Add(row, column, inPixel, weights, walk.downward);
                column = here;
                inPixel = 0;
                weights = 0;
            }
            ++inPixel;
            weights += 255 - static_cast<int32_t>(held & 0xFF);
            steps.Advance();
        }
        Add(row, column, inPixel, weights, walk.downward);
    }
}

// As the rasteriser's sweep: each pixel with steps is covered by the winding
// left of it and its own steps; the pixels between two such by the winding
// after the first; none before the first or after the last. What lies
// beyond the target is cut off.
void GCoverageMask::Sweep(RunVisitor visit, void* user) {
    SweepRows([visit, user](long y, long x, long end) { visit(user, y, x, end); });
}

void GCoverageMask::Sweep(std::vector<GMaskRun>& runs) {
    SweepRows([&runs](long y, long x, long end) { runs.push_back({y, x, end}); });
}

template <typename Visit>
void GCoverageMask::SweepRows(Visit visit) {
    // Held apart from the members: a run stored could be one of them as far
    // as the compiler knows, which it would read again after each.
    const long rows = rows_, width = width_, words = wordsPerRow_, beyondEnd = stride_ - 1;
    const size_t stride = static_cast<size_t>(stride_);
    GRasterPixelSums* sums = sums_.data();
    uint64_t* marks = marks_.data();
    uint8_t* const beyond = rowsBeyond_.data();
    for (long row = 0; row < rows; ++row, sums += stride, marks += words) {
        long winding = 0, previous = -1, runFrom = 0, runEnd = -1;
        auto cover = [&](long from, long end) {
            end = std::min(end, width);
            if (from >= end) return;
            if (from == runEnd) {
                runEnd = end;
                return;
            }
            if (runEnd >= 0) visit(row, runFrom, runEnd);
            runFrom = from;
            runEnd = end;
        };
        for (long w = 0; w < words; ++w) {
            for (uint64_t word = std::exchange(marks[w], 0); word != 0; word &= word - 1) {
                const long column = w * 64 + std::countr_zero(word);
                if (winding != 0 && previous >= 0 && column > previous + 1) cover(previous + 1, column);
                GRasterPixelSums& pixel = sums[column];
                if (GRasterPixelCoverage(winding, pixel) != 0) cover(column, column + 1);
                winding += pixel.winding;
                pixel = GRasterPixelSums{};
                previous = column;
            }
        }
        // The mark a held edge would have left beyond the target: as any
        // mark there, it covers the pixels after the last one with sums
        // by the winding left of it.
        if (std::exchange(beyond[row], 0) != 0 && winding != 0 && previous >= 0) cover(previous + 1, beyondEnd);
        if (runEnd >= 0) visit(row, runFrom, runEnd);
    }
    dirty_ = false;
}

void GCoverageMask::Clear() {
    std::fill(sums_.begin(), sums_.end(), GRasterPixelSums{});
    std::fill(marks_.begin(), marks_.end(), 0);
    std::fill(rowsBeyond_.begin(), rowsBeyond_.end(), 0);
    dirty_ = false;
}
