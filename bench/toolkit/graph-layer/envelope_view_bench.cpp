// The envelope view of 406 x 206 as its editor shows it: two layers of 29
// shapes each (the second drawn behind the first), the time grid at its
// finest step (a musical axis zoomed in beyond 8), every layer drawn live.
// Beside it QPainter draws the same paths (two filled curves of four
// stages, ten diamonds, ten Def lines, the grid lines) into a QImage of the
// same size. Also one drag step (a stage time written, the later
// breakpoints following, a redraw) and the worst-case grid alone: the
// largest range (40000), the smallest step (25 / 1000) at the largest zoom.
// The goals: the full redraw and the drag step within 2x of QPainter and
// under 2 ms, the worst-case grid under 1 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <memory>
#include <vector>

#include "toolkit/drawing/port.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/shapes/grid_shape.h"
#include "toolkit/graph-layer/synth-editor/kessa_envelope_view.h"
#include "toolkit/views/core/root_view.h"

namespace {

constexpr long kWidth = 406, kHeight = 206;

struct EnvelopeScene {
    std::unique_ptr<GBaseView> root;
    GAGKessaEnvelopeView* view = nullptr;
    GRP<GImage> target;
    GRP<GPort> port;
    EnvelopeScene() {
        GView::TInfo info;
        info.Set(0, 0, 0, kWidth, kHeight, true, true, false, false, false, false);
        root = std::make_unique<GBaseView>(info);
        GView::TInfo viewInfo;
        viewInfo.Set(5, 0, 0, kWidth, kHeight, true, true, false, false, false, false);
        view = new GAGKessaEnvelopeView(root.get(), viewInfo, 1000.0f, 1000.0f);
        for (long v : {0L, GAGKessaEnvelopeView::kValueStride}) {
            for (long id = 2; id <= 27; ++id) view->SetValueRange(0, 0, 100, id + v);
            for (long k = 1; k <= 4; ++k) view->SetValueRange(1000, 0, 2000, 4 * k + 4 + v);
            const long levels[] = {50, 100, 50, 75, 0};
            view->SetValueRange(levels[0], 0, 100, 7 + v);
            for (long k = 1; k <= 4; ++k) view->SetValueRange(levels[k], 0, 100, 4 * k + 7 + v);
            view->SetValueRange(1, 0, 4, 24 + v);
            view->SetValueRange(3, 0, 4, 25 + v);
            view->SetValueRange(4, 0, 4, 26 + v);
            view->SetValueRange(1, 0, 1, 28 + v);  // musical
            view->SetValueRange(100, 0, 1000, 29 + v);
            view->SetValueRange(1, 0, 1, 30 + v);
        }
        view->SetValueRange(0, 0, 1, 0);
        view->SetValueRange(0, 0, 1, 1);
        root->Open(true, true, true);
        for (long id : {1L, 25L, 26L}) view->OnValueChanged(id, false);
        // Zoomed in beyond 8: the grid's finest step.
        view->SetNmZoom({9, 1});
        view->UpdateZoomAndGrid();
        target = GImage::CreateBlank(kWidth, kHeight, kPixelFormatARGB);
        port = GPort::CreateForImage(target);
    }
    void Draw() { view->Draw(port.Get()); }
};

void BM_EnvelopeViewDraw(benchmark::State& state) {
    EnvelopeScene scene;
    for (auto _ : state) scene.Draw();
    state.SetItemsProcessed(state.iterations());
}

void BM_EnvelopeViewDragStep(benchmark::State& state) {
    EnvelopeScene scene;
    long time = 1000;
    for (auto _ : state) {
        time = time == 1000 ? 1010 : 1000;
        scene.view->SetValue(time, false, false, false, 12, 0);
        scene.Draw();
    }
    state.SetItemsProcessed(state.iterations());
}

// The same picture's paths with Qt: per envelope a filled curve of four
// stages, five diamonds, five vertical lines, an arrow line; the grid's
// vertical lines at the same step.
void BM_QtEnvelopeDraw(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const double w = kWidth - 6, h = kHeight - 6, zoom = 9;
    auto px = [&](double t, double level) { return QPointF(3 + t / 8000 * w * zoom, 3 + (1 - level) / 2 * h); };
    const double levels[] = {0, 1, 0, 0.5, -1};
    // 25 / scale 100 is 0.11 px at this zoom: the grid draws every 4 x 4 x
    // 4th line, 7.2 px apart.
    const double step = 0.25 * 64;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(100, 100, 100, 80), 1.0));
        const double visible = 8000 / zoom;
        for (double t = 0; t <= visible; t += step) painter.drawLine(px(t, 1), px(t, -1));
        for (int e = 0; e < 2; ++e) {
            QPainterPath curve;
            curve.moveTo(px(0, levels[0]));
            for (int k = 1; k < 5; ++k) curve.lineTo(px(1000.0 * k, levels[k]));
            curve.lineTo(px(4000, 0));
            curve.lineTo(px(0, 0));
            curve.closeSubpath();
            painter.setPen(QPen(QColor(122, 157, 173), 0.5));
            painter.setBrush(QColor(122, 157, 173, 100));
            painter.drawPath(curve);
            for (int k = 0; k < 5; ++k) {
                const QPointF p = px(1000.0 * k, levels[k]);
                QPainterPath diamond;
                diamond.moveTo(p.x() - 3, p.y());
                diamond.lineTo(p.x(), p.y() - 3);
                diamond.lineTo(p.x() + 3, p.y());
                diamond.lineTo(p.x(), p.y() + 3);
                diamond.closeSubpath();
                painter.drawPath(diamond);
                painter.drawLine(px(1000.0 * k, -1), px(1000.0 * k, 1));
            }
            painter.drawLine(px(1000, 0), px(3000, 0));
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// The grid alone at its extremes.
class CGridOnly : public GAGLayerView {
public:
    CGridOnly(GView* parent, const TInfo& info) : GAGLayerView(parent, info, 0) {}

protected:
    void BuildLayers() override {
        GAGLayer* layer = NewLayer(0, {0, 0, kWidth, kHeight}, {3, 3, kWidth - 3, kHeight - 3}, {0, -1});
        layer->SetNmMinXY({0, -1});
        layer->SetNmMaxXY({40000, 1});
        layer->SetMaxZoom({400, 1});
        layer->SetNmZoom({400, 1});
        layer->SetCachingMode(0);
        GAGAsGrid* grid = GAGAsGrid::Create(layer, 24);
        grid->SetStepX(25.0 / 1000.0);
        grid->SetStepY(0);
        grid->SetDivisionsX(4);
        grid->ShowHorizontalLines(false);
    }
};

void BM_WorstCaseGrid(benchmark::State& state) {
    std::unique_ptr<GBaseView> root;
    GView::TInfo info;
    info.Set(0, 0, 0, kWidth, kHeight, true, true, false, false, false, false);
    root = std::make_unique<GBaseView>(info);
    GView::TInfo viewInfo;
    viewInfo.Set(5, 0, 0, kWidth, kHeight, true, true, false, false, false, false);
    auto* view = new CGridOnly(root.get(), viewInfo);
    root->Open(true, true, true);
    GRP<GImage> target = GImage::CreateBlank(kWidth, kHeight, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(target);
    GAGShape* grid = view->GetLayer(0)->GetShape(24);
    for (auto _ : state) grid->Draw(*port);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_EnvelopeViewDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnvelopeViewDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtEnvelopeDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCaseGrid)->Unit(benchmark::kMicrosecond);
