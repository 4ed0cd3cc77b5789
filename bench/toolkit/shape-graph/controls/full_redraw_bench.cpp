// A full redraw of a 442 x 178 graph of ten filled EQ curves of 512 points,
// through the control's drawing pass, beside QPainter drawing the same
// curves with the same styles into an image of the same size.
// Goal: the graph's pass within 2x of QPainter and under 2 ms.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/controls/graph_control.h"
#include "toolkit/shape-graph/shapes/band_curve.h"

namespace {

constexpr int kWidth = 442, kHeight = 178, kCurves = 10, kPoints = 512;
constexpr GRGB kLine(255, 30, 150, 60), kFill(80, 30, 150, 60);

struct Curve {
    std::vector<double> x, y;
};

// Curve n: a Gaussian bump of 6 dB around 1000 + 1800 n Hz, over a linear
// 20 Hz .. 20 kHz and -24 .. 24 dB.
std::vector<Curve> Curves() {
    std::vector<Curve> curves(kCurves);
    for (int band = 0; band < kCurves; ++band) {
        const double centre = 1000.0 + band * 1800.0;
        for (int i = 0; i < kPoints; ++i) {
            const double x = 20 + i * (19980.0 / (kPoints - 1));
            curves[band].x.push_back(x);
            curves[band].y.push_back(6 * std::exp(-std::pow((x - centre) / 800.0, 2)));
        }
    }
    return curves;
}

QPointF ToPx(double x, double y) { return {(x - 20) * kWidth / 19980.0, (24 - y) * kHeight / 48.0}; }

void BM_FullRedrawGraph(benchmark::State& state) {
    CRecordingHost host;
    CRecordingRoot root{kWidth, kHeight};
    auto* control = new ZUZControl(&root, 1, {0, 0, kWidth, kHeight}, "Bench Graph");
    root.AttachToHost(&host);
    root.Open(true, true, true);
    control->SetCoordSystem(0, ZUZCoordSystem::CreateFromRects("Bench Graph: CoordSystem[Default]",
                                                                {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight},
                                                                {20, 24, 20000, -24}, {false, true}));
    control->SetPxRect({0, 0, kWidth, kHeight});
    long id = 1;
    for (Curve& c : Curves()) {
        auto* curve = new ZUZShCustomLine_XYFGQ("band", control, 0, id++);
        curve->SetPoints(kPoints, c.x.data(), c.y.data());
        curve->SetPartMask(curve->GetPartMask() | ZUZShCustomLine_XY::kPartArea);
        curve->SetLineColor(kLine, 1, 0);
        curve->SetLineWidth(1, 1, 0);
        curve->SetFillColor(kFill, 1, 0);
    }
    GRP<GImage> target = GImage::CreateBlank(kWidth, kHeight, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(target);
    for (auto _ : state) {
        control->Draw(port.Get());
        benchmark::ClobberMemory();
    }
    // A pass that drew nothing would be fast for the wrong reason: inside
    // the first bump the fill must show.
    const QPointF inside = ToPx(1000, 3);
    GRGB pixel;
    if (!target->GetPixel(long(inside.x()), long(inside.y()), pixel) || pixel.a == 0) {
        state.SkipWithError("the graph drew no fill inside its first curve");
    }
}
BENCHMARK(BM_FullRedrawGraph)->Unit(benchmark::kMicrosecond);

void BM_FullRedrawQPainter(benchmark::State& state) {
    std::vector<QPainterPath> paths;
    for (const Curve& c : Curves()) {
        QPainterPath path(ToPx(c.x[0], c.y[0]));
        for (size_t i = 1; i < c.x.size(); ++i) path.lineTo(ToPx(c.x[i], c.y[i]));
        paths.push_back(path);
    }
    QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const QColor line(kLine.r, kLine.g, kLine.b, kLine.a), fill(kFill.r, kFill.g, kFill.b, kFill.a);
    for (auto _ : state) {
        // The graph's pass composes in an off-screen image and copies it out.
        QImage offscreen(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        offscreen.fill(Qt::transparent);
        {
            QPainter painter(&offscreen);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(line, 1));
            painter.setBrush(fill);
            for (const QPainterPath& path : paths) painter.drawPath(path);
        }
        QPainter copy(&target);
        copy.drawImage(0, 0, offscreen);
        copy.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullRedrawQPainter)->Unit(benchmark::kMicrosecond);

}  // namespace
