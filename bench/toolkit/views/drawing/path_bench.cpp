// Building the two paths the widgets rebuild on every redraw: the value ring
// of a 48-pixel knob (a ring segment over the knob's 270-degree turn in 36
// steps) and the frame of a 96 x 28 button (a rounded rectangle). Beside
// each, QPainterPath building the same shape: the ring from the same points,
// the frame with Qt's own rounded-rectangle builder. Each pass builds the
// path anew (the toolkit's Set forms free the old array first), so both pay
// one allocation per path. Times per path in nanoseconds; items are paths.
#include <benchmark/benchmark.h>

#include <QPainterPath>
#include <cmath>

#include "toolkit/views/drawing/path.h"

namespace {

constexpr float kCentre = 24, kInner = 14, kOuter = 22;
constexpr float kStartDegrees = 225, kEndDegrees = 315;  // clockwise through the top: 270 degrees
constexpr int kSegments = 36;
constexpr float kRadiansPerDegree = 0.017453292f;

void BM_RingSegmentPath(benchmark::State& state) {
    GPath path;
    for (auto _ : state) {
        path.SetRingSegment({kCentre, kCentre}, kInner, kOuter, kStartDegrees, kEndDegrees, kSegments, 0);
        benchmark::DoNotOptimize(path.GetWords());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["elements"] = path.GetElementCount();
}

QPointF QtOnCircle(float radius, float angle) {
    return {kCentre + radius * std::cos(angle), kCentre - radius * std::sin(angle)};
}

// The same outline: out along the outer radius, back along the inner one.
void BM_QtRingSegmentPath(benchmark::State& state) {
    const float first = kStartDegrees * kRadiansPerDegree, step = -270.0f * kRadiansPerDegree / kSegments;
    int elements = 0;
    for (auto _ : state) {
        QPainterPath path;
        path.moveTo(QtOnCircle(kOuter, first));
        for (int i = 1; i <= kSegments; ++i) path.lineTo(QtOnCircle(kOuter, first + float(i) * step));
        for (int i = kSegments; i >= 0; --i) path.lineTo(QtOnCircle(kInner, first + float(i) * step));
        path.lineTo(QtOnCircle(kOuter, first));
        path.closeSubpath();
        benchmark::DoNotOptimize(path.elementCount());
        elements = int(path.elementCount());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["elements"] = elements;
}

void BM_RoundRectPath(benchmark::State& state) {
    GPath path;
    for (auto _ : state) {
        path.SetRoundRect({2, 2, 98, 30}, 6, 6);
        benchmark::DoNotOptimize(path.GetWords());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["elements"] = path.GetElementCount();
}

void BM_QtRoundRectPath(benchmark::State& state) {
    int elements = 0;
    for (auto _ : state) {
        QPainterPath path;
        path.addRoundedRect(QRectF(2, 2, 96, 28), 6, 6);
        benchmark::DoNotOptimize(path.elementCount());
        elements = int(path.elementCount());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["elements"] = elements;
}

BENCHMARK(BM_RingSegmentPath)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_QtRingSegmentPath)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_RoundRectPath)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_QtRoundRectPath)->Unit(benchmark::kNanosecond);

}  // namespace
