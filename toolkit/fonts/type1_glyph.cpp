// Type 1 glyph paths: built from the charstring interpreter's moves, lines
// and curves, measured, and filled through the rasteriser.

#include "toolkit/fonts/type1_glyph.h"

#include <algorithm>
#include <span>

#include "toolkit/drawing/rasterizer.h"
#include "toolkit/fonts/glyph_run_cache.h"

namespace {

// Enough segments that a curve of a 1000-unit design deviates by well under
// a unit; at text sizes that is far below a pixel.
constexpr int kCurveSteps = 16;

// Taken only as a glyph is drawn, on the main thread as all drawing.
uint64_t NextOutlineId() {
    static uint64_t last = 0;
    return ++last;
}

}  // namespace

// The identity is taken at the next draw: a glyph is built a segment at a
// time, and most are never drawn.
void GType1Glyph::OutlineChanged() {
    outlineId_ = 0;
    pointBoxStale_ = true;
    MarkBoundsDirty();
}

void GType1Glyph::AddMoveTo(const Point& p) {
    contours_.push_back({p});
    open_ = true;
    OutlineChanged();
}

void GType1Glyph::AddLineTo(const Point& p) {
    if (!open_) AddMoveTo(contours_.empty() || contours_.back().empty() ? p : contours_.back().back());
    contours_.back().push_back(p);
    OutlineChanged();
}

void GType1Glyph::AddCurveTo(const Point& c1, const Point& c2, const Point& end) {
    if (!open_) AddMoveTo(contours_.empty() || contours_.back().empty() ? c1 : contours_.back().back());
    const Point start = contours_.back().back();
    for (int i = 1; i <= kCurveSteps; ++i) {
        const float t = static_cast<float>(i) / kCurveSteps, u = 1 - t;
        const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        contours_.back().push_back({a * start.x + b * c1.x + c * c2.x + d * end.x,
                                    a * start.y + b * c1.y + c * c2.y + d * end.y});
    }
    OutlineChanged();
}

void GType1Glyph::ClosePath() { open_ = false; }

void GType1Glyph::Clear() {
    contours_.clear();
    open_ = false;
    leftEdge = advanceEnd = 0;
    OutlineChanged();
}

void GType1Glyph::ComputeBounds() {
    if (!pointBoxStale_) {
        SetLocalBounds(pointBox_);
        return;
    }
    GGeoRect<float> box(0, 0, 0, 0);
    bool first = true;
    for (const auto& contour : contours_)
        for (const Point& p : contour) {
            if (first) {
                box = {p.x, p.y, p.x, p.y};
                first = false;
                continue;
            }
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
    pointBox_ = box;
    pointBoxStale_ = false;
    SetLocalBounds(box);
}

bool GType1Glyph::DrawContents(GDrawablePort*) {
    if (contours_.empty()) return true;
    // A gradient's painter reads the bounds of the edges fed, which kept
    // runs do not carry.
    if (reuseCoverage && IsFillOn() && !GetFillGradient()) DrawKeptCoverage();
    else Rasterize();
    return true;
}

// Through the glyph's transform into the rasteriser it has been handed.
void GType1Glyph::FeedOutline() {
    // Every outline is closed for filling, whether or not the charstring
    // closed it.
    for (const auto& contour : contours_)
        for (size_t i = 0; i < contour.size(); ++i) AddEdge(contour[i], contour[(i + 1) % contour.size()]);
}

void GType1Glyph::Rasterize() {
    GRasterizer rasterizer;
    SetRasterizer(&rasterizer);
    if (rasterizer.Begin(this)) {
        FeedOutline();
        if (IsFillOn()) rasterizer.RenderFill(this);
    }
    SetRasterizer(nullptr);
}

void GType1Glyph::DrawKeptCoverage() {
    GRasterizer rasterizer;
    if (!rasterizer.Begin(this)) return;
    if (outlineId_ == 0) outlineId_ = NextOutlineId();
    GGlyphRunCache& cache = GGlyphRunCache::Instance();
    const GGlyphRunCache::Key key = GGlyphRunCache::MakeKey(outlineId_, GetTransform());
    std::span<const GCoverageRun> runs;
    if (!cache.Find(key, runs)) {
        SetRasterizer(&rasterizer);
        FeedOutline();
        SetRasterizer(nullptr);
        runs = cache.Keep(key, rasterizer);
    }
    rasterizer.PaintFillRuns(this, runs);
}
