// The goniometer in a real host view on an off-screen window: points from
// the goniometer's measurement of a stereo signal glow on screen over the
// black picture with its scale lines; a vertical drag moves the bound
// value a tenth of a step per pixel, upwards raising it, and an
// option-click puts it back to its default.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <vector>

#include "dsp/gonio_meter_dsp.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "toolkit/editors/meters/fx_gonio_meter.h"
#include "toolkit/foundation/timers.h"
#include "toolkit/views/core/root_view.h"

namespace {

namespace appkit = platform::appkit;

constexpr int kWidth = 240, kHeight = 220;
constexpr int kLeft = 20, kTop = 10, kSize = 200;
constexpr long kDefault = 30, kStart = 50;
constexpr GRGB kScaleGrey(255, 90, 90, 90);

struct Editor {
    GView::TInfo info = [] {
        GView::TInfo i;
        i.Set(0, 0, 0, kWidth, kHeight, true, true, true, true, false, false);
        return i;
    }();
    GBaseView root{info};
    GFXGonioMeter* meter;

    Editor() {
        GView::TInfo at;
        at.Set(1, kLeft, kTop, kSize, kSize, true, true, false, false, false, false);
        meter = new GFXGonioMeter(&root, at, 1);
        meter->SetValueRange(kStart, 0, 100, 0);
        meter->SetResetValue(kDefault, 0);
        meter->SetColour(GRGB(255, 255, 255, 255));
        GILine grey;
        grey.SetColor(kScaleGrey);
        grey.SetWidth(1);
        // The mid axis and the two channel diagonals.
        meter->AddScaleLine(0, {100, 0}, {100, 200}, {}, "", grey, GIText());
        meter->AddScaleLine(1, {0, 0}, {200, 200}, {}, "", grey, GIText());
        meter->AddScaleLine(2, {200, 0}, {0, 200}, {}, "", grey, GIText());
        root.Open(true, true, true);
    }
};

// A stereo tone whose right channel lags a quarter turn: the picture is a
// circle-like ellipse round the centre.
std::vector<float> Points(CGonioMeterDSP& dsp, long& count) {
    constexpr long kBlock = 256;
    std::vector<float> left(kBlock), right(kBlock), outL(kBlock), outR(kBlock);
    for (long block = 0; block < 8; ++block) {
        for (long i = 0; i < kBlock; ++i) {
            const double phase = 2 * M_PI * 220.0 * double(block * kBlock + i) / 44100.0;
            left[size_t(i)] = float(0.8 * std::sin(phase));
            right[size_t(i)] = float(0.8 * std::cos(phase));
        }
        float* ins[] = {left.data(), right.data()};
        float* outs[] = {outL.data(), outR.data()};
        TBufferList list{int32_t(block * kBlock), int32_t(kBlock), ins, outs};
        dsp.ProcessBlock(list);
    }
    count = dsp.GetAvailablePoints();
    const float* buffer = dsp.FillExchangeBuffer(count, &count);
    return std::vector<float>(buffer, buffer + 2 * dsp.GetCapacity());
}

class GonioMeterGui : public guitest::GuiTest {
protected:
    QImage Grab() const { return widget_->grab().toImage().convertToFormat(QImage::Format_RGBA8888); }
    int Brightness(QPoint at) const {
        const QColor c = Grab().pixelColor(at);
        return (c.red() + c.green() + c.blue()) / 3;
    }
    void Drag(QPoint from, const std::vector<QPoint>& through) {
        QTest::mousePress(widget_, Qt::LeftButton, {}, from);
        for (const QPoint& at : through) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), widget_->mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(widget_, &move);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, {}, through.back());
    }

    Editor editor_;
    QWidget* widget_ = nullptr;
};

TEST_F(GonioMeterGui, MeasuredPointsGlowAndADragMovesTheBoundValue) {
    appkit::Window window({kWidth, kHeight}, appkit::WindowStyle::titled);
    auto* host = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWidth, kHeight}}));
    editor_.root.AttachToHost(host);
    window.orderFront();
    widget_ = appkit::widgetOf(*host);
    GFXGonioMeter& meter = *editor_.meter;
    meter.SetTraceRect(0, 0, kSize, kSize);
    meter.SetActive(true);
    ASSERT_TRUE(meter.IsActive());

    CGonioMeterDSP dsp(44100.0f, 2, 256, 10000);
    dsp.SetThreshold(0.15f);
    long count = 0;
    const std::vector<float> exchange = Points(dsp, count);
    ASSERT_GT(count, 20);
    meter.SetPoints(exchange.data(), exchange.data() + count, count);
    GIdlerMixin::PulseAll(GPulseRecord{});
    meter.Invalidate();
    editor_.root.RunUpdate();

    // x = 0.5 x 0.7071 x 0.8 (cos - sin), y = 0.5 x 0.7071 x 0.8 (sin + cos):
    // a circle of radius 0.5 x 0.8 = 0.4 before the mapping v x 0.5 + 0.5,
    // so 0.2 of the size round the centre.
    const int radius = int(std::lround(0.2 * kSize));
    const QPoint centre(kLeft + kSize / 2, kTop + kSize / 2);
    const std::vector<QPoint> onCircle = {centre + QPoint(radius, 0), centre + QPoint(-radius, 0),
                                          centre + QPoint(0, radius), centre + QPoint(0, -radius)};
    for (const QPoint& at : onCircle)
        EXPECT_TRUE(QTest::qWaitFor([&] { return Brightness(at) > 150; }, 3000)) << at.x() << "," << at.y();
    // Inside the circle, away from the scale lines, the picture stays black.
    EXPECT_LT(Brightness(centre + QPoint(radius / 2, radius / 4)), 20);
    // A scale line shows through beyond the circle.
    EXPECT_NEAR(Brightness(QPoint(centre.x(), kTop + 5)), kScaleGrey.r, 45);
    guitest::saveScreenshot(widget_, "toolkit_fx_meters_gui_tests", "goniometer-trace");

    // Upwards by 100 pixels: 50 + 100 x 0.1.
    const QPoint press = centre + QPoint(40, 60);
    Drag(press, {press + QPoint(0, -30), press + QPoint(0, -100)});
    EXPECT_EQ(meter.GetValue(0), kStart + 10);
    // Downwards from there by 50: 60 - 5.
    Drag(press, {press + QPoint(0, 50)});
    EXPECT_EQ(meter.GetValue(0), kStart + 5);

    QTest::mouseClick(widget_, Qt::LeftButton, Qt::AltModifier, press);
    EXPECT_EQ(meter.GetValue(0), kDefault);

    // The afterglow fades once the picture has been shown.
    const int before = Brightness(onCircle[0]);
    meter.Invalidate();
    editor_.root.RunUpdate();
    for (int i = 0; i < 6; ++i) GIdlerMixin::PulseAll(GPulseRecord{});
    meter.Invalidate();
    editor_.root.RunUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Brightness(onCircle[0]) < before; }, 3000));
    guitest::saveScreenshot(widget_, "toolkit_fx_meters_gui_tests", "goniometer-faded");

    meter.SetActive(false);
    editor_.root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

}  // namespace
