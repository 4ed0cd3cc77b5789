// Hover and drag through a graph of ten EQ curves of 512 points each: the
// hit test that runs on every mouse move, and one drag step with the value
// writes and the dispatch of the changed values back through the tree.
// Goal: each under 50 µs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/shape-graph/controls/graph_control.h"
#include "toolkit/shape-graph/shapes/band_curve.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

constexpr int kCurves = 10;
constexpr int kPoints = 512;

// A 442 x 178 graph over 20 Hz .. 20 kHz (linear here) and -24 .. 24 dB,
// with ten filled band curves.
struct Scene {
    CRecordingHost host;
    CRecordingRoot root{442, 178};
    ZUZControl* control = new ZUZControl(&root, 1, {0, 0, 442, 178}, "Bench Graph");
    GRP<ZUZVmRational> model = ZUZVmRational::Create(control, 0, 1);
    std::vector<GRP<ZUZVaRational>> values;
    std::vector<ZUZShCustomLine_XYFGQ*> curves;

    Scene() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        control->SetCoordSystem(0, ZUZCoordSystem::CreateFromRects("Bench Graph: CoordSystem[Default]",
                                                                    {0, 0, 442, 178}, {0, 0, 442, 178},
                                                                    {20, 24, 20000, -24}, {false, true}));
        control->SetPxRect({0, 0, 442, 178});
        std::vector<double> x(kPoints), y(kPoints);
        for (int band = 0; band < kCurves; ++band) {
            const double centre = 1000.0 + band * 1800.0;
            auto frequency = ZUZVaRational::Create("", centre, 10 + band * 3, 0x11, model, 19980, 20, 20000, false, -1);
            auto gain = ZUZVaRational::Create("", 6, 11 + band * 3, 0x11, model, 48, -24, 24, false, -1);
            values.push_back(frequency);
            values.push_back(gain);
            auto* curve = new ZUZShCustomLine_XYFGQ("band", control, 0, band + 1);
            curve->SetFGQValues(GRP<ZUZValue>(frequency.Get()), GRP<ZUZValue>(gain.Get()), {});
            for (int i = 0; i < kPoints; ++i) {
                x[i] = 20 + i * (19980.0 / (kPoints - 1));
                y[i] = 6 * std::exp(-std::pow((x[i] - centre) / 800.0, 2));
            }
            curve->SetPoints(kPoints, x.data(), y.data());
            curve->SetPartMask(curve->GetPartMask() | ZUZShCustomLine_XY::kPartArea);
            curves.push_back(curve);
        }
    }
};

// The band curves take any point they are asked about; plain filled lines
// bound to a value are hit through their area and line tests, which is
// what a hover over many curves costs.
void BM_HoverHitTestAreas(benchmark::State& state) {
    Scene scene;
    std::vector<double> x(kPoints), y(kPoints);
    for (int band = 0; band < kCurves; ++band) {
        auto* line = new ZUZShCustomLine_XY("line", scene.control, 1, 100 + band,
                                            GRP<ZUZValue>(scene.values[2 * band].Get()), {});
        for (int i = 0; i < kPoints; ++i) {
            x[i] = 20 + i * (19980.0 / (kPoints - 1));
            y[i] = -20 + band + 3 * std::sin(i * 0.05);
        }
        line->SetPoints(kPoints, x.data(), y.data());
        line->SetPartMask(line->GetPartMask() | ZUZShCustomLine_XY::kPartArea);
    }
    float px = 0;
    for (auto _ : state) {
        px = px >= 441 ? 0 : px + 1.5f;
        benchmark::DoNotOptimize(scene.control->FindHotSpotAt({px, 60}));
    }
}
BENCHMARK(BM_HoverHitTestAreas);

void BM_HoverHitTest(benchmark::State& state) {
    Scene scene;
    float x = 0;
    for (auto _ : state) {
        x = x >= 441 ? 0 : x + 1.5f;
        benchmark::DoNotOptimize(scene.control->FindHotSpotAt({x, 120}));
    }
}
BENCHMARK(BM_HoverHitTest);

void BM_DragStep(benchmark::State& state) {
    Scene scene;
    ZUZShCustomLine_XYFGQ* curve = scene.curves[4];
    const ZUZHotSpot hit(GRP<ZUZObject>(curve), ZUZShCustomLine_XY::kPartLine, scene.values[8]->GetID());
    curve->OnZUZBeginAction(hit, {8000, 0});
    double dx = 0;
    for (auto _ : state) {
        dx = dx > 2000 ? -2000 : dx + 13;
        GGeoRect<float> area = curve->OnZUZAction(hit, {8000 + dx, dx / 500}, true, true);
        area |= scene.control->DispatchValueChanged(false, scene.values[8]->GetID());
        area |= scene.control->DispatchValueChanged(false, scene.values[9]->GetID());
        benchmark::DoNotOptimize(area);
    }
}
BENCHMARK(BM_DragStep);

}  // namespace
