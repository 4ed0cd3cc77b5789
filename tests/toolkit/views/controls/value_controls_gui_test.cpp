// A readout in a real host view on an off-screen window, dragged with Qt's
// test events as a user drags it: the value follows at the speed the press
// position sets, the editor's listener gets the edit, and the new text
// reaches the window.

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/text_control.h"

namespace {

namespace appkit = platform::appkit;

constexpr GRGB kWhite(255, 255, 255, 255);
constexpr GRGB kFace(255, 40, 60, 120);
constexpr GRGB kPressedFace(255, 200, 120, 40);

// What the editor shell does with a readout's value messages: it shows the
// value as the readout's text.
struct ShellStandIn : GListener {
    GTextControl* readout = nullptr;
    std::vector<long> values;
    long editsBegun = 0, editsEnded = 0;
    void Message(GChangeMessage& m) override {
        if (m.GetId() == GControl::kMouseEditBeginsMessage) ++editsBegun;
        if (m.GetId() == GControl::kMouseEditEndsMessage) ++editsEnded;
        if (m.GetId() <= 0) return;
        values.push_back(m.GetValue());
        readout->SetValueTextAndUnit(std::to_string(m.GetValue()), " Hz", 0);
    }
};

// Two flat looks (normal, hovered is the same, pressed) of a 120 x 30 face.
GRP<GImage> FaceStrip() {
    constexpr long kWidth = 120, kHeight = 30;
    GRP<GImage> strip = GImage::CreateBlank(3 * (kWidth + 1) + 1, kHeight + 2, kPixelFormatARGB);
    strip->Fill(kImageKeyColour);
    const GRGB looks[3] = {kFace, kFace, kPressedFace};
    for (long column = 0; column < 3; ++column)
        for (long y = 0; y < kHeight; ++y)
            for (long x = 0; x < kWidth; ++x)
                strip->SetPixel(column * (kWidth + 1) + 1 + x, 1 + y, looks[column], GMode(kModeSrc, 255));
    strip->SetTileGrid(3, 1, kWidth, kHeight);
    return strip;
}

class ValueControlsGuiTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
    }
    void TearDown() override { GFont::ShutdownFonts(); }

    static QColor PixelAt(appkit::Window& window, int x, int y) {
        return appkit::widgetOf(window)->grab().toImage().pixelColor(x, y);
    }
    // Light pixels of the text over the dark face, in the readout's area.
    static int TextPixels(appkit::Window& window) {
        const QImage image = appkit::widgetOf(window)->grab().toImage();
        int count = 0;
        for (int y = 40; y < 70; ++y)
            for (int x = 20; x < 140; ++x)
                if (image.pixelColor(x, y).lightness() > 200) ++count;
        return count;
    }
    GStartupFonts fonts_;
};

TEST_F(ValueControlsGuiTest, DraggingAReadoutUpNearItsRightEdgeRaisesItSlowly) {
    GView::TInfo info;
    info.Set(0, 0, 0, 160, 100, true, true, true, true, false, false);
    GBaseView root(info);
    new CLoggingView(&root, 9, {0, 0, 160, 100}, nullptr, "background", kWhite);
    GView::TInfo readoutInfo;
    readoutInfo.Set(5, 20, 40, 120, 30, true, true, false, false, false, false);
    auto* readout = new GTextControl(&root, readoutInfo, 7, fonts_.bitmap, false);
    readout->SetImage(0, FaceStrip(), 0);
    readout->SetTextColor(GRGB(255, 255, 255, 255), 0, 0);
    readout->SetTextSize(11.0f, 0, 0);
    readout->SetTextStyle(kAlignCentre, 0, 0);
    readout->SetMaxValue(1000, 0);
    readout->SetValue(440, false, false, false, 0, 0);
    readout->SetValueTextAndUnit("440", " Hz", 0);
    ShellStandIn shell;
    shell.readout = readout;
    readout->AddListener(&shell);
    root.Open(true, true, true);

    appkit::Window window({160, 100}, appkit::WindowStyle::titled);
    auto* view =
        window.contentView().addSubview(std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {160, 100}}));
    root.AttachToHost(view);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*view);
    const QColor face(kFace.r, kFace.g, kFace.b);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, 22, 42) == face; }, 2000));
    const int textBefore = TextPixels(window);
    EXPECT_GT(textBefore, 20) << "the value's text is drawn";
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_view_value_controls_gui_tests", "readout-440");

    // Pressed 5 pixels from the right edge: 0.2 steps per pixel.
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(135, 60));
    root.RunUpdate();
    const QColor pressed(kPressedFace.r, kPressedFace.g, kPressedFace.b);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, 22, 42) == pressed; }, 2000));
    for (int y = 55; y >= 10; y -= 5) {
        QMouseEvent drag(QEvent::MouseMove, QPointF(135, y), widget->mapToGlobal(QPointF(135, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drag);
    }
    EXPECT_EQ(readout->GetValue(0), 440 + 10);  // 50 pixels up at 0.2
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(135, 10));
    root.RunUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, 22, 42) == face; }, 2000));

    EXPECT_EQ(readout->GetValue(0), 450);
    EXPECT_EQ(shell.editsBegun, 1);
    EXPECT_EQ(shell.editsEnded, 1);
    ASSERT_FALSE(shell.values.empty());
    EXPECT_EQ(shell.values.back(), 450);
    EXPECT_EQ(readout->GetValueDisplayText(0), "450 Hz");
    EXPECT_GT(TextPixels(window), 20);
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_view_value_controls_gui_tests", "readout-450");

    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

}  // namespace
