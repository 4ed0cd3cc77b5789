#include "toolkit/drawing/rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

#include "toolkit/drawing/raster_pixel_sums.h"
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

// Rounded down. Truncation corrected by one below zero gives std::floor's
// result exactly and costs far less per edge: a clamped, scaled value lies
// within 2^28, so the integer holds it and converts back without loss (a
// value of 2^23 or more has no fraction left to drop).
int64_t Fixed(float v, float scale) {
    const float scaled = std::clamp(v, -kFarthest, kFarthest) * scale;
    const int64_t truncated = static_cast<int64_t>(scaled);
    return static_cast<float>(truncated) > scaled ? truncated - 1 : truncated;
}

uint32_t MakeCell(int64_t row, int64_t x, bool downward) {
    const int64_t clamped = std::min<int64_t>(std::max<int64_t>(x, 0), kRasterLargestFixedX);
    return (static_cast<uint32_t>(row) << GRasterCell::kRowShift) |
           (static_cast<uint32_t>(clamped >> 8) << GRasterCell::kColumnShift) |
           (static_cast<uint32_t>(clamped & 0xFF) << 1) | (downward ? 1u : 0u);
}

// The cells of sub-scanlines first..last-1 of an edge that stays inside the
// columns the cells can name, so no cell needs clamping. Within the cells'
// range every quantity fits 32 bits (x below 2^20, dy below 2^24, error
// below 2 dy), and a cell's column and position are x itself shifted: the
// walk moves that shifted x, direction bit included, by even steps.
uint32_t* EmitCellsInRange(const GRasterEdgeWalk& walk, int64_t first, int64_t last, uint32_t* out) {
    uint32_t low = (static_cast<uint32_t>(walk.x) << 1) | (walk.downward ? 1u : 0u);
    int32_t error = static_cast<int32_t>(walk.error);
    const uint32_t whole = static_cast<uint32_t>(walk.whole) << 1, step = static_cast<uint32_t>(walk.step) << 1;
    const int32_t rest = static_cast<int32_t>(walk.rest), dy = static_cast<int32_t>(walk.dy);
    for (uint32_t r = static_cast<uint32_t>(first), end = static_cast<uint32_t>(last); r < end; ++r) {
        *out++ = ((r & ~7u) << (GRasterCell::kRowShift - 3)) | low;
        low += whole;
        error += rest;
        const bool carry = error > dy;
        low += carry ? step : 0;
        error -= carry ? dy : 0;
    }
    return out;
}

// The most pixels of a drawing's box that get sums of their own; a larger
// box is sorted by the byte radix sort and swept cell by cell. Adding up in
// place beats sorting even for a box as large as a wide editor's graph
// (600 x 300), so the limit covers that: the sums then hold 3 MB at most.
constexpr uint32_t kMaxPixelSums = 1u << 18;

// Pixels of equal coverage side by side in a row go to the painter as one
// run; the painter paints each pixel of a run alike, so this changes no
// pixel, only the number of calls.
class CoverageRuns {
public:
    CoverageRuns(GRasterizer& rasterizer, GCoveragePainter painter, void* user)
        : rasterizer_(rasterizer), painter_(painter), user_(user) {}

    void Add(long x, long y, long count, int coverage) {
        if (coverage == 0) return;
        if (count_ > 0 && y == y_ && x == x_ + count_ && coverage == coverage_) {
            count_ += count;
            return;
        }
        Flush();
        x_ = x;
        y_ = y;
        count_ = count;
        coverage_ = coverage;
    }
    void Flush() {
        if (count_ > 0) painter_(rasterizer_, user_, x_, y_, count_, coverage_);
        count_ = 0;
    }

private:
    GRasterizer& rasterizer_;
    GCoveragePainter painter_;
    void* user_;
    long x_ = 0, y_ = 0, count_ = 0;
    int coverage_ = 0;
};

// The sums of every pixel of a small box and, one bit a pixel, which pixels
// hold cells at all. The sums add up the cells of a pixel in any order, so
// no sort is needed; the sweep reads the marked pixels of each row left to
// right and clears what it reads, so both stay zero between drawings, all
// of which happen on the main thread.
class PixelSweep {
public:
    // Only the marked pixels' sums are touched, so a box of few cells costs
    // no more than its bits, a 64th of a word a pixel.
    bool Fits(const GRasterBox& box) const { return uint64_t{box.Rows()} * box.Columns() <= kMaxPixelSums; }

    void Run(const GRasterBox& box, const uint32_t* cells, uint32_t count, CoverageRuns& runs) {
        Prepare(box);
        Accumulate(box, cells, count);
        for (uint32_t row = 0; row < box.Rows(); ++row) SweepRow(box, row, runs);
        runs.Flush();
        dirty_ = false;
    }

private:
    void Prepare(const GRasterBox& box) {
        wordsPerRow_ = (box.Columns() + 63) / 64;
        const size_t pixels = size_t{box.Rows()} * box.Columns(), words = size_t{box.Rows()} * wordsPerRow_;
        if (sums_.size() < pixels) sums_.resize(pixels);
        if (marks_.size() < words) marks_.resize(words);
        // A sweep cut short (a painter that threw) leaves sums behind.
        if (dirty_) {
            std::fill(sums_.begin(), sums_.end(), GRasterPixelSums{});
            std::fill(marks_.begin(), marks_.end(), 0);
        }
        dirty_ = true;
    }

