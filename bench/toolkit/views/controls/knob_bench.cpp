// One drag step on a knob of 120 x 120, from the mouse event to the
// redrawn pixels: the toolkit's knob turned along its ring, drawn from a
// face picture and a 31-frame cap strip into the editor's screen image,
// beside Qt's QDial of the same size taking the same move and painting
// itself into an image. Times per step in microseconds; the goal is no
// slower than the dial and under a millisecond.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDial>
#include <QImage>
#include <QMouseEvent>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_radial.h"
#include "toolkit/views/core/root_view.h"

namespace {

constexpr int kSize = 120;
constexpr int kCapSize = 64;
constexpr long kCapFrames = 31;
constexpr float kRadius = 40;
// The two ring points the pointer moves between, 20 degrees apart.
constexpr float kAngleA = 80, kAngleB = 100;

GGeoPoint<float> OnRing(float degrees) {
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(kSize / 2 + kRadius * std::cos(radians)),
            static_cast<float>(kSize / 2 - kRadius * std::sin(radians))};
}

GRP<GImage> Picture(long width, long height, uint8_t salt) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    uint8_t* data = image->GetData();
    for (int32_t i = 0; i < image->GetBufferLength(); ++i) data[i] = uint8_t(i * 7 + salt) | 0x3;
    return image;
}

// A strip of frames with the one-pixel separators of decoded pictures.
GRP<GImage> CapStrip() {
    GRP<GImage> strip = Picture(kCapFrames * (kCapSize + 1) + 1, kCapSize + 2, 5);
    strip->SetTileGrid(kCapFrames, 1, kCapSize, kCapSize);
    return strip;
}

// An image-drawn knob: the face, then the cap frame of the value angle.
class CBenchKnob : public GSliderRadial, public GImageArrayMixin {
public:
    CBenchKnob(GView* parent, const Rect& frame) : GSliderRadial(parent, 1, frame, 1, 1) {
        AddGeometrie({kSize / 2, kSize / 2}, kRadius, 225, 225, 315, kClockwise, 0);
        SetValueRange(50, 0, 100, 0);
        SetImage(0, Picture(kSize, kSize, 3), 0);
        SetImage(1, CapStrip(), 0);
    }
    GHotSpot HitTestHotSpot(const Point&) override { return {kRingPart, 0}; }
    void Draw(GPort* port) override {
        DrawImageInPort(port, {0, 0}, 0);
        const float half = kCapSize / 2.0f;
        DrawImageFrameNormInPort(port, {kSize / 2 - half, kSize / 2 - half}, 1, GetValueAngleWithOffset(0) / 360.0f,
                                 0);
    }
};

platform::appkit::MouseEvent At(const GGeoPoint<float>& p) {
    platform::appkit::MouseEvent event;
    event.location = {p.x, p.y};
    return event;
}

void BM_KnobDragStep(benchmark::State& state) {
    GView::TInfo info;
    info.Set(0, 0, 0, kSize, kSize, true, true, true, true, false, false);
    GBaseView root(info);
    auto* knob = new CBenchKnob(&root, {0, 0, kSize, kSize});
    root.Open(true, true, true);
    root.RedrawAll();
    root.OnHostMouseDown(GMouseDownEvent(At(OnRing(kAngleA))));
    bool toB = true;
    long changes = 0;
    for (auto _ : state) {
        const long before = knob->GetValue(0);
        root.OnHostMouseDrag(GMouseDragEvent(At(OnRing(toB ? kAngleB : kAngleA)), {0, 0}));
        changes += knob->GetValue(0) != before;
        toB = !toB;
        benchmark::DoNotOptimize(root.GetScreenImage()->GetData());
    }
    root.OnHostMouseUp(GMouseUpEvent(At(OnRing(kAngleA))));
    state.counters["redrawn"] = benchmark::Counter(double(changes) / double(state.iterations()));
}

// ---- The same drag on Qt's dial ----

QApplication& QtApplication() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "knob_bench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

void SendMouse(QWidget* widget, QEvent::Type type, const GGeoPoint<float>& p, Qt::MouseButtons buttons) {
    const QPointF at(p.x, p.y);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void BM_QtDialDragStep(benchmark::State& state) {
    QtApplication();
    QDial dial;
    dial.resize(kSize, kSize);
    dial.setRange(0, 100);
    dial.setValue(50);
    dial.show();
    QImage screen(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    SendMouse(&dial, QEvent::MouseButtonPress, OnRing(kAngleA), Qt::LeftButton);
    bool toB = true;
    long changes = 0;
    for (auto _ : state) {
        const int before = dial.value();
        SendMouse(&dial, QEvent::MouseMove, OnRing(toB ? kAngleB : kAngleA), Qt::LeftButton);
        dial.render(&screen);
        changes += dial.value() != before;
        toB = !toB;
        benchmark::DoNotOptimize(screen.constBits());
    }
    SendMouse(&dial, QEvent::MouseButtonRelease, OnRing(kAngleA), Qt::NoButton);
    state.counters["redrawn"] = benchmark::Counter(double(changes) / double(state.iterations()));
}

BENCHMARK(BM_KnobDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtDialDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
