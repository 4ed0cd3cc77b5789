// A drawbar bank in a real host view on an off-screen window, one bar
// dragged with Qt's test events as a user pulls it: the value follows the
// pointer's height and the bar with its handle is redrawn at its new place
// in the window.

#include <QApplication>
#include <QTest>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/views/special/arc_knob2.h"
#include "toolkit/views/special/multi_drawbar.h"

namespace {

namespace appkit = platform::appkit;

constexpr int kWindowWidth = 190, kWindowHeight = 150;
constexpr int kLeft = 10, kTop = 30, kBankWidth = 170, kBankHeight = 110;
constexpr long kStops = 8;
constexpr GRGB kWhite(255, 255, 255, 255), kShaft(255, 150, 110, 60), kSlot(255, 20, 20, 20),
    kOverlay(255, 190, 160, 110);
constexpr GRGB kHandles[3] = {GRGB(255, 245, 240, 225), GRGB(255, 35, 30, 30), GRGB(255, 170, 25, 25)};

GRP<GImage> Flat(long width, long height, GRGB colour) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    image->Fill(colour);
    return image;
}

class OrganControlsGuiTest : public guitest::GuiTest {
protected:
    static QColor PixelAt(appkit::Window& window, int x, int y) {
        return appkit::widgetOf(window)->grab().toImage().pixelColor(x, y);
    }
    static QColor Colour(GRGB c) { return QColor(c.r, c.g, c.b); }
    // The centre of bar i's handle at a value, in the window, from the
    // bar's place (9 + 17 i) and its rise (64 pixels over the range).
    static QPoint HandleCentre(int i, long value) {
        const int rise = static_cast<int>(64 * value / kStops);
        return {kLeft + 9 + 17 * i + 8, kTop + kBankHeight - rise - 26 + 10};
    }
};

TEST_F(OrganControlsGuiTest, DraggingADrawbarUpPullsItAndItsHandleToThePointer) {
    GView::TInfo info;
    info.Set(0, 0, 0, kWindowWidth, kWindowHeight, true, true, true, true, false, false);
    GBaseView root(info);
    new CLoggingView(&root, 9, {0, 0, kWindowWidth, kWindowHeight}, nullptr, "background", kWhite);
    GView::TInfo bankInfo;
    bankInfo.Set(5, kLeft, kTop, kBankWidth, kBankHeight, true, true, false, false, false, false);
    auto* bank = new GMPL5MultiDrawbar(&root, bankInfo, 7, 9);
    for (long i = 0; i < 9; ++i) bank->SetMaxValue(kStops, i);
    bank->SetImage(1, Flat(15, kBankHeight, kShaft), 0);
    bank->SetImage(2, Flat(17, 4, kSlot), 0);
    bank->SetImage(3, Flat(15, 3, kOverlay), 0);
    for (long h = 0; h < 3; ++h) bank->SetImage(4 + h, Flat(17, 20, kHandles[h]), 0);
    root.Open(true, true, true);

    appkit::Window window({kWindowWidth, kWindowHeight}, appkit::WindowStyle::titled);
    auto* view = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWindowWidth, kWindowHeight}}));
    root.AttachToHost(view);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*view);
    // Bar 4 carries the red handle (colour 3, image 6).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return PixelAt(window, HandleCentre(4, 0).x(), HandleCentre(4, 0).y()) == Colour(kHandles[2]); },
        2000));
    EXPECT_EQ(PixelAt(window, HandleCentre(3, 0).x(), HandleCentre(3, 0).y()), Colour(kHandles[1]));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_views_organ_controls_gui_tests", "drawbars-down");

    // Bar 4 grabbed by its handle and pulled up until the pointer is 24
    // pixels below the top of the bank: floor(8 - 8 x 24 / 64 + 0.5) = 5.
    const QPoint press = HandleCentre(4, 0);
    QTest::mousePress(widget, Qt::LeftButton, {}, press);
    for (int y = press.y() - 8; y >= kTop + 24; y -= 8) {
        const QPointF at(press.x(), y);
        QMouseEvent drag(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &drag);
    }
    const QPointF last(press.x(), kTop + 24);
    QMouseEvent drag(QEvent::MouseMove, last, widget->mapToGlobal(last), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &drag);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, last.toPoint());
    root.RunUpdate();

    EXPECT_EQ(bank->GetValue(4), 5);
    EXPECT_EQ(bank->GetValue(3), 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return PixelAt(window, HandleCentre(4, 5).x(), HandleCentre(4, 5).y()) == Colour(kHandles[2]); },
        2000));
    // Below the raised bar the bank's background shows; the neighbour stays down.
    EXPECT_EQ(PixelAt(window, HandleCentre(4, 0).x(), kTop + kBankHeight - 4), Colour(kWhite));
    EXPECT_EQ(PixelAt(window, HandleCentre(3, 0).x(), HandleCentre(3, 0).y()), Colour(kHandles[1]));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_views_organ_controls_gui_tests", "drawbar-4-pulled");

    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