    // A steep edge puts its cells into one pixel several sub-scanlines in a
    // row; such runs are added up before they are stored.
    void Accumulate(const GRasterBox& box, const uint32_t* cells, uint32_t count) {
        const uint32_t columns = box.Columns(), wordsPerRow = wordsPerRow_;
        GRasterPixelSums* const sums = sums_.data();
        uint64_t* const marks = marks_.data();
        const uint32_t* const end = cells + count;
        for (const uint32_t* cell = cells; cell != end;) {
            const uint32_t pixel = *cell >> GRasterCell::kColumnShift;
            // A mask instead of a branch on the direction: where the edges
            // of a stroke turn, the direction changes from cell to cell.
            // The upward cells' part is what the downward cells leave of
            // the whole, and the winding the downward cells less the
            // upward ones.
            int32_t inPixel = 0, downward = 0, down = 0, all = 0;
            do {
                const int32_t rest = static_cast<int32_t>(GRasterCell::Position(*cell) ^ 0xFFu);
                const int32_t isDown = static_cast<int32_t>(*cell & 1u);
                ++inPixel;
                downward += isDown;
                all += rest;
                down += rest & -isDown;
            } while (++cell != end && (*cell >> GRasterCell::kColumnShift) == pixel);
            const int32_t winding = 2 * downward - inPixel, up = down - all;
            const uint32_t row = (pixel >> (GRasterCell::kRowShift - GRasterCell::kColumnShift)) - box.firstRow;
            const uint32_t column = (pixel & GRasterCell::kMaxColumn) - box.firstColumn;
            GRasterPixelSums& pixelSums = sums[size_t{row} * columns + column];
            pixelSums.winding += winding;
            pixelSums.down += down;
            pixelSums.up += up;
            marks[size_t{row} * wordsPerRow + column / 64] |= uint64_t{1} << (column % 64);
        }
    }

    // As the cell sweep: each marked pixel is painted with the winding left
    // of it and its own cells; the pixels between two marked ones with the
    // winding after the first; nothing before the first or after the last.
    void SweepRow(const GRasterBox& box, uint32_t row, CoverageRuns& runs) {
        const long y = box.firstRow + row;
        GRasterPixelSums* sums = sums_.data() + size_t{row} * box.Columns();
        uint64_t* marks = marks_.data() + size_t{row} * wordsPerRow_;
        long winding = 0;
        long previous = -1;
        for (uint32_t w = 0; w < wordsPerRow_; ++w) {
            for (uint64_t word = std::exchange(marks[w], 0); word != 0; word &= word - 1) {
                const long column = long{w} * 64 + std::countr_zero(word);
                const long x = box.firstColumn + column;
                if (winding != 0 && previous >= 0 && column > previous + 1)
                    runs.Add(box.firstColumn + previous + 1, y, column - previous - 1,
                             GRasterClampCoverage(32 * winding));
                GRasterPixelSums& pixel = sums[column];
                runs.Add(x, y, 1, GRasterPixelCoverage(winding, pixel));
                winding += pixel.winding;
                pixel = GRasterPixelSums{};
                previous = column;
            }
        }
    }

    std::vector<GRasterPixelSums> sums_;
    std::vector<uint64_t> marks_;
    uint32_t wordsPerRow_ = 0;
    bool dirty_ = false;
};

