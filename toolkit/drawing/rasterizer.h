#pragma once
// The anti-aliased polygon rasteriser behind paths and glyph outlines: 8
// sub-scanlines per pixel row and 1/256-pixel horizontal precision. Every
// edge becomes one cell per sub-scanline it crosses; the cells are added up
// per pixel (radix sorted first when the drawing's box is too large for
// that) and swept row by row under the non-zero winding rule, and each
// pixel's coverage (0..255) goes to a painter, neighbours of equal coverage
// as one run. The cells and the sums live in buffers the toolkit shares, so
// only one drawing can be in progress at a time (main thread only).

#include <algorithm>
#include <cstdint>
#include <span>

#include "toolkit/drawing/edge_sink.h"
#include "toolkit/drawing/geometry.h"

class GDrawable;
class GRasterizer;

// A cell: pixel row in bits 31-21, pixel column in bits 20-9, position
// inside the pixel (1/256) in bits 8-1, bit 0 set when the edge runs down.
// Ordering cells as numbers orders them by row, column and position.
namespace GRasterCell {
constexpr int kRowShift = 21;
constexpr int kColumnShift = 9;
constexpr uint32_t kMaxRow = 2047;
constexpr uint32_t kMaxColumn = 4095;
constexpr uint32_t kBufferBytes = 8000000;
constexpr uint32_t kMaxCells = 1000000;
inline uint32_t Row(uint32_t cell) { return cell >> kRowShift; }
inline uint32_t Column(uint32_t cell) { return (cell >> kColumnShift) & kMaxColumn; }
inline uint32_t Position(uint32_t cell) { return (cell >> 1) & 0xFF; }
inline bool Downward(uint32_t cell) { return (cell & 1) != 0; }
}  // namespace GRasterCell

// Rows and columns that the cells of a drawing fall within, both ends
// included.
struct GRasterBox {
    uint32_t firstRow = GRasterCell::kMaxRow, lastRow = 0;
    uint32_t firstColumn = GRasterCell::kMaxColumn, lastColumn = 0;

    bool IsEmpty() const { return firstRow > lastRow; }
    uint32_t Rows() const { return IsEmpty() ? 0 : lastRow - firstRow + 1; }
    uint32_t Columns() const { return IsEmpty() ? 0 : lastColumn - firstColumn + 1; }
};

// The shared cell buffer: allocated with at least 8,000,000 bytes by the
// first rasteriser or by the toolkit start, freed by the toolkit stop.
bool GAllocateRasterBuffer(uint32_t bytes);
void GFreeRasterBuffer();
bool GHaveRasterBuffer();

// Coverage for the glyphs of small text: nine steps, built with the buffer.
const uint8_t* GRasterGammaTable();

// The rightmost position a cell can name, in 1/256 pixel.
constexpr int64_t kRasterLargestFixedX = (int64_t{GRasterCell::kMaxColumn} << 8) | 0xFF;

// An edge's walk down the sub-scanlines it crosses, first up to end: x in
// 1/256 pixel, moved by whole each step and by step once more whenever error
// passes dy. The rasteriser's cells and a coverage mask both walk edges so,
// and therefore find the same pixels.
struct GRasterEdgeWalk {
    int64_t first = 0, end = 0;
    int64_t x = 0, lowerX = 0, whole = 0, step = 0, error = 0, rest = 0, dy = 0;
    bool downward = false;

    // Without a jump: whether the remainders pass dy follows no pattern.
    void Advance() {
        x += whole;
        error += rest;
        const bool carry = error > dy;
        x += carry ? step : 0;
        error -= carry ? dy : 0;
    }
};

// Starts the walk of the edge p1-p2 (finite ends) at the first sub-scanline
// it crosses from 0 on, ending before pixel row `rows`; false where it
// crosses none there.
bool GRasterStartEdgeWalk(const GGeoPoint<float>& p1, const GGeoPoint<float>& p2, uint32_t rows,
                          GRasterEdgeWalk& walk);

// Sorts count values ascending, stable, in four byte passes through scratch
// (which holds count values); the result ends in values.
void RadixSort(uint32_t* values, uint32_t* scratch, uint32_t count);

// Paints count pixels from column x in row y with one coverage (0..255).
using GCoveragePainter = void (*)(GRasterizer& rasterizer, void* user, long x, long y, long count, int coverage);

// What a sweep hands a painter once, kept to be painted again.
struct GCoverageRun {
    int32_t x, y, count, coverage;
};

class GRasterizer : public GEdgeSink {
public:
    GRasterizer();
    virtual ~GRasterizer() = default;
    GRasterizer(const GRasterizer&) = delete;
    GRasterizer& operator=(const GRasterizer&) = delete;

    // Sort and sweep into the drawable's current port with its fill (line)
    // colour or gradient.
    virtual void RenderFill(GDrawable* drawable);
    virtual void RenderLine(GDrawable* drawable);
    // Runs an earlier sweep handed out, painted in order as RenderFill
    // paints: with the painter it would choose for the drawable's port,
    // colour and text size now. Those painters are functions of the run and
    // of the drawable alone, so this paints exactly what sweeping the same
    // cells again would. A gradient's painter also reads the bounds of the
    // edges fed, which runs do not carry: a drawable with a fill gradient is
    // not painted.
    void PaintFillRuns(GDrawable* drawable, std::span<const GCoverageRun> runs);
    // Start a drawing: no cells, bounds reset. False without buffer or drawable.
    virtual bool Begin(GDrawable* drawable);
    virtual bool Reset();
    void AddEdge(const GGeoPoint<float>& p1, const GGeoPoint<float>& p2) override;
    // Edges added from now on store no cells in pixel rows from rows on,
    // for a target that has no such rows: the sweep starts each row afresh,
    // so the rows above come out as they would without the limit. Begin and
    // Reset lift it.
    void LimitRows(uint32_t rows) { rowLimit_ = std::min(rows, GRasterCell::kMaxRow + 1); }
    // Returns the number of cells swept.
    virtual uint32_t SortAndSweep(GCoveragePainter painter, void* user);

    uint32_t GetCellCount() const { return static_cast<uint32_t>(cursor_ - first_); }
    const uint32_t* GetCells() const { return first_; }
    // The top left of the first ends of the edges fed and the bottom right
    // of their second ends (for an outline, which visits each point as
    // both, the bounds of its points).
    float GetMinX() const { return least_[0]; }
    float GetMinY() const { return least_[1]; }
    float GetMaxX() const { return most_[2]; }
    float GetMaxY() const { return most_[3]; }
    GDrawable* GetDrawable() const { return drawable_; }

private:
    void Sweep(GCoveragePainter painter, void* user);
    // Rows and columns that hold every cell stored, from the ends of the
    // edges fed (those that stored none may widen it).
    GRasterBox CellBox() const;
    void ResetBounds();
    void Render(GDrawable* drawable, bool fill);

    uint32_t* cursor_ = nullptr;
    uint32_t* first_ = nullptr;
    uint32_t* limit_ = nullptr;
    // The least and the most x and y of the first ends and of the second
    // ends of the edges fed, in that order: four lanes of one vector
    // minimum and maximum an edge.
    float least_[4];
    float most_[4];
    uint32_t rowLimit_ = GRasterCell::kMaxRow + 1;
    GDrawable* drawable_ = nullptr;
};
