#include "toolkit/drawing/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "toolkit/foundation/memory.h"

namespace {

constexpr float kLargestFloat = 3.4028235e38f;
// Coordinates are clamped to this many pixels either side of the origin
// before they become fixed point, far outside anything the cells can hold.
constexpr float kFarthest = 1 << 20;

GMemBlock& CellBuffer() {
    static GMemBlock buffer;
    return buffer;
}

uint8_t gGamma[256];

void BuildGammaTable() {
    for (int i = 0; i < 256; ++i) {
        const double a = 31.0 * (i / 31);
        gGamma[i] = static_cast<uint8_t>(std::floor(255.0 * std::pow(a / 255.0, 0.45454544) + 0.5));
    }
}

uint32_t* BufferCells() { return reinterpret_cast<uint32_t*>(CellBuffer().Data()); }

int64_t Fixed(float v, float scale) {
    return static_cast<int64_t>(std::floor(std::clamp(v, -kFarthest, kFarthest) * scale));
}

uint32_t MakeCell(int64_t row, int64_t x, bool downward) {
    const int64_t clamped = std::min<int64_t>(std::max<int64_t>(x, 0), (GRasterCell::kMaxColumn << 8) | 0xFF);
    return (static_cast<uint32_t>(row) << GRasterCell::kRowShift) |
           (static_cast<uint32_t>(clamped >> 8) << GRasterCell::kColumnShift) |
           (static_cast<uint32_t>(clamped & 0xFF) << 1) | (downward ? 1u : 0u);
}

// The most pixels of a drawing's box that are counted one bucket each; a
// larger box is sorted by the byte radix sort.
constexpr uint32_t kMaxPixelBuckets = 1u << 16;

// Orders the cells by row and column only, one bucket per pixel of the box
// they fall in: a single counting pass where the byte radix sort takes four.
// The sweep adds up the cells of a pixel in any order, so the order inside
// a pixel does not matter. False, and nothing moved, when the box has more
// pixels than buckets can be afforded for the count of cells.
bool SortCellsByPixel(uint32_t* cells, uint32_t* scratch, uint32_t count) {
    if (count == 0) return true;
    uint32_t firstRow = GRasterCell::kMaxRow, lastRow = 0, firstColumn = GRasterCell::kMaxColumn, lastColumn = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t row = GRasterCell::Row(cells[i]), column = GRasterCell::Column(cells[i]);
        firstRow = std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
        firstColumn = std::min(firstColumn, column);
        lastColumn = std::max(lastColumn, column);
    }
    const uint32_t columns = lastColumn - firstColumn + 1;
    const uint64_t pixels = uint64_t{lastRow - firstRow + 1} * columns;
    if (pixels > kMaxPixelBuckets || pixels > 4 * uint64_t{count} + 1024) return false;
    // Kept between drawings, which all happen on the main thread.
    static std::vector<uint32_t> buckets;
    buckets.assign(static_cast<size_t>(pixels) + 1, 0);
    auto bucketOf = [&](uint32_t cell) {
        return (GRasterCell::Row(cell) - firstRow) * columns + (GRasterCell::Column(cell) - firstColumn);
    };
    // A steep edge puts its cells into one pixel several sub-scanlines in a
    // row; such runs are counted and moved together rather than one cell at
    // a time through the same bucket.
    for (uint32_t i = 0; i < count;) {
        const uint32_t bucket = bucketOf(cells[i]);
        uint32_t end = i + 1;
        while (end < count && bucketOf(cells[end]) == bucket) ++end;
        buckets[bucket + 1] += end - i;
        i = end;
    }
    for (size_t b = 1; b < buckets.size(); ++b) buckets[b] += buckets[b - 1];
    for (uint32_t i = 0; i < count;) {
        const uint32_t bucket = bucketOf(cells[i]);
        uint32_t at = buckets[bucket];
        uint32_t end = i;
        do scratch[at++] = cells[end++];
        while (end < count && bucketOf(cells[end]) == bucket);
        buckets[bucket] = at;
        i = end;
    }
    std::copy(scratch, scratch + count, cells);
    return true;
}

}  // namespace

bool GAllocateRasterBuffer(uint32_t bytes) {
    bytes = std::max(bytes, GRasterCell::kBufferBytes);
    if (CellBuffer().Data() && CellBuffer().Size() >= bytes) return true;
    if (!CellBuffer().Allocate(bytes)) return false;
    BuildGammaTable();
    return true;
}

void GFreeRasterBuffer() { CellBuffer().Allocate(0); }

bool GHaveRasterBuffer() { return CellBuffer().Data() != nullptr; }

const uint8_t* GRasterGammaTable() {
    if (!GHaveRasterBuffer()) BuildGammaTable();
    return gGamma;
}

// The four byte histograms are taken in one read of the values; a pass whose
// byte is the same in every value would leave the order as it is and is
// skipped, so the values are copied back at the end when an odd number of
// passes ran.
void RadixSort(uint32_t* values, uint32_t* scratch, uint32_t count) {
    static uint32_t counts[4][256];
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t v = values[i];
        ++counts[0][v & 0xFF];
        ++counts[1][(v >> 8) & 0xFF];
        ++counts[2][(v >> 16) & 0xFF];
        ++counts[3][v >> 24];
    }
    uint32_t* from = values;
    uint32_t* to = scratch;
    for (int pass = 0; pass < 4; ++pass) {
        const int shift = 8 * pass;
        uint32_t* histogram = counts[pass];
        bool sorted = count == 0;
        uint32_t sum = 0;
        for (int b = 0; b < 256; ++b) {
            const uint32_t n = histogram[b];
            if (n == count) sorted = true;
            histogram[b] = sum;
            sum += n;
        }
        if (!sorted) {
            for (uint32_t i = 0; i < count; ++i) to[histogram[(from[i] >> shift) & 0xFF]++] = from[i];
            std::swap(from, to);
        }
        std::fill(std::begin(counts[pass]), std::end(counts[pass]), 0u);
    }
    if (from != values) std::copy(from, from + count, values);
}

