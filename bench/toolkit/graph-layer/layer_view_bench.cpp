// Drawing graph views as the editors show them, each beside QPainter
// drawing the same paths (antialiased, filled and stroked) over the same
// background into a QImage of the view's size:
//   - the LFO display, 116 x 84, one filled curve of 200 samples;
//   - an editor of 354 x 184 with 6 layers: a grid, then five layers of a
//     polyline of 8 points, a Bezier curve and its 4 points;
//   - 600 x 300 with 4 layers of two 512-point curves.
// Every layer is drawn live (no layer cache), the worst case of a frame.
// The goal: each view within 2x of QPainter and under 4 ms a frame; hover
// over a curve of 5000 vertices under 0.2 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/drawing/port.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/shapes/bezier_shape.h"
#include "toolkit/graph-layer/shapes/custom_curve.h"
#include "toolkit/graph-layer/shapes/grid_shape.h"
#include "toolkit/graph-layer/shapes/line_shape.h"
#include "toolkit/graph-layer/synth-editor/lfo_graph_view.h"
#include "toolkit/graph-layer/values/vs_point.h"
#include "toolkit/views/core/root_view.h"

namespace {

constexpr double kPi = 3.14159265358979;

// A root of the view's size holding one graph view, opened, and a port on
// an image of that size to draw the view into.
template <typename View>
struct Scene {
    std::unique_ptr<GBaseView> root;
    View* view = nullptr;
    GRP<GImage> target;
    GRP<GPort> port;
    Scene(long width, long height, std::function<View*(GView*, const GView::TInfo&)> make) {
        GView::TInfo info;
        info.Set(0, 0, 0, width, height, true, true, false, false, false, false);
        root = std::make_unique<GBaseView>(info);
        GView::TInfo viewInfo;
        viewInfo.Set(5, 0, 0, width, height, true, true, false, false, false, false);
        view = make(root.get(), viewInfo);
        root->Open(true, true, true);
        target = GImage::CreateBlank(width, height, kPixelFormatARGB);
        port = GPort::CreateForImage(target);
    }
    void Draw() { view->Draw(port.Get()); }
};

std::vector<float> Sine(size_t count, double cycles, double amplitude) {
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = float(amplitude * std::sin(2 * kPi * cycles * double(i) / double(count)));
    return out;
}

// The same filled, stroked polyline with Qt, to the zero line and closed.
void QtCurve(QPainter& painter, const std::vector<QPointF>& points, double zeroY, QColor line, QColor fill) {
    QPainterPath path;
    path.moveTo(points.front());
    for (const QPointF& p : points) path.lineTo(p);
    path.lineTo(points.back().x(), zeroY);
    path.lineTo(points.front().x(), zeroY);
    path.closeSubpath();
    painter.setPen(QPen(line, 1.0));
    painter.setBrush(fill);
    painter.drawPath(path);
}

// ---- The LFO display ----

void BM_LfoViewDraw(benchmark::State& state) {
    Scene<GAGKessaLfoGraphView> scene(116, 84, [](GView* parent, const GView::TInfo& info) {
        return new GAGKessaLfoGraphView(parent, info);
    });
    const std::vector<float> wave = Sine(200, 1, 0.45);
    scene.view->SetWaveform(wave.data(), wave.size());
    scene.view->GetLayer(0)->SetCachingMode(0);
    for (auto _ : state) scene.Draw();
    state.SetItemsProcessed(state.iterations());
}

void BM_QtLfoDraw(benchmark::State& state) {
    QImage image(116, 84, QImage::Format_ARGB32_Premultiplied);
    const std::vector<float> wave = Sine(200, 1, 0.45);
    std::vector<QPointF> points;
    for (size_t i = 0; i < wave.size(); ++i) points.push_back({i * 0.005 * 116, (0.5 - wave[i]) * 84});
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QtCurve(painter, points, 42, QColor(122, 157, 173), QColor(122, 157, 173, 0));
    }
    state.SetItemsProcessed(state.iterations());
}

// ---- An editor of six layers ----

class CSixLayers : public GAGLayerView {
public:
    CSixLayers(GView* parent, const TInfo& info) : GAGLayerView(parent, info, 0) {}

protected:
    void BuildLayers() override {
        const GAGLayer::PxRect all{0, 0, 354, 184};
        GAGLayer* back = NewLayer(0, all, all, {0, 0});
        GAGAsGrid::Create(back, 1);
        for (long id = 1; id <= 5; ++id) {
            GAGLayer* layer = NewLayer(id, all, all, {0, 0});
            GAGAsLine* line = GAGAsLine::Create(layer, 100, true);
            for (int i = 0; i < 8; ++i)
                line->AppendPoint(Point(layer, 200 + i, i / 7.0, 0.1 * id + 0.05 * (i % 2)));
            const double y = 0.15 * id;
            GAGAsBezier::Create(layer, 300, Point(layer, 301, 0.05, y), Point(layer, 302, 0.95, y),
                                Point(layer, 303, 0.3, y + 0.2), Point(layer, 304, 0.7, y - 0.1));
        }
        for (long i = 0; i < GetLayerCount(); ++i) GetLayerAt(i)->SetCachingMode(0);
    }

private:
    static GAGVsPoint* Point(GAGLayer* layer, long id, double x, double y) {
        return GAGVsPoint::Create(layer, id, GAGVsPoint::Binding(), 4, x, y);
    }
};

