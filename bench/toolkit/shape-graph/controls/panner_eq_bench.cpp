// The panner and the EQ graphs under their busiest calls:
// - one drag step of the panner's centre thumb in each action mode (free,
//   on its circle, on its line), and one step of a 64-member value sync:
//   goal under 100 us each;
// - SetBandPoints for ten curves of 512 points on the multi-band EQ: goal
//   under 1 ms for all ten;
// - a full redraw of the 249 x 249 panner (three filled thumbs over a
//   transparent field) beside QPainter drawing the same scene the same way
//   (off-screen, then copied out): goal within 2x of QPainter and under 2 ms.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/controls/multi_band_eq.h"
#include "toolkit/shape-graph/controls/surround_pan.h"
#include "toolkit/shape-graph/core/object.h"
#include "toolkit/shape-graph/shapes/point_xy.h"
#include "toolkit/shape-graph/values/point_handlers.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/value_model.h"
#include "toolkit/shape-graph/values/value_sync.h"
#include "toolkit/views/controls/value.h"

namespace {

namespace appkit = platform::appkit;

constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
constexpr int kSide = 249;
constexpr float kThumbRadius = 6;
const GRGB kThumbFill(255, 230, 180, 40);

appkit::MouseEvent Mouse(double x, double y, appkit::Modifiers keys = {}) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.modifiers = keys;
    return event;
}

// The surround editor's panner: angle and radius on control values 1 and 2,
// three thumbs on them.
struct Panner {
    CRecordingHost host;
    CRecordingRoot root{kSide, kSide};
    ZUZCtSurroundPan* pan = new ZUZCtSurroundPan(&root, 5, {0, 0, kSide, kSide}, "GraphSurroundPan");
    GRP<ZUZVmRational> linear = ZUZVmRational::Create(pan, 0, 1);
    GRP<ZUZVaRational> angle, radius;

    Panner() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        for (long id = 1; id <= 4; ++id) pan->SetValueObject(GValue::Create("", "", 0, 0, 3600, 1), id);
        pan->SetCoordSystem(0, ZUZCoordSystem::CreateFromRects("pan", {0, 0, kSide, kSide}, {0, 0, kSide, kSide},
                                                               {-124, 124, 125, -125}, {false, true}));
        pan->SetActiveCoordSystem(0);
        angle = ZUZVaRational::Create("Angle", 90, 1, kReadWrite, linear, 360, 270, -90, true, -1);
        radius = ZUZVaRational::Create("Radius", 40, 2, kReadWrite, linear, 175, 0, 88, false, -1);
        for (long key = 0; key < 3; ++key) {
            auto* thumb = new ZUZShPoint_XY("Point", pan, 0, key, GRP<ZUZValue>(radius.Get()),
                                            GRP<ZUZValue>(angle.Get()));
            thumb->SetValueHandler(0, ZUZVhPosition2D_RA::Create(GRP<ZUZValue>(radius.Get()),
                                                                 GRP<ZUZValue>(angle.Get())));
            thumb->SetRadius(kThumbRadius);
            thumb->SetFillColor(kThumbFill, 1, ZUZAppeareance::kKeyEnabled);
        }
        pan->Synchronize();
    }
};

