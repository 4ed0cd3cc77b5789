// A full redraw of the multi-tap delay's 505 x 193 tap graph with all 26
// taps in use (stems, level bars, thumbs, overlap marks, feedback and
// record bars), through the control's drawing pass, beside QPainter
// drawing the same lines and rectangles into an image of the same size.
// Goal: the graph's pass well under one frame of 16 ms.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "tests/toolkit/shape-graph/controls/tap_graph_fixture.h"
#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

namespace {

using namespace tapgraph_test;

// Tap t at 150 ms + 150 t (pairs 8 px apart overlap), level t / 26.
double TimeOf(long t) { return 150.0 + 150.0 * t - (t % 2) * 86; }
double LevelOf(long t) { return (t + 1) / 27.0; }

void BM_TapGraphRedraw(benchmark::State& state) {
    CRecordingHost host;
    CRecordingRoot root{int(kWidth), int(kHeight)};
    TapGraphScene scene(&root, 0, 0);
    root.AttachToHost(&host);
    root.Open(true, true, true);
    for (long t = 0; t < Graph::kTapCount; ++t) scene.UseTap(t, TimeOf(t), LevelOf(t));
    scene.graph->SetValue(1, false, false, true, Graph::kValueFeedback, 1);
    scene.feedbackPoint->SetCoPosition({TimeOf(12), 0});
    scene.graph->SetRecordTime(1000);
    scene.graph->UpdateOverlaps();
    GRP<GImage> target = GImage::CreateBlank(long(kWidth), long(kHeight), kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(target);
    for (auto _ : state) {
        scene.graph->Draw(port.Get());
        benchmark::ClobberMemory();
    }
    // A pass that drew nothing would be fast for the wrong reason.
    GRGB pixel;
    if (!target->GetPixel(long(PxOfMs(TimeOf(20))), long(PxOfLevel(LevelOf(20) / 2)), pixel) ||
        pixel != kLevelColour)
        state.SkipWithError("the graph drew no level bar of tap 20");
    state.counters["taps"] = Graph::kTapCount;
}
BENCHMARK(BM_TapGraphRedraw)->Unit(benchmark::kMicrosecond);

void BM_TapGraphRedrawQPainter(benchmark::State& state) {
    QImage target(int(kWidth), int(kHeight), QImage::Format_ARGB32_Premultiplied);
    const auto colour = [](const GRGB& c) { return QColor(c.r, c.g, c.b, c.a); };
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(0, 1, PxOfMs(TimeOf(12)), 8), colour(kFeedbackColour));
        painter.fillRect(QRectF(0, 179, PxOfMs(1000), 9), colour(kRecordColour));
        for (long t = 0; t < Graph::kTapCount; ++t) {
            const double x = PxOfMs(TimeOf(t));
            painter.setPen(QPen(colour(kStemColour), 2));
            painter.drawLine(QPointF(x, kTapTop - 1), QPointF(x, kTapTop + 164));
            painter.setPen(QPen(colour(kLevelColour), 3));
            painter.drawLine(QPointF(x, PxOfLevel(0)), QPointF(x, PxOfLevel(LevelOf(t))));
            painter.fillRect(QRectF(x - 7, kTapTop + 166, 15, 9), colour(kThumbColour));
        }
        painter.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TapGraphRedrawQPainter)->Unit(benchmark::kMicrosecond);

}  // namespace
