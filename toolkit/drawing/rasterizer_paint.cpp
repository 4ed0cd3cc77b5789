// The rasteriser's painters: coverage turned into pixels of the drawable's
// current port, in the fill or line colour or in the colours of a gradient,
// as a sweep hands it over or from runs kept from an earlier sweep.

#include <cmath>

#include "toolkit/drawing/drawable.h"
#include "toolkit/drawing/port.h"
#include "toolkit/drawing/rasterizer.h"
#include "toolkit/drawing/span_rows.h"

namespace {

struct PaintJob {
    GPort* port = nullptr;
    GRGB colour;
    GGradient* gradient = nullptr;
    bool line = false;
    const uint8_t* gamma = nullptr;  // small text: coverage through the gamma table
    GSpanRows rows;                  // where the port hands its rows over
};

uint8_t ScaleAlpha(uint8_t alpha, int coverage) { return static_cast<uint8_t>(((alpha + 1) * coverage) >> 8); }

void Put(const PaintJob& job, long x, long y, const GRGB& colour) {
    if (job.line) job.port->PutLinePixel(x, y, &colour);
    else job.port->PutFillPixel(x, y, &colour);
}

void PaintColour(GRasterizer&, void* user, long x, long y, long count, int coverage) {
    const PaintJob& job = *static_cast<const PaintJob*>(user);
    if (job.gamma) coverage = job.gamma[coverage];
    GRGB colour = job.colour;
    colour.a = ScaleAlpha(colour.a, coverage);
    const bool spanDone = job.line ? job.port->PutLineSpan(x, y, count, colour)
                                   : job.port->PutFillSpan(x, y, count, colour);
    if (spanDone) return;
    for (long i = 0; i < count; ++i) Put(job, x + i, y, colour);
}

// As PaintColour, straight into the rows the port handed over.
void PaintColourInRows(GRasterizer&, void* user, long x, long y, long count, int coverage) {
    const PaintJob& job = *static_cast<const PaintJob*>(user);
    if (job.gamma) coverage = job.gamma[coverage];
    GRGB colour = job.colour;
    colour.a = ScaleAlpha(colour.a, coverage);
    GPutSpanInRows(job.rows, x, y, count, colour);
}

// Gradients are evaluated from the top-left corner of the edges fed.
void PaintGradient(GRasterizer& rasterizer, void* user, long x, long y, long count, int coverage) {
    const PaintJob& job = *static_cast<const PaintJob*>(user);
    if (job.gamma) coverage = job.gamma[coverage];
    const long gy = static_cast<long>(std::floor(static_cast<float>(y) - rasterizer.GetMinY() + 0.5f));
    for (long i = 0; i < count; ++i) {
        const long gx = static_cast<long>(std::floor(static_cast<float>(x + i) - rasterizer.GetMinX() + 0.5f));
        GRGB colour = job.gradient->GetColor(gx, gy);
        colour.a = ScaleAlpha(colour.a, coverage);
        Put(job, x + i, y, colour);
    }
}

// The job and painter for the drawable's current port and attributes; false
// when it has no port to paint into.
bool PrepareJob(GDrawable& drawable, bool fill, PaintJob& job, GCoveragePainter& painter) {
    job.port = drawable.GetCurrentPort();
    if (!job.port) return false;
    job.line = !fill;
    job.gradient = fill ? drawable.GetFillGradient().Get() : drawable.GetLineGradient().Get();
    job.colour = fill ? drawable.GetFillColor() : drawable.GetLineColor();
    if (fill && drawable.GetTextFont() != 0 && drawable.GetTextSize() < 16) job.gamma = GRasterGammaTable();
    painter = PaintColour;
    if (job.gradient) painter = PaintGradient;
    else if (job.port->GetSpanRows(job.line, job.rows)) painter = PaintColourInRows;
    return true;
}

}  // namespace

void GRasterizer::RenderFill(GDrawable* drawable) { Render(drawable, true); }
void GRasterizer::RenderLine(GDrawable* drawable) { Render(drawable, false); }

void GRasterizer::Render(GDrawable* drawable, bool fill) {
    if (!drawable || !GHaveRasterBuffer() || !first_) return;
    PaintJob job;
    GCoveragePainter painter = nullptr;
    if (!PrepareJob(*drawable, fill, job, painter)) return;
    SortAndSweep(painter, &job);
}

void GRasterizer::PaintFillRuns(GDrawable* drawable, std::span<const GCoverageRun> runs) {
    if (!drawable || !GHaveRasterBuffer() || !first_) return;
    PaintJob job;
    GCoveragePainter painter = nullptr;
    if (!PrepareJob(*drawable, true, job, painter) || job.gradient) return;
    for (const GCoverageRun& run : runs) painter(*this, &job, run.x, run.y, run.count, run.coverage);
}