// One drag step: the mouse moves a pixel around a circle under the thumb.
void BM_PannerDragStep(benchmark::State& state) {
    Panner p;
    const appkit::Modifiers keys[] = {{}, {true, false, false, false}, {true, true, false, false}};
    const appkit::Modifiers held = keys[state.range(0)];
    const double cx = 124, cy = 124 - 40;  // the thumbs at radius 40, angle 90
    p.root.OnHostModifiersChanged(GModifier(held));
    p.root.OnHostMouseDown(GMouseDownEvent(Mouse(cx, cy, held)));
    long step = 0;
    for (auto _ : state) {
        const double a = 0.01 * static_cast<double>(step++ % 400);
        p.root.OnHostMouseDrag(GMouseDragEvent(Mouse(cx + 20 * std::sin(a), cy + 5 * std::cos(a), held), {0, 0}));
        benchmark::ClobberMemory();
    }
    p.root.OnHostMouseUp(GMouseUpEvent(Mouse(cx, cy, held)));
}
BENCHMARK(BM_PannerDragStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

class SelectedTap : public ZUZObject {
public:
    explicit SelectedTap(ZUZGraphHost* host) : ZUZObject("tap", nullptr, 0, 0, host) {}
    bool IsSelected() const override { return true; }
};

class ShownHost : public ZUZGraphHost {
public:
    GRP<ZUZCoordSystem> GetCoordSystem() const override { return {}; }
    bool IsShown() const override { return true; }
    bool HasFrame() const override { return true; }
    bool InvalidatePxRect(const GGeoRect<float>&, long) override { return false; }
    GControl::GHotSpot GetHoverHotSpot() const override { return {}; }
};

// One member of 64 selected values moves; the other 63 follow.
void BM_ValueSync64(benchmark::State& state) {
    ShownHost host;
    GRP<GControl> control(new GControl(nullptr, 1, {0, 0, 10, 10}, 7, 0, 0, 0, 0));
    const GRP<ZUZVmRational> linear = ZUZVmRational::Create(control.Get(), 0, 1);
    const GRP<ZUZVsRational> sync = ZUZVsRational::Create(&host, &ZUZVsRational::HasSelectedObject);
    std::vector<GRP<ZUZObject>> taps;
    std::vector<GRP<ZUZVaRational>> members;
    for (long id = 1; id <= 64; ++id) {
        control->SetValueObject(GValue::Create("", "", 0, 0, 100000, 1), id);
        members.push_back(ZUZVaRational::Create("", 0.5, id, kReadWrite, linear, 1, 0, 1, false, -1));
        taps.emplace_back(new SelectedTap(&host));
        members.back()->AddObject(taps.back().Get());
        members.back()->AddSync(sync);
    }
    long step = 0;
    for (auto _ : state) {
        members[0]->SetValue(0.4 + 0.001 * static_cast<double>(step++ % 200), true, false, true);
        benchmark::ClobberMemory();
    }
    if (members[63]->GetValue() == 0.5) state.SkipWithError("the selection did not follow");
}
BENCHMARK(BM_ValueSync64)->Unit(benchmark::kMicrosecond);

// Ten band curves of 512 points replaced at once.
void BM_SetBandPoints10x512(benchmark::State& state) {
    constexpr int kBands = 10, kPoints = 512;
    CRecordingHost host;
    CRecordingRoot root{442, 178};
    auto* eq = new ZUZCtMultiBandEQ(&root, 5, {0, 0, 442, 178}, "GraphMultiBandEQ");
    root.AttachToHost(&host);
    root.Open(true, true, true);
    eq->SetCoordSystem(0, ZUZCoordSystem::CreateFromRects("eq", {0, 0, 442, 178}, {0, 0, 442, 178}, {0, 1, 1, 0},
                                                          {false, true}));
    eq->SetActiveCoordSystem(0);
    for (long band = 0; band < kBands; ++band) {
        auto* line = new ZUZShCustomLine_XYFGQ("band", eq, 0, band + 1);
        eq->AddBand(band, GRP<ZUZShCustomLine_XYFGQ>(line), {}, 0);
    }
    std::vector<double> xs(kPoints), ys(kPoints);
    long step = 0;
    for (auto _ : state) {
        const double shift = 0.001 * static_cast<double>(step++ % 100);
        for (long band = 0; band < kBands; ++band) {
            for (int i = 0; i < kPoints; ++i) {
                xs[i] = -0.1 + 1.2 * i / (kPoints - 1);
                ys[i] = 0.5 + 0.3 * std::exp(-std::pow((xs[i] - 0.1 * band - shift) / 0.05, 2));
            }
            // The accessors answer bands 0 to 3 on this class: the rest go
            // through their records, as a derived graph would.
            eq->FindBand(band)->line->SetPoints(kPoints, xs.data(), ys.data());
            if (band <= 3) eq->SetBandPoints(band, kPoints, xs.data(), ys.data());
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetBandPoints10x512)->Unit(benchmark::kMicrosecond);

void BM_PannerRedraw(benchmark::State& state) {
    Panner p;
    GRP<GImage> target = GImage::CreateBlank(kSide, kSide, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(target);
    for (auto _ : state) {
        p.pan->Draw(port.Get());
        benchmark::ClobberMemory();
    }
    GRGB pixel;
    if (!target->GetPixel(124, 124 - 40, pixel) || pixel.a == 0) state.SkipWithError("the panner drew no thumb");
}
BENCHMARK(BM_PannerRedraw)->Unit(benchmark::kMicrosecond);

void BM_PannerRedrawQPainter(benchmark::State& state) {
    QImage target(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    const QColor fill(kThumbFill.r, kThumbFill.g, kThumbFill.b, kThumbFill.a);
    for (auto _ : state) {
        QImage offscreen(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
        offscreen.fill(Qt::transparent);
        {
            QPainter painter(&offscreen);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            for (int thumb = 0; thumb < 3; ++thumb) painter.drawEllipse(QPointF(124, 124 - 40), kThumbRadius, kThumbRadius);
        }
        QPainter copy(&target);
        copy.drawImage(0, 0, offscreen);
        copy.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PannerRedrawQPainter)->Unit(benchmark::kMicrosecond);

}  // namespace