// A ring of radii 15 to 19 about (21, 21), opaque only on the ring.
GRP<GImage> RingImage(GRGB colour) {
    GRP<GImage> ring = GImage::CreateBlank(42, 42, kPixelFormatARGB);
    ring->Fill(GRGB(0, 0, 0, 0));
    for (long y = 0; y < 42; ++y)
        for (long x = 0; x < 42; ++x) {
            const double d = std::hypot(x + 0.5 - 21, y + 0.5 - 21);
            if (d >= 15 && d <= 19) ring->SetPixel(x, y, colour, GMode(kModeSrc, 255));
        }
    return ring;
}

TEST_F(OrganControlsGuiTest, DraggingAnArcKnobUpSweepsItsRingFurther) {
    constexpr int kWidth = 90, kHeight = 100, kKnobLeft = 24, kKnobTop = 12;
    constexpr GRGB kRing(255, 230, 140, 20);
    GView::TInfo info;
    info.Set(0, 0, 0, kWidth, kHeight, true, true, true, true, false, false);
    GBaseView root(info);
    new CLoggingView(&root, 9, {0, 0, kWidth, kHeight}, nullptr, "background", GRGB(255, 40, 44, 52));
    GView::TInfo knobInfo;
    knobInfo.Set(5, kKnobLeft, kKnobTop, 42, 76, true, true, false, false, false, false);
    auto* knob = new GArcKnob2(&root, knobInfo, 7, {21, 21}, 20, 223, -43, GSliderRadial::kClockwise);
    knob->SetInnerRadius(14, 0);
    knob->SetOuterRadius(19, 0);
    knob->SetMaxValue(266, 0);  // a degree a step
    knob->SetValue(133, false, false, false, 0, 0);
    knob->SetImage(1, RingImage(kRing), 0);
    root.Open(true, true, true);

    appkit::Window window({kWidth, kHeight}, appkit::WindowStyle::titled);
    auto* view = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWidth, kHeight}}));
    root.AttachToHost(view);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*view);
    // A point of the ring at an angle (degrees, 90 up), in the window.
    auto ringAt = [&](double angle) {
        const double a = angle * std::numbers::pi / 180;
        return QPoint(kKnobLeft + static_cast<int>(std::lround(21 + 17 * std::cos(a) - 0.5)),
                      kKnobTop + static_cast<int>(std::lround(21 - 17 * std::sin(a) - 0.5)));
    };
    auto ringShown = [&](double angle) {
        const QPoint p = ringAt(angle);
        return PixelAt(window, p.x(), p.y()) == Colour(kRing);
    };
    // Half-way: the ring swept from 223 degrees down to 90.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ringShown(180); }, 2000));
    EXPECT_FALSE(ringShown(45));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_views_organ_controls_gui_tests", "arc-knob-half");

    // 48 pixels up of the 96 above the pressed value: half-way on to the
    // maximum, 133 + 133 / 2 = 200 (the ring then reaches 223 - 200 = 23 degrees).
    const QPoint press(kKnobLeft + 21, kKnobTop + 30);
    QTest::mousePress(widget, Qt::LeftButton, {}, press);
    for (int dy = 8; dy <= 48; dy += 8) {
        const QPointF at(press.x(), press.y() - dy);
        QMouseEvent drag(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &drag);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, press - QPoint(0, 48));
    root.RunUpdate();
    EXPECT_EQ(knob->GetValue(0), 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ringShown(45); }, 2000));
    EXPECT_FALSE(ringShown(0));
    EXPECT_FALSE(ringShown(270));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_views_organ_controls_gui_tests", "arc-knob-dragged");

    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

}  // namespace
