// The surround panner's background as its editor dresses it: the spread
// sector (90 degrees on a 44-pixel radius) and the two diversity arcs
// (radii 100 and 103, 2 pixels wide, about 26 degrees either side of each
// spread direction), drawn into a 249 x 249 image, beside QPainter drawing
// the same pie and arcs with antialiasing. Goal: within 2x of QPainter and
// under 2 ms.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "tests/toolkit/shape-graph/controls/surround_pan_fixture.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

namespace {

using namespace surround_pan_test;

constexpr int kSide = 249;
constexpr double kDiversity = 180.0 / 7;

void BM_PannerBackground(benchmark::State& state) {
    Panner p;
    Dress(*p.pan);
    Place(p, 90, 45, kDiversity, 44);
    GRP<GImage> target = GImage::CreateBlank(kSide, kSide, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(target);
    for (auto _ : state) {
        target->Fill(GRGB(0, 0, 0, 0), kChannelsAll);
        benchmark::DoNotOptimize(p.pan->DrawBack(*port, GGeoRect<float>(0, 0, kSide, kSide)));
        benchmark::ClobberMemory();
    }
    GRGB pixel;
    if (!target->GetPixel(124, 124 - 25, pixel) || pixel.a == 0) state.SkipWithError("no sector was drawn");
}
BENCHMARK(BM_PannerBackground)->Unit(benchmark::kMicrosecond);

void BM_PannerBackgroundQPainter(benchmark::State& state) {
    QImage target(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    const QColor sector(0, 0, 0, 50), right(66, 194, 196, 149), left(12, 88, 181, 155);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(sector);
        // Qt counts sixteenths of a degree, counter-clockwise from 3 o'clock.
        painter.drawPie(QRectF(124 - 44, 124 - 44, 88, 88), 45 * 16, 90 * 16);
        painter.setBrush(Qt::NoBrush);
        const int span = static_cast<int>(2 * kDiversity * 16);
        painter.setPen(QPen(right, 2));
        painter.drawArc(QRectF(124 - 100, 124 - 100, 200, 200), static_cast<int>((45 - kDiversity) * 16), span);
        painter.setPen(QPen(left, 2));
        painter.drawArc(QRectF(124 - 103, 124 - 103, 206, 206), static_cast<int>((135 - kDiversity) * 16), span);
        painter.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PannerBackgroundQPainter)->Unit(benchmark::kMicrosecond);

}  // namespace
