// The factory's eight-band EQ graph at its own size (442 x 178) in a test
// plug-in's editor, with ten curves of 512 points: the summed curve, the
// analyzer curve and the eight band curves, shown as while the mouse hovers
// over the graph (one band emphasised, the others dimmed). One redraw pushes
// ten new curves in and runs the update pass; one hover hit test finds the
// band and part under the pointer. Beside them, QPainter draws the same
// background and ten polylines of 512 points with the same pens into a
// QImage and puts it onto a screen image. Times in microseconds; the goals
// are a redraw within twice QPainter's time and under 2 ms, and a hit test
// under 5 us.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/shape-graph/controls/channel_eq_graph.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/value.h"
#include "toolkit/views/core/root_view.h"

namespace {

using namespace factory_test;
namespace fs = std::filesystem;

constexpr int kWidth = 442, kHeight = 178;
constexpr long kGraphId = 5;
constexpr long kPoints = 512;
constexpr long kCurves = 10;
// The plot inside the graph that the unit square of the curves fills.
constexpr float kPlotLeft = 35, kPlotTop = 5, kPlotRight = 407, kPlotBottom = 173;
// The band the mouse is nearest (value 2 holds it plus one).
constexpr long kActionBand = 3;
constexpr float kDimmed = 0.2f;

struct Pen {
    GRGB colour;
    float width;
};

// The graph's own colours and widths: summed curve, analyzer, bands 1..8.
const GRGB kBandColours[8] = {{200, 255, 0, 0},   {180, 191, 64, 0},  {180, 127, 112, 0}, {255, 63, 180, 0},
                              {255, 0, 219, 36},  {255, 0, 180, 109}, {255, 0, 120, 182}, {255, 0, 80, 255}};

// The pens as the hovered graph draws the curves: a dimmed band is thinner
// and fainter by the same factor.
std::array<Pen, kCurves> HoverPens() {
    std::array<Pen, kCurves> pens{};
    pens[0] = {GRGB(100, 200, 200, 200), 2.1f};
    pens[1] = {GRGB(255, 133, 210, 245), 1.1f};
    for (long k = 0; k < 8; ++k) {
        const float level = k == kActionBand ? 1.0f : kDimmed;
        GRGB colour = kBandColours[k];
        colour.a = uint8_t(std::trunc(colour.a * level));
        pens[2 + k] = {colour, 2.1f * level};
    }
    return pens;
}

// Curve c of frame `phase` in the unit square: a bell over a gentle slope,
// each curve its own, moved a little between the two frames.
struct Curves {
    std::vector<float> xs[kCurves], ys[kCurves];
    explicit Curves(int phase) {
        for (long c = 0; c < kCurves; ++c) {
            xs[c].resize(kPoints);
            ys[c].resize(kPoints);
            const double centre = 0.05 + 0.09 * double(c) + 0.01 * phase, height = 0.3 - 0.02 * double(c);
            for (long i = 0; i < kPoints; ++i) {
                const double x = double(i) / double(kPoints - 1), d = (x - centre) / 0.08;
                xs[c][i] = float(x);
                ys[c][i] = float(0.5 + 0.05 * (x - 0.5) + height * std::exp(-d * d));
            }
        }
    }
};

// Opaque pixels of varied colours, so that no blend takes a shortcut.
void Scramble(uint8_t* data, size_t length, uint8_t salt) {
    for (size_t i = 0; i < length; ++i) data[i] = uint8_t(i * 7 + salt) | 0x3;
}

constexpr const char* kBackground = "eq_graph_bench_back";

void StartFonts() {
    GFont::ShutdownFonts();
    GRegisterBuiltInFonts();
    GStartupFonts fonts;
    GRegisterStartupFonts(fonts);
}

class CEQBenchShell : public CFactoryTestShell {
public:
    long InitPlugIn() override {
        const long result = CFactoryTestShell::InitPlugIn();
        SetEditorSize(kWidth, kHeight, kControlCount);
        return result;
    }
};

// Values the graph reads that no parameter is bound to in this plug-in.
void SetGraphValue(ZUZGraphChannelEQ& graph, long id, long max, long value) {
    graph.SetValueObject(GValue::Create("", "", 0, 0, max, 1), id);
    graph.SetValue(value, false, false, true, id, 1);
}

struct Editor {
    fs::path home = fs::temp_directory_path() / ("eq-graph-bench-" + std::to_string(::getpid()));
    // Made once the toolkit runs, and closed before it stops.
    std::unique_ptr<CEQBenchShell> shell;
    ZUZGraphChannelEQ* graph = nullptr;
    GBaseView* root = nullptr;
    Curves frames[2] = {Curves(0), Curves(1)};

