// A tempo-style seven-segment readout in a real host view on an off-screen
// window, dragged with Qt's test events as a user drags a digit: the value
// follows at the digit's sensitivity, the editor's listener turns it into
// the new text, and the new digits reach the window.

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "tests/toolkit/views/special/seven_segment_fixture.h"
#include "toolkit/views/special/seven_segment.h"

namespace {

namespace appkit = platform::appkit;
using namespace segtest;

constexpr int kLeft = 20, kTop = 20;  // the readout in the window

// What the editor shell does with the readout's value messages: the value
// is tenths of a beat per minute, shown with one decimal.
struct ShellStandIn : GListener {
    GEdit7Segment* readout = nullptr;
    std::vector<long> values;
    void Message(GChangeMessage& m) override {
        if (m.GetId() <= 0) return;
        values.push_back(m.GetValue());
        ShowValue(readout, m.GetValue());
    }
    static void ShowValue(GEdit7Segment* readout, long tenths) {
        char text[32];
        std::snprintf(text, sizeof text, "%ld.%ld", tenths / 10, tenths % 10);
        readout->SetValueTextAndUnit(text, "", 0);
    }
};

class SevenSegmentGuiTest : public guitest::GuiTest {
protected:
    static QColor PixelAt(appkit::Window& window, int x, int y) {
        return appkit::widgetOf(window)->grab().toImage().pixelColor(x, y);
    }
    static QColor Colour(GRGB c) { return QColor(c.r, c.g, c.b); }
    // The centre of digit position j, in the window.
    static QPoint DigitCentre(int j) {
        return QPoint(kLeft + static_cast<int>(kDigitX[j]) + kDigitWidth / 2,
                      kTop + static_cast<int>(kDigitY) + kDigitHeight / 2);
    }
    // A pixel of the upper right segment (lit in 0, 1, 2 and 8) and of the
    // upper left one (lit in 0 and 8, not in 1 and 2) of position j.
    static QColor UpperRight(appkit::Window& window, int j) {
        return PixelAt(window, kLeft + static_cast<int>(kDigitX[j]) + kDigitWidth - 1,
                       kTop + static_cast<int>(kDigitY) + 3);
    }
    static QColor UpperLeft(appkit::Window& window, int j) {
        return PixelAt(window, kLeft + static_cast<int>(kDigitX[j]), kTop + static_cast<int>(kDigitY) + 3);
    }
    static QColor Lit(unsigned char c) { return Colour(GlyphColour(c, 0)); }
};

TEST_F(SevenSegmentGuiTest, DraggingADigitUpTurnsTheTempoReadout) {
    GView::TInfo info;
    info.Set(0, 0, 0, 124, 68, true, true, true, true, false, false);
    GBaseView root(info);
    new CLoggingView(&root, 9, {0, 0, 124, 68}, nullptr, "background", kWhite);
    GView::TInfo readoutInfo;
    readoutInfo.Set(5, kLeft, kTop, kWidth, kHeight, true, true, false, false, false, false);
    auto* readout = new GEdit7Segment(&root, readoutInfo, 7, 0);
    SetTempoImages(*readout, true, true);
    AddTempoPositions(*readout);
    readout->SetMinValue(0, 0);
    readout->SetMaxValue(2000, 0);
    readout->SetValue(1200, false, false, false, 0, 0);
    ShellStandIn::ShowValue(readout, 1200);
    ShellStandIn shell;
    shell.readout = readout;
    readout->AddListener(&shell);
    root.Open(true, true, true);

    appkit::Window window({124, 68}, appkit::WindowStyle::titled);
    auto* view =
        window.contentView().addSubview(std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {124, 68}}));
    root.AttachToHost(view);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, kLeft + 1, kTop + 1) == Colour(kFace); }, 2000));
    EXPECT_EQ(UpperRight(window, 2), Lit('1'));
    EXPECT_EQ(UpperRight(window, 1), Lit('2'));
    EXPECT_EQ(UpperRight(window, 0), Lit('0'));
    EXPECT_EQ(UpperLeft(window, 1), Colour(kUnlit));
    EXPECT_EQ(UpperLeft(window, 0), Lit('0'));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_views_seven_segment_gui_tests", "tempo-120");

    // The middle digit pressed at its centre, on the centre line, and
    // dragged 32 pixels up: half the way from 1200 to the farther end of
    // the range, which is 0, taken upwards: 1800.
    const QPoint press = DigitCentre(1);
    QTest::mousePress(widget, Qt::LeftButton, {}, press);
    for (int dy = 4; dy <= 32; dy += 4) {
        const QPointF at(press.x(), press.y() - dy);
        QMouseEvent drag(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &drag);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, press - QPoint(0, 32));
    root.RunUpdate();

    EXPECT_EQ(readout->GetValue(0), 1800);
    ASSERT_FALSE(shell.values.empty());
    EXPECT_EQ(shell.values.back(), 1800);
    EXPECT_EQ(readout->GetDisplayText(), "180.0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return UpperLeft(window, 1) == Lit('8'); }, 2000));
    EXPECT_EQ(UpperRight(window, 1), Lit('8'));
    EXPECT_EQ(UpperRight(window, 2), Lit('1'));
    EXPECT_EQ(UpperLeft(window, 2), Colour(kUnlit));
    EXPECT_EQ(UpperRight(window, 0), Lit('0'));
    // The decimal '0': its upper right segment.
    EXPECT_EQ(PixelAt(window, kLeft + static_cast<int>(kDecimalX) + kDecimalWidth - 1,
                      kTop + static_cast<int>(kDecimalY) + 2),
              Lit('0'));
    EXPECT_EQ(PixelAt(window, kLeft + static_cast<int>(kPointX), kTop + static_cast<int>(kPointY)), Colour(kPoint));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_views_seven_segment_gui_tests", "tempo-180");

    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

}  // namespace