GRasterizer::GRasterizer() : minX_(kLargestFloat), minY_(kLargestFloat), maxX_(-kLargestFloat), maxY_(-kLargestFloat) {
    if (GAllocateRasterBuffer(GRasterCell::kBufferBytes)) {
        first_ = cursor_ = BufferCells();
        limit_ = first_ + GRasterCell::kMaxCells;
    }
}

bool GRasterizer::Reset() {
    if (!GHaveRasterBuffer()) return false;
    first_ = cursor_ = BufferCells();
    limit_ = first_ + GRasterCell::kMaxCells;
    minX_ = minY_ = kLargestFloat;
    maxX_ = maxY_ = -kLargestFloat;
    return true;
}

bool GRasterizer::Begin(GDrawable* drawable) {
    if (!drawable || !Reset()) return false;
    drawable_ = drawable;
    return true;
}

void GRasterizer::AddEdge(const GGeoPoint<float>& p1, const GGeoPoint<float>& p2) {
    if (p1 == p2 || !cursor_) return;
    if (!std::isfinite(p1.x) || !std::isfinite(p1.y) || !std::isfinite(p2.x) || !std::isfinite(p2.y)) return;
    minY_ = std::min(minY_, p1.y);
    maxY_ = std::max(maxY_, p2.y);
    minX_ = std::min(minX_, p1.x);
    maxX_ = std::max(maxX_, p2.x);

    const int64_t x1 = Fixed(p1.x, 256), x2 = Fixed(p2.x, 256);
    const bool downward = p2.y > p1.y;
    const GGeoPoint<float>& upper = downward ? p1 : p2;
    const GGeoPoint<float>& lower = downward ? p2 : p1;
    int64_t s = Fixed(upper.y, 8);
    const int64_t e = Fixed(lower.y, 8);
    int64_t x = downward ? x1 : x2;
    const int64_t lowerX = downward ? x2 : x1;
    const int64_t step = lowerX > x ? 1 : -1;
    if (s == e) return;
    const int64_t dx = std::llabs(x2 - x1), dy = e - s;
    int64_t error = dy;
    if (s < 0) {
        error = dy - s * dx;
        if (error > dy) {
            const int64_t q = (error - 1) / dy;
            x += step * q;
            error -= q * dy;
        }
        s = 0;
    }
    // Each sub-scanline moves x by dx / dy whole steps and one more when the
    // remainders add up past dy; error stays within 1..dy.
    const int64_t whole = dx / dy, rest = dx % dy;
    // Rows below the last one the cells can name hold nothing.
    const int64_t end = std::min<int64_t>(e, (int64_t{GRasterCell::kMaxRow} + 1) * 8);
    const int64_t room = limit_ - cursor_;
    const int64_t last = std::min(end, s + room);
    for (int64_t r = s; r < last; ++r) {
        *cursor_++ = MakeCell(r / 8, x, downward);
        x += step * whole;
        error += rest;
        if (error > dy) {
            x += step;
            error -= dy;
        }
    }
}

uint32_t GRasterizer::SortAndSweep(GCoveragePainter painter, void* user) {
    if (!first_ || !GHaveRasterBuffer()) return 0;
    const uint32_t count = GetCellCount();
    if (!SortCellsByPixel(first_, limit_, count)) RadixSort(first_, limit_, count);
    Sweep(painter, user);
    return count;
}

void GRasterizer::Sweep(GCoveragePainter painter, void* user) {
    long winding = 0, startWinding = 0, down = 0, up = 0;
    uint32_t column = 0, row = 0;
    auto clampCoverage = [](long c) { return static_cast<int>(std::min(std::labs(c), 255L)); };
    const uint32_t count = GetCellCount();
    // One pass more than there are cells: the last one flushes the final
    // cell whatever pixel it lies in.
    for (uint32_t i = 0; i <= count; ++i) {
        const bool last = i == count;
        const uint32_t cell = last ? 0 : first_[i];
        const uint32_t cellColumn = GRasterCell::Column(cell), cellRow = GRasterCell::Row(cell);
        if (last || cellColumn != column || cellRow != row) {
            const int coverage = clampCoverage(32 * startWinding + 32 * down / 255 + 32 * up / 255);
            if (coverage != 0) painter(*this, user, column, row, 1, coverage);
            if (cellRow != row) {
                winding = 0;
                startWinding = 0;
            } else {
                const long between = static_cast<long>(cellColumn) - static_cast<long>(column) - 1;
                if (winding != 0 && between > 0) painter(*this, user, column + 1, row, between, clampCoverage(32 * winding));
                startWinding = winding;
            }
            column = cellColumn;
            row = cellRow;
            down = 0;
            up = 0;
        }
        if (last) break;
        const long rest = 255 - static_cast<long>(GRasterCell::Position(cell));
        if (GRasterCell::Downward(cell)) {
            ++winding;
            down += rest;
        } else {
            --winding;
            up -= rest;
        }
    }
}