    bool Start() {
        StartToolkit(home);
        StartFonts();
        GRP<GImage> back = CacheImage(kBackground, kWidth, kHeight);
        Scramble(back->GetData(), size_t(back->GetBufferLength()), 9);
        for (int32_t i = 0; i < back->GetBufferLength(); i += 4) back->GetData()[i] = 255;
        // The band handles' cursor.
        CacheImage("common_cursor_arrow_q", 16, 16);
        shell = std::make_unique<CEQBenchShell>();
        if (shell->Init() != 0) return false;
        const long built = shell->BuildWith([this](CFactoryTestShell& s, GView*) {
            GFXCreate factory(&s, s.CreateBackground(kBackground, 1, 0, 0), GRGB(255, 210, 210, 210), 10, 0,
                              false, false);
            graph = factory.CreateEQBandGraph(kGraphId, GFXCreate::TEQBandGraphParameters{}, 0, 0, kPoints);
        });
        if (built != 1 || !graph) return false;
        for (long k = 0; k < 8; ++k) SetGraphValue(*graph, 8 + k, 1, 1);
        SetGraphValue(*graph, ZUZGraphChannelEQ::kValueAnalyzer, 1, 1);
        SetGraphValue(*graph, ZUZCtMultiBandEQ::kValueActionBand, 8, kActionBand + 1);
        root = shell->GetRootView();
        root->Open(true, true, true);
        Push(0);
        root->RunUpdate();
        return true;
    }
    ~Editor() {
        if (shell) shell->CloseEditor();
        shell.reset();
        GFont::ShutdownFonts();
        StopToolkit(home);
    }
    // The summed curve (-2), the analyzer (-3) and the bands 0..7.
    void Push(int phase) {
        const Curves& curves = frames[phase];
        for (long c = 0; c < kCurves; ++c) {
            const long id = c == 0 ? ZUZCtMultiBandEQ::kSumLine : c == 1 ? ZUZGraphChannelEQ::kAnalyzerLine : c - 2;
            graph->SetBandPoints(id, kPoints, curves.xs[c].data(), curves.ys[c].data());
        }
    }
};

void BM_EQGraphRedraw(benchmark::State& state) {
    Editor editor;
    if (!editor.Start()) {
        state.SkipWithError("the graph was not built");
        return;
    }
    int phase = 0;
    for (auto _ : state) {
        phase ^= 1;
        editor.Push(phase);
        editor.root->RunUpdate();
        benchmark::DoNotOptimize(editor.root->GetScreenImage()->GetData());
    }
}

// Points near a band handle, on the summed curve, in a side strip and in
// empty plot space.
void BM_EQGraphHoverHitTest(benchmark::State& state) {
    Editor editor;
    if (!editor.Start()) {
        state.SkipWithError("the graph was not built");
        return;
    }
    const GGeoPoint<float> points[] = {{150, 60}, {300, 90}, {10, 80}, {420, 80}, {380, 150}};
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor.graph->HitTestHotSpot(points[next]));
        next = (next + 1) % std::size(points);
    }
}

// ---- The same curves drawn by QPainter ----

QGuiApplication& QtApplication() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "eq_graph_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return application;
}

// The unit square's curves in the plot's pixels (y upwards).
std::vector<QPointF> Polyline(const Curves& curves, long c) {
    std::vector<QPointF> line(kPoints);
    for (long i = 0; i < kPoints; ++i)
        line[i] = QPointF(kPlotLeft + curves.xs[c][i] * (kPlotRight - kPlotLeft),
                          kPlotBottom - curves.ys[c][i] * (kPlotBottom - kPlotTop));
    return line;
}

void BM_QPainterEQGraph(benchmark::State& state) {
    QtApplication();
    QImage background(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    Scramble(background.bits(), size_t(background.sizeInBytes()), 9);
    for (qsizetype i = 3; i < background.sizeInBytes(); i += 4) background.bits()[i] = 255;
    QImage screen(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const std::array<Pen, kCurves> pens = HoverPens();
    const Curves frames[2] = {Curves(0), Curves(1)};
    int phase = 0;
    for (auto _ : state) {
        phase ^= 1;
        QImage canvas = background.copy();
        {
            QPainter paint(&canvas);
            paint.setRenderHint(QPainter::Antialiasing);
            for (long c = 0; c < kCurves; ++c) {
                const Pen& pen = pens[c];
                paint.setPen(QPen(QColor(pen.colour.r, pen.colour.g, pen.colour.b, pen.colour.a), pen.width));
                const std::vector<QPointF> line = Polyline(frames[phase], c);
                paint.drawPolyline(line.data(), int(line.size()));
            }
        }
        QPainter onScreen(&screen);
        onScreen.drawImage(0, 0, canvas);
        onScreen.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}

BENCHMARK(BM_EQGraphRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EQGraphHoverHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPainterEQGraph)->Unit(benchmark::kMicrosecond);

}  // namespace