PixelSweep& SmallBoxSweep() {
    static PixelSweep sweep;
    return sweep;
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

bool GRasterStartEdgeWalk(const GGeoPoint<float>& p1, const GGeoPoint<float>& p2, uint32_t rows,
                          GRasterEdgeWalk& walk) {
    const bool downward = p2.y > p1.y;
    const GGeoPoint<float>& upper = downward ? p1 : p2;
    const GGeoPoint<float>& lower = downward ? p2 : p1;
    int64_t s = Fixed(upper.y, 8);
    const int64_t e = Fixed(lower.y, 8);
    // An edge within one sub-scanline crosses none: a stroke's joins and
    // flat stretches give many such, not worth their x.
    if (s == e) return false;
    // Rows below the last one the cells can name, or the target holds,
    // hold nothing.
    const int64_t rowEnd = int64_t{std::min(rows, GRasterCell::kMaxRow + 1)} * 8;
    // An edge wholly above the first sub-scanline or at and below the end
    // crosses none, as the clipped walk below would find: a pie's chords
    // far beyond a small target are such, and the divisions cost more.
    if (e <= 0 || s >= rowEnd) return false;
    const int64_t x1 = Fixed(p1.x, 256), x2 = Fixed(p2.x, 256);
    int64_t x = downward ? x1 : x2;
    const int64_t lowerX = downward ? x2 : x1;
    const int64_t step = lowerX > x ? 1 : -1;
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
    // dx and dy are held far below 2^31 by the clamp, and a 32-bit division
    // is the cheaper one.
    const int64_t whole = static_cast<uint32_t>(dx) / static_cast<uint32_t>(dy);
    const int64_t rest = static_cast<uint32_t>(dx) % static_cast<uint32_t>(dy);
    const int64_t end = std::min(e, rowEnd);
    if (end <= s) return false;
    walk = {s, end, x, lowerX, step * whole, step, error, rest, dy, downward};
    return true;
}

GRasterizer::GRasterizer() {
    ResetBounds();
    if (GAllocateRasterBuffer(GRasterCell::kBufferBytes)) {
        first_ = cursor_ = BufferCells();
        limit_ = first_ + GRasterCell::kMaxCells;
    }
}

void GRasterizer::ResetBounds() {
    std::fill(std::begin(least_), std::end(least_), kLargestFloat);
    std::fill(std::begin(most_), std::end(most_), -kLargestFloat);
}

bool GRasterizer::Reset() {
    if (!GHaveRasterBuffer()) return false;
    first_ = cursor_ = BufferCells();
    limit_ = first_ + GRasterCell::kMaxCells;
    ResetBounds();
    rowLimit_ = GRasterCell::kMaxRow + 1;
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
    const float ends[4] = {p1.x, p1.y, p2.x, p2.y};
    for (int i = 0; i < 4; ++i) {
        least_[i] = std::min(least_[i], ends[i]);
        most_[i] = std::max(most_[i], ends[i]);
    }

    GRasterEdgeWalk walk;
    if (!GRasterStartEdgeWalk(p1, p2, rowLimit_, walk)) return;
    const int64_t room = limit_ - cursor_;
    const int64_t last = std::min(walk.end, walk.first + room);
    if (last <= walk.first) return;
    if (std::min(walk.x, walk.lowerX) >= 0 && std::max(walk.x, walk.lowerX) <= kRasterLargestFixedX) {
        cursor_ = EmitCellsInRange(walk, walk.first, last, cursor_);
    } else {
        for (int64_t r = walk.first; r < last; ++r) {
            *cursor_++ = MakeCell(r / 8, walk.x, walk.downward);
            walk.Advance();
        }
    }
}

// Rounding down and the clamps that make cells keep the order of values,
// and every cell of an edge lies between the rows and columns of its ends.
GRasterBox GRasterizer::CellBox() const {
    GRasterBox box;
    if (cursor_ == first_) return box;
    auto row = [](float y) {
        return static_cast<uint32_t>(std::clamp<int64_t>(Fixed(y, 8) >> 3, 0, GRasterCell::kMaxRow));
    };
    auto column = [](float x) {
        return static_cast<uint32_t>(std::clamp<int64_t>(Fixed(x, 256), 0, kRasterLargestFixedX) >> 8);
    };
    box.firstRow = row(std::min(least_[1], least_[3]));
    box.lastRow = row(std::max(most_[1], most_[3]));
    box.firstColumn = column(std::min(least_[0], least_[2]));
    box.lastColumn = column(std::max(most_[0], most_[2]));
    return box;
}

uint32_t GRasterizer::SortAndSweep(GCoveragePainter painter, void* user) {
    if (!first_ || !GHaveRasterBuffer()) return 0;
    const uint32_t count = GetCellCount();
    PixelSweep& small = SmallBoxSweep();
    const GRasterBox box = CellBox();
    if (small.Fits(box)) {
        CoverageRuns runs(*this, painter, user);
        small.Run(box, first_, count, runs);
        return count;
    }
    RadixSort(first_, limit_, count);
    Sweep(painter, user);
    return count;
}

void GRasterizer::Sweep(GCoveragePainter painter, void* user) {
    long winding = 0, startWinding = 0, down = 0, up = 0;
    uint32_t column = 0, row = 0;
    const uint32_t count = GetCellCount();
    // One pass more than there are cells: the last one flushes the final
    // cell whatever pixel it lies in.
    for (uint32_t i = 0; i <= count; ++i) {
        const bool last = i == count;
        const uint32_t cell = last ? 0 : first_[i];
        const uint32_t cellColumn = GRasterCell::Column(cell), cellRow = GRasterCell::Row(cell);
        if (last || cellColumn != column || cellRow != row) {
            const int coverage = GRasterClampCoverage(32 * startWinding + 32 * down / 255 + 32 * up / 255);
            if (coverage != 0) painter(*this, user, column, row, 1, coverage);
            if (cellRow != row) {
                winding = 0;
                startWinding = 0;
            } else {
                const long between = static_cast<long>(cellColumn) - static_cast<long>(column) - 1;
                if (winding != 0 && between > 0)
                    painter(*this, user, column + 1, row, between, GRasterClampCoverage(32 * winding));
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
