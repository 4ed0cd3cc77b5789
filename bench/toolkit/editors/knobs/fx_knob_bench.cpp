// One drag step on an effect knob of the factories' size (radius 24 in a
// 60 x 60 control, from 250 degrees clockwise to -70), from the mouse event
// to the redrawn pixels: the thumb dragged between two angles, the value
// arc drawn outside the pie that hides the rest of the turn (as a copy of
// the arc picture cut by that pie would show it), the thumb's film-strip
// tile drawn over it and the result put into the editor's screen image.
// Once the whole knob is on the screen, a step draws only the part that
// changed: the two thumb places and the sector of the arc between the two
// angles (here 25 x 32 pixels of the 60 x 60).
// Beside it, QPainter draws the same pie, arc and thumb into a QImage, the
// whole knob each step.
// Times per step in microseconds; the goals are under 10 us a step and
// within twice QPainter's time.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdlib>

#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/views/core/root_view.h"

namespace {

constexpr int kSize = 60;
constexpr float kCentre = 30, kRadius = 24;
constexpr float kStart = 250, kEnd = -70;
constexpr int kThumb = 12;
constexpr long kFrames = 31;
// The two thumb angles the pointer moves between, 20 degrees apart.
constexpr float kAngleA = 80, kAngleB = 100;

GGeoPoint<float> OnRing(float degrees) {
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(kCentre + kRadius * std::cos(radians)),
            static_cast<float>(kCentre - kRadius * std::sin(radians))};
}

// Opaque pixels of varied colours, so that no blend takes a shortcut.
GRP<GImage> Picture(long width, long height, uint8_t salt) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    uint8_t* data = image->GetData();
    for (int32_t i = 0; i < image->GetBufferLength(); ++i) data[i] = uint8_t(i * 7 + salt) | 0x3;
    for (int32_t i = 0; i < image->GetBufferLength(); i += 4) data[i] = 255;
    return image;
}

GRP<GImage> ThumbStrip() {
    GRP<GImage> strip = Picture(kFrames * (kThumb + 1) + 1, kThumb + 2, 5);
    strip->SetTileGrid(kFrames, 1, kThumb, kThumb);
    return strip;
}

platform::appkit::MouseEvent At(const GGeoPoint<float>& p) {
    platform::appkit::MouseEvent event;
    event.location = {p.x, p.y};
    return event;
}

// The editor's background picture under the knob.
class CBackground : public GView {
public:
    CBackground(GView* parent, const GGeoRect<float>& frame)
        : GView(parent, 9, frame), picture_(Picture(long(frame.Width()), long(frame.Height()), 9)) {}
    void Draw(GPort* port) override {
        picture_->SetPosition(0, 0);
        port->DrawDrawable(picture_.Get(), 1.0f);
    }

private:
    GRP<GImage> picture_;
};

void BM_FXKnobDragStep(benchmark::State& state) {
    GView::TInfo info;
    info.Set(0, 0, 0, kSize, kSize, true, true, true, true, false, false);
    GBaseView root(info);
    new CBackground(&root, GGeoRect<float>(0, 0, kSize, kSize));
    GView::TInfo knobInfo;
    knobInfo.Set(1, 0, 0, kSize, kSize, true, true, false, false, false, false);
    auto* knob = new GFXKnob(&root, knobInfo, 1, {kCentre, kCentre}, kRadius, kStart, kEnd, GSliderRadial::kClockwise);
    knob->SetValueRange(160, 0, 320, 0);
    knob->SetImage(GFXKnob::kThumbImage, ThumbStrip(), 0);
    knob->SetThumbOffset({kThumb / 2, kThumb / 2}, 0);
    knob->SetImage(GFXKnob::kArcImage, Picture(kSize, kSize, 3), 0);
    root.Open(true, true, true);
    root.RedrawAll();
    root.OnHostMouseDown(GMouseDownEvent(At(OnRing(90))));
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

// ---- The same picture drawn by QPainter ----

QGuiApplication& QtApplication() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fx_knob_bench";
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

// Per step: a copy of the background, a copy of the arc with the pie over
// the rest of the turn cleared, the arc over the background, the thumb
// tile over that, and the result onto the screen image.
void BM_QPainterKnobStep(benchmark::State& state) {
    QtApplication();
    const QImage background = QtPicture(kSize, kSize, 9);
    const QImage arcPicture = QtPicture(kSize, kSize, 3);
    const QImage strip = QtPicture(int(kFrames) * (kThumb + 1) + 1, kThumb + 2, 5);
    QImage screen(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    const float reach = std::max(1.2f * std::hypot(kCentre, kCentre), std::hypot(float(kSize), float(kSize)));
    const QRectF pieBox(kCentre - reach, kCentre - reach, 2 * reach, 2 * reach);
    bool toB = true;
    for (auto _ : state) {
        const float value = toB ? kAngleB : kAngleA;
        toB = !toB;
        QImage canvas = background.copy();
        QImage arc = arcPicture.copy();
        {
            QPainter cut(&arc);
            cut.setRenderHint(QPainter::Antialiasing);
            cut.setCompositionMode(QPainter::CompositionMode_Clear);
            QPainterPath pie;
            pie.moveTo(kCentre, kCentre);
            // From the value on clockwise round to the start: Qt's angles
            // grow counter-clockwise, so a negative sweep.
            const float sweep = -std::fmod(value - kStart + 720.0f, 360.0f);
            pie.arcTo(pieBox, value, sweep);
            pie.closeSubpath();
            cut.fillPath(pie, Qt::black);
        }
        {
            QPainter paint(&canvas);
            paint.drawImage(0, 0, arc);
            const int column = int(kFrames * value / 360.0f);
            const GGeoPoint<float> at = OnRing(value);
            paint.drawImage(QPointF(at.x - kThumb / 2, at.y - kThumb / 2), strip,
                            QRectF(column * (kThumb + 1) + 1, 1, kThumb, kThumb));
        }
        QPainter onScreen(&screen);
        onScreen.drawImage(0, 0, canvas);
        onScreen.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}

BENCHMARK(BM_FXKnobDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPainterKnobStep)->Unit(benchmark::kMicrosecond);

}  // namespace