void BM_SixLayerViewDraw(benchmark::State& state) {
    Scene<CSixLayers> scene(354, 184, [](GView* parent, const GView::TInfo& info) {
        return new CSixLayers(parent, info);
    });
    for (auto _ : state) scene.Draw();
    state.SetItemsProcessed(state.iterations());
}

void BM_QtSixLayerDraw(benchmark::State& state) {
    QImage image(354, 184, QImage::Format_ARGB32_Premultiplied);
    auto px = [](double x, double y) { return QPointF(x * 354, (1 - y) * 184); };
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(100, 100, 100, 100), 1.0));
        for (int i = 0; i <= 10; ++i) {
            painter.drawLine(px(i / 10.0, 0), px(i / 10.0, 1));
            painter.drawLine(px(0, i / 10.0), px(1, i / 10.0));
        }
        for (int id = 1; id <= 5; ++id) {
            std::vector<QPointF> points;
            for (int i = 0; i < 8; ++i) points.push_back(px(i / 7.0, 0.1 * id + 0.05 * (i % 2)));
            QtCurve(painter, points, 184, QColor(50, 100, 150), QColor(50, 100, 150, 100));
            const double y = 0.15 * id;
            QPainterPath curve;
            curve.moveTo(px(0.05, y));
            curve.cubicTo(px(0.3, y + 0.2), px(0.7, y - 0.1), px(0.95, y));
            curve.lineTo(px(0.95, 0));
            curve.lineTo(px(0.05, 0));
            curve.closeSubpath();
            painter.drawPath(curve);
            for (QPointF p : {px(0.05, y), px(0.95, y), px(0.3, y + 0.2), px(0.7, y - 0.1)})
                painter.drawEllipse(p, 4, 4);
            for (const QPointF& p : points) painter.drawEllipse(p, 4, 4);
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// ---- Four layers of two 512-point curves ----

class CCurveLayers : public GAGLayerView {
public:
    CCurveLayers(GView* parent, const TInfo& info) : GAGLayerView(parent, info, 0) {}

protected:
    void BuildLayers() override {
        const GAGLayer::PxRect all{0, 0, 600, 300};
        for (long id = 0; id < 4; ++id) {
            GAGLayer* layer = NewLayer(id, all, all, {0, -0.5});
            layer->SetNmMinXY({0, -0.5});
            layer->SetNmMaxXY({1, 0.5});
            layer->SetCachingMode(0);
            GAGAsCustom::Create(layer, 1);
            GAGAsCustom::Create(layer, 2);
        }
    }
};

void BM_CurveLayersDraw(benchmark::State& state) {
    Scene<CCurveLayers> scene(600, 300, [](GView* parent, const GView::TInfo& info) {
        return new CCurveLayers(parent, info);
    });
    for (long id = 0; id < 4; ++id)
        for (long shape = 1; shape <= 2; ++shape) {
            const std::vector<float> wave = Sine(512, double(id + shape), 0.2 + 0.05 * double(shape));
            static_cast<GAGAsCustom*>(scene.view->GetLayer(id)->GetShape(shape))
                ->SetValues(1.0f / 512, wave.data(), wave.size());
        }
    for (auto _ : state) scene.Draw();
    state.SetItemsProcessed(state.iterations());
}

void BM_QtCurveLayersDraw(benchmark::State& state) {
    QImage image(600, 300, QImage::Format_ARGB32_Premultiplied);
    std::vector<std::vector<QPointF>> curves;
    for (int id = 0; id < 4; ++id)
        for (int shape = 1; shape <= 2; ++shape) {
            const std::vector<float> wave = Sine(512, double(id + shape), 0.2 + 0.05 * double(shape));
            std::vector<QPointF> points;
            for (size_t i = 0; i < wave.size(); ++i) points.push_back({double(i) / 512 * 600, (0.5 - wave[i]) * 300});
            curves.push_back(points);
        }
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const auto& points : curves) QtCurve(painter, points, 150, QColor(50, 100, 150), QColor(50, 100, 150, 100));
    }
    state.SetItemsProcessed(state.iterations());
}

// ---- Hover over a long curve ----

void BM_HoverOver5000Vertices(benchmark::State& state) {
    Scene<CCurveLayers> scene(600, 300, [](GView* parent, const GView::TInfo& info) {
        return new CCurveLayers(parent, info);
    });
    const std::vector<float> wave = Sine(5000, 3, 0.4);
    GAGLayer* layer = scene.view->GetLayer(0);
    auto* curve = static_cast<GAGAsCustom*>(layer->GetShape(1));
    curve->SetValues(1.0f / 5000, wave.data(), wave.size());
    float x = 0;
    for (auto _ : state) {
        x = x >= 599 ? 0 : x + 1;
        benchmark::DoNotOptimize(layer->MouseOver({x, 150}, kMouseInside));
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_LfoViewDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtLfoDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixLayerViewDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtSixLayerDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurveLayersDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtCurveLayersDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverOver5000Vertices)->Unit(benchmark::kMicrosecond);

}  // namespace
