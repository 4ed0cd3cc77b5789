// 10000 random polygons (3 to 8 corners, up to 120 pixels across, some
// self-intersecting) filled anti-aliased into a 1024 x 1024 colour image:
// through the toolkit's rasteriser and image port, and the same scene drawn
// by Cairo as a reference. "Mpx/s" counts the pixels the toolkit paints per
// scene (the same figure for both), "polygons/s" the polygons.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <random>
#include <vector>

#include "toolkit/drawing/drawable.h"
#include "toolkit/drawing/image_port.h"
#include "toolkit/drawing/rasterizer.h"

namespace {

constexpr int kSide = 1024;
constexpr int kPolygons = 10000;

struct Shape {
    std::vector<GGeoPoint<float>> points;
    GRGB colour;
};

const std::vector<Shape>& Scene() {
    static const std::vector<Shape> shapes = [] {
        std::mt19937 random(2026);
        std::uniform_real_distribution<float> place(0, kSide), offset(-60, 60);
        std::uniform_int_distribution<int> corners(3, 8), byte(0, 255);
        std::vector<Shape> out(kPolygons);
        for (Shape& s : out) {
            const float cx = place(random), cy = place(random);
            const int n = corners(random);
            for (int i = 0; i < n; ++i)
                s.points.push_back({std::clamp(cx + offset(random), 0.0f, kSide - 1.0f),
                                    std::clamp(cy + offset(random), 0.0f, kSide - 1.0f)});
            s.colour = GRGB(static_cast<uint8_t>(96 + byte(random) % 160), static_cast<uint8_t>(byte(random)),
                            static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)));
        }
        return out;
    }();
    return shapes;
}

class PolygonDrawable : public GDrawable {
public:
    const Shape* shape = nullptr;
    long painted = 0;
    bool DrawContents(GDrawablePort*) override {
        GRasterizer r;
        if (!r.Begin(this)) return false;
        SetRasterizer(&r);
        const auto& p = shape->points;
        for (size_t i = 0; i < p.size(); ++i) AddEdge(p[i], p[(i + 1) % p.size()]);
        r.RenderFill(this);
        SetRasterizer(nullptr);
        return true;
    }
    void ComputeBounds() override { SetLocalBounds({0, 0, kSide, kSide}); }
};

// Pixels the toolkit paints for one scene.
long PaintedPixels() {
    static const long count = [] {
        long n = 0;
        GRasterizer r;
        for (const Shape& s : Scene()) {
            r.Reset();
            for (size_t i = 0; i < s.points.size(); ++i) r.AddEdge(s.points[i], s.points[(i + 1) % s.points.size()]);
            r.SortAndSweep([](GRasterizer&, void* user, long, long, long c, int) { *static_cast<long*>(user) += c; },
                           &n);
        }
        return n;
    }();
    return count;
}

void Report(benchmark::State& state) {
    state.counters["Mpx/s"] =
        benchmark::Counter(double(PaintedPixels()) * state.iterations() / 1e6, benchmark::Counter::kIsRate);
    state.counters["polygons/s"] =
        benchmark::Counter(double(kPolygons) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_ToolkitPolygons(benchmark::State& state) {
    GRP<GImage> image = GImage::CreateBlank(kSide, kSide, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    PolygonDrawable drawable;
    drawable.GILine::SetWidth(0);
    for (auto _ : state) {
        image->Fill(GRGB(255, 255, 255, 255), kChannelsAll);
        for (const Shape& s : Scene()) {
            drawable.shape = &s;
            drawable.GIFill::SetColor(s.colour);
            drawable.DrawInPort(port.Get());
        }
        benchmark::DoNotOptimize(image->GetData());
    }
    Report(state);
}

void BM_CairoPolygons(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (const Shape& s : Scene()) {
            cairo_move_to(cr, s.points[0].x, s.points[0].y);
            for (size_t i = 1; i < s.points.size(); ++i) cairo_line_to(cr, s.points[i].x, s.points[i].y);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, s.colour.r / 255.0, s.colour.g / 255.0, s.colour.b / 255.0, s.colour.a / 255.0);
            cairo_fill(cr);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    Report(state);
}

BENCHMARK(BM_ToolkitPolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoPolygons)->Unit(benchmark::kMillisecond);

}  // namespace
