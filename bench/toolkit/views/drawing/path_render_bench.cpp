// Drawing what the widgets and graph views draw, through the toolkit's
// paths and grid, beside Cairo drawing the same geometry into an image of
// the same size (a speed reference only; the toolkit never links Cairo):
// - a knob's full value ring, 20 segments between radii 24 and 28, filled
//   and stroked 1 wide with mitred joins into 64 x 64;
// - an envelope curve of 300 points stroked 2 wide with mitred joins into
//   434 x 96, the size of the effect editors' large envelope graph;
// - a spectrum scale of 30 lines and 20 labels with its backgrounds and
//   frames into 400 x 200.
// Items are drawings; "items_per_second" is drawings per second. Both sides
// draw over what the last pass left, so neither pays for clearing. The
// toolkit's drawings also count their heap allocations ("allocs"), which
// must not grow with the number of segments.
#include <benchmark/benchmark.h>
#include <cairo.h>


#include <bit>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "toolkit/drawing/port.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/images/image.h"
#include "toolkit/views/drawing/grid.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/drawing/path_stroker.h"

// Every allocation of the process, counted by allocation_count.cpp.
size_t BenchAllocationCount();

namespace {

using Point = GGeoPoint<float>;

// Allocations per drawing since the count was taken.
void ReportAllocations(benchmark::State& state, size_t before) {
    state.counters["allocs"] = static_cast<double>(BenchAllocationCount() - before) / static_cast<double>(state.iterations());
}

constexpr GRGB kFill(255, 40, 120, 210);
constexpr GRGB kLine(255, 230, 230, 240);
constexpr long kMiterJoins = 0x40;

// ---- Geometry shared by both sides ----

GPath Ring() {
    GPath path;
    path.SetRingSegment({32, 32}, 24, 28, 0, 360, 20, 1);
    return path;
}

GPath Envelope() {
    GPath path;
    constexpr int kPoints = 300;
    for (int i = 0; i < kPoints; ++i) {
        const float t = static_cast<float>(i) / (kPoints - 1);
        const float x = 4 + t * 426;
        // An attack, a decay and a slowly wobbling sustain, as the graphs show.
        const float level = t < 0.1f ? t / 0.1f : 0.55f + 0.45f * std::exp(-(t - 0.1f) * 12) + 0.08f * std::sin(t * 40);
        const float y = 92 - level * 84;
        if (i == 0) path.AddMoveTo(x, y);
        else path.AddLineTo(x, y);
    }
    return path;
}

// Replays a path of moves, lines and closes into a Cairo context.
void ToCairo(cairo_t* cr, const GPath& path) {
    cairo_new_path(cr);
    const uint32_t* words = path.GetWords();
    for (int32_t at = 0; at >= 0 && at < path.GetWordCount(); at = path.NextElement(at)) {
        const float x = std::bit_cast<float>(words[at + 1]), y = std::bit_cast<float>(words[at + 2]);
        switch (static_cast<int32_t>(words[at])) {
        case GPath::kMoveTo: cairo_move_to(cr, x, y); break;
        case GPath::kLineTo: cairo_line_to(cr, x, y); break;
        case GPath::kClose: cairo_close_path(cr); break;
        default: break;
        }
    }
}

void SetCairoColour(cairo_t* cr, const GRGB& c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

struct CairoCanvas {
    CairoCanvas(int width, int height)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr(cairo_create(surface)) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        // The toolkit's mitres have no limit.
        cairo_set_miter_limit(cr, 1e6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    }
    ~CairoCanvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    cairo_surface_t* surface;
    cairo_t* cr;
};

struct ToolkitCanvas {
    ToolkitCanvas(long width, long height)
        : image(GImage::CreateBlank(width, height, kPixelFormatARGB)), port(GPort::CreateForImage(image)) {}
    GRP<GImage> image;
    GRP<GPort> port;
};

// ---- The ring ----

void BM_RingFillAndStroke(benchmark::State& state) {
    ToolkitCanvas canvas(64, 64);
    GPath ring = Ring();
    ring.GIFill::SetColor(kFill);
    ring.GILine::SetColor(kLine);
    ring.GILine::SetWidth(1);
    ring.GILine::SetStyle(kMiterJoins);
    const size_t before = BenchAllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(ring.Draw(canvas.port));
    state.SetItemsProcessed(state.iterations());
    ReportAllocations(state, before);
}

void BM_CairoRingFillAndStroke(benchmark::State& state) {
    CairoCanvas canvas(64, 64);
    const GPath ring = Ring();
    cairo_set_line_width(canvas.cr, 1);
    for (auto _ : state) {
        ToCairo(canvas.cr, ring);
        SetCairoColour(canvas.cr, kFill);
        cairo_fill_preserve(canvas.cr);
        SetCairoColour(canvas.cr, kLine);
        cairo_stroke(canvas.cr);
        cairo_surface_flush(canvas.surface);
    }
    state.SetItemsProcessed(state.iterations());
}

// Where the ring's time goes: the fill alone, the stroke alone, and the
// stroke outline made without drawing it.
void BM_RingFillOnly(benchmark::State& state) {
    ToolkitCanvas canvas(64, 64);
    GPath ring = Ring();
    ring.GIFill::SetColor(kFill);
    ring.GILine::SetWidth(0);
    for (auto _ : state) benchmark::DoNotOptimize(ring.Draw(canvas.port));
    state.SetItemsProcessed(state.iterations());
}

void BM_RingStrokeOnly(benchmark::State& state) {
    ToolkitCanvas canvas(64, 64);
    GPath ring = Ring();
    ring.SetNoFill();
    ring.GILine::SetColor(kLine);
    ring.GILine::SetWidth(1);
    ring.GILine::SetStyle(kMiterJoins);
    for (auto _ : state) benchmark::DoNotOptimize(ring.Draw(canvas.port));
    state.SetItemsProcessed(state.iterations());
}

void BM_RingOutlineOnly(benchmark::State& state) {
    const GPath ring = Ring();
    GILine line;
    line.SetWidth(1);
    line.SetStyle(kMiterJoins);
    for (auto _ : state) {
        GPathStroker stroker(line);
        benchmark::DoNotOptimize(stroker.Start(ring));
    }
    state.SetItemsProcessed(state.iterations());
}

// ---- The envelope ----

void BM_EnvelopeStroke(benchmark::State& state) {
    ToolkitCanvas canvas(434, 96);
    GPath envelope = Envelope();
    envelope.SetNoFill();
    envelope.GILine::SetColor(kLine);
    envelope.GILine::SetWidth(2);
    envelope.GILine::SetStyle(kMiterJoins);
    const size_t before = BenchAllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(envelope.Draw(canvas.port));
    state.SetItemsProcessed(state.iterations());
    ReportAllocations(state, before);
}

void BM_CairoEnvelopeStroke(benchmark::State& state) {
    CairoCanvas canvas(434, 96);
    const GPath envelope = Envelope();
    cairo_set_line_width(canvas.cr, 2);
    SetCairoColour(canvas.cr, kLine);
    for (auto _ : state) {
        ToCairo(canvas.cr, envelope);
        cairo_stroke(canvas.cr);
        cairo_surface_flush(canvas.surface);
    }
    state.SetItemsProcessed(state.iterations());
}

// ---- The grid: a spectrum scale ----

constexpr float kPlotLeft = 40, kPlotTop = 10, kPlotRight = 390, kPlotBottom = 180;
constexpr int kVerticalLines = 20, kHorizontalLines = 10, kLabelsPerAxis = 10;

// The toolkit's start-up fonts, registered once, so that labels are drawn
// with the built-in bitmap font as in the editors.
bool StartupFonts() {
    static const bool registered = [] {
        GRegisterBuiltInFonts();
        GStartupFonts fonts;
        return GRegisterStartupFonts(fonts) && fonts.bitmap != 0;
    }();
    return registered;
}

std::string LevelText(int i) { return std::to_string(-6 * i); }
std::string FrequencyText(int i) { return std::to_string(20 << i); }

void BuildGrid(GGrid& grid) {
    grid.SetFrameRect({0, 0, 400, 200});
    grid.SetPlotRect({kPlotLeft, kPlotTop, kPlotRight, kPlotBottom});
    grid.SetColor(GGrid::kPlotBackground, GRGB(255, 20, 24, 30));
    grid.SetColor(GGrid::kPlotFrame, GRGB(255, 80, 80, 80));
    grid.SetColor(GGrid::kMargin, GRGB(255, 10, 12, 14));
    grid.SetOption(1, GGrid::kRectangleFrame);
    grid.SetLineType(1, GRGB(255, 45, 53, 66), 1.0f);
    grid.SetLineType(2, GRGB(255, 57, 62, 69), 1.0f);
    grid.SetLineType(3, GRGB(255, 116, 120, 124), 1.2f);
    grid.SetLabelType(16, GRGB(255, 236, 227, 144), "dB", 2, 3, -1);
    grid.SetLabelType(4, GRGB(255, 150, 150, 50), "Hz", 2, -1, -1);
    grid.SetLabelOffset(1, {4, 2});
    for (int i = 0; i < kVerticalLines; ++i) grid.AddVerticalLine(i % 3 == 0 ? 2 : 1, (i + 0.5f) / kVerticalLines);
    for (int i = 0; i < kHorizontalLines; ++i) grid.AddHorizontalLine(3, (i + 0.5f) / kHorizontalLines);
    for (int i = 0; i < kLabelsPerAxis; ++i) {
        grid.AddLabel(16, (i + 0.5f) / kLabelsPerAxis, LevelText(i));
        grid.AddLabel(4, (i + 0.5f) / kLabelsPerAxis, FrequencyText(i));
    }
}

void BM_GridDraw(benchmark::State& state) {
    if (!StartupFonts()) {
        state.SkipWithError("the built-in fonts could not be registered");
        return;
    }
    ToolkitCanvas canvas(400, 200);
    GGrid grid;
    grid.GIText::SetSize(11);
    BuildGrid(grid);
    for (auto _ : state) grid.Draw(canvas.port.Get());
    state.SetItemsProcessed(state.iterations());
}

// The same scale: backgrounds, 20 hairlines and 10 lines 1.2 wide, the
// plot frame, 20 labels in an 11-point sans-serif.
void BM_CairoGridDraw(benchmark::State& state) {
    CairoCanvas canvas(400, 200);
    cairo_t* cr = canvas.cr;
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    const double W = kPlotRight - kPlotLeft, H = kPlotBottom - kPlotTop;
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 10 / 255.0, 12 / 255.0, 14 / 255.0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 20 / 255.0, 24 / 255.0, 30 / 255.0);
        cairo_rectangle(cr, kPlotLeft, kPlotTop, W, H);
        cairo_fill(cr);
        cairo_set_line_width(cr, 1);
        for (int i = 0; i < kVerticalLines; ++i) {
            const double x = std::floor(kPlotLeft + W * (i + 0.5) / kVerticalLines) + 0.5;
            cairo_move_to(cr, x, kPlotTop);
            cairo_line_to(cr, x, kPlotBottom);
        }
        cairo_set_source_rgb(cr, 45 / 255.0, 53 / 255.0, 66 / 255.0);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.2);
        for (int i = 0; i < kHorizontalLines; ++i) {
            const double y = std::floor(kPlotTop + H * (i + 0.5) / kHorizontalLines);
            cairo_move_to(cr, kPlotLeft, y);
            cairo_line_to(cr, kPlotRight, y);
        }
        cairo_set_source_rgb(cr, 116 / 255.0, 120 / 255.0, 124 / 255.0);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, kPlotLeft + 0.5, kPlotTop + 0.5, W - 1, H - 1);
        cairo_set_source_rgb(cr, 80 / 255.0, 80 / 255.0, 80 / 255.0);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 236 / 255.0, 227 / 255.0, 144 / 255.0);
        for (int i = 0; i < kLabelsPerAxis; ++i) {
            cairo_move_to(cr, 4, kPlotTop + H * (i + 0.5) / kLabelsPerAxis + 4);
            cairo_show_text(cr, LevelText(i).c_str());
            cairo_move_to(cr, kPlotLeft + W * (i + 0.5) / kLabelsPerAxis - 8, kPlotBottom + 14);
            cairo_show_text(cr, FrequencyText(i).c_str());
        }
        cairo_surface_flush(canvas.surface);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RingFillAndStroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoRingFillAndStroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingFillOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingStrokeOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingOutlineOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnvelopeStroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoEnvelopeStroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoGridDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
