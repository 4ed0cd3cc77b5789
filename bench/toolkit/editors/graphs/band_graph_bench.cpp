// The multiband compressor's band graph at the editor's size (459 x 129,
// four bands): one refresh feeds every band meter a new value and the
// update pass redraws the graph over its background picture; one hover
// hit test finds the part under the pointer. Beside them, QPainter draws
// the same background, four bars, four level lines and three edges into a
// QImage and puts it onto a screen image. Times in microseconds; the goals
// are a redraw within twice QPainter's time and under 2 ms, and a hit test
// under 5 us.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "toolkit/editors/graphs/fx_graph_brenzara.h"
#include "toolkit/views/core/root_view.h"

namespace {

constexpr int kWidth = 459, kHeight = 129;
constexpr long kCrossovers[] = {250, 500, 750};
constexpr long kLevels[] = {70, 50, 52, 30};
constexpr GRGB kLine(255, 198, 198, 198);
constexpr GRGB kFill(200, 54, 162, 220);

// Opaque pixels of varied colours, so that no blend takes a shortcut.
GRP<GImage> Picture(long width, long height, uint8_t salt) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    uint8_t* data = image->GetData();
    for (int32_t i = 0; i < image->GetBufferLength(); ++i) data[i] = uint8_t(i * 7 + salt) | 0x3;
    for (int32_t i = 0; i < image->GetBufferLength(); i += 4) data[i] = 255;
    return image;
}

class CBackground : public GView {
public:
    CBackground(GView* parent, const GGeoRect<float>& frame)
        : GView(parent, 9, frame), picture_(Picture(long(frame.Width()), long(frame.Height()), 9)) {
        // Laid down as QPainter's side copies its background.
        picture_->SetFillMode(GMode(kModeSrc, 255));
    }
    void Draw(GPort* port) override {
        picture_->SetPosition(0, 0);
        port->DrawDrawable(picture_.Get(), 1.0f);
    }

private:
    GRP<GImage> picture_;
};

struct Editor {
    GView::TInfo info = [] {
        GView::TInfo i;
        i.Set(0, 0, 0, kWidth, kHeight, true, true, true, true, false, false);
        return i;
    }();
    GBaseView root{info};
    GFXGraphBrenzara* graph;

    Editor() {
        new CBackground(&root, GGeoRect<float>(0, 0, kWidth, kHeight));
        GView::TInfo frame;
        frame.Set(1, 0, 0, kWidth, kHeight, true, true, false, false, false, false);
        graph = new GFXGraphBrenzara(&root, frame, 1);
        for (long i = 0; i < 4; ++i) AddValue(i, 1, 1);
        for (long i = 0; i < 3; ++i) AddValue(4 + i, 1000, kCrossovers[i]);
        for (long i = 0; i < 4; ++i) AddValue(8 + i, 100, kLevels[i]);
        const long lefts[] = {-1, 4, 5, 6}, rights[] = {4, 5, 6, -1};
        for (long i = 0; i < 4; ++i) {
            GFXGraphBrenzara::TBand band(graph, i, i + 8, lefts[i], rights[i], 0.5f);
            band.SetLineWidth(1.0f, 0, 0);
            band.SetLineColor(kLine, 0, 0);
            band.SetFillColor(kFill, 0, 0);
            band.SetMeterTiming(1000, 1000);
            graph->AddBand(band);
        }
        graph->SetTolerance(5.0f);
        root.Open(true, true, true);
        root.RunUpdate();
    }
    void AddValue(long id, long max, long value) {
        graph->SetValueObject(GValue::Create("", "", 0, 0, max, 0), id);
        graph->SetValue(value, false, false, false, id, 0);
    }
};

// As the editor's refresh does it: new meter values, each band's area
// queued, then one update pass.
void BM_BandGraphRefresh(benchmark::State& state) {
    Editor editor;
    bool high = true;
    for (auto _ : state) {
        high = !high;
        for (long i = 0; i < 4; ++i) {
            editor.graph->SetBandValue(i, high ? 0.9f - 0.1f * float(i) : 0.1f + 0.1f * float(i));
            editor.graph->Invalidate(editor.graph->GetBandRect(i, true));
        }
        editor.root.RunUpdate();
        benchmark::DoNotOptimize(editor.root.GetScreenImage()->GetData());
    }
}

// Points over a crossover, a level line, a band area and empty space.
void BM_BandGraphHoverHitTest(benchmark::State& state) {
    Editor editor;
    const GGeoPoint<float> points[] = {{230, 10}, {60, 39}, {170, 20}, {400, 20}, {344, 90}};
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor.graph->HitTestHotSpot(points[next]));
        next = (next + 1) % std::size(points);
    }
}

// ---- The same picture drawn by QPainter ----

QGuiApplication& QtApplication() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "band_graph_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return application;
}

QImage QtPicture(int width, int height, uint8_t salt) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    uchar* data = image.bits();
    for (qsizetype i = 0; i < image.sizeInBytes(); ++i) data[i] = uchar(i * 7 + salt) | 0x3;
    for (qsizetype i = 3; i < image.sizeInBytes(); i += 4) data[i] = 255;
    return image;
}

void BM_QPainterBandGraph(benchmark::State& state) {
    QtApplication();
    const QImage background = QtPicture(kWidth, kHeight, 9);
    QImage screen(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const QColor line(kLine.r, kLine.g, kLine.b, kLine.a), fill(kFill.r, kFill.g, kFill.b, kFill.a);
    const float edges[] = {0, kWidth * 0.25f, kWidth * 0.5f, kWidth * 0.75f, float(kWidth)};
    bool high = true;
    for (auto _ : state) {
        high = !high;
        QImage canvas = background.copy();
        {
            QPainter paint(&canvas);
            for (int i = 0; i < 4; ++i) {
                const float meter = high ? 0.9f - 0.1f * float(i) : 0.1f + 0.1f * float(i);
                const float top = kHeight * (1 - meter), middle = kHeight / 2.0f;
                paint.fillRect(QRectF(edges[i] + 2, std::min(top, middle), edges[i + 1] - edges[i] - 4,
                                      std::abs(top - middle)),
                               fill);
                paint.setPen(QPen(line, 1.0));
                const float y = kHeight * (1 - kLevels[i] / 100.0f);
                paint.drawLine(QPointF(edges[i], y), QPointF(edges[i + 1], y));
                if (i < 3) paint.drawLine(QPointF(edges[i + 1], 0), QPointF(edges[i + 1], kHeight));
            }
        }
        QPainter onScreen(&screen);
        onScreen.drawImage(0, 0, canvas);
        onScreen.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}

BENCHMARK(BM_BandGraphRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BandGraphHoverHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPainterBandGraph)->Unit(benchmark::kMicrosecond);

}  // namespace
