// Image buttons in a real host view on an off-screen window, clicked with
// Qt's test events: a toggle button flips and shows its "on" tile, a
// momentary button shows its held tile only while the mouse button is
// down, and a click on a transparent corner reaches the button below.

#include <QApplication>
#include <QTest>

#include <memory>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/views/controls/button_fixture.h"
#include "tests/toolkit/views/controls/tile_strip.h"
#include "toolkit/views/controls/image_button.h"

namespace {

using namespace button_test;

QColor QtColour(const GRGB& c) { return QColor(c.r, c.g, c.b); }

class ButtonHostViewTest : public guitest::GuiTest {
protected:
    static QColor PixelAt(appkit::Window& window, int x, int y) {
        return appkit::widgetOf(window)->grab().toImage().pixelColor(x, y);
    }
};

TEST_F(ButtonHostViewTest, ClicksFlipShowAndPassThroughLikeTheToolkitSays) {
    GView::TInfo info;
    info.Set(0, 0, 0, 200, 100, true, true, true, true, false, false);
    GBaseView root(info);
    // A toggle below as large as the editor, grey when off and white when
    // on; an image toggle whose tile 0 has a transparent top-left corner; a
    // momentary image button.
    constexpr GRGB kGrey(255, 160, 160, 160), kWhite(255, 255, 255, 255);
    auto* below = new GImageButton(&root, Frame(1, 0, 0, 200, 100), 1, GButton::kToggle);
    below->SetImage(GImageButton::kImageOff, MakeFlat(200, 100, kGrey), 0);
    below->SetImage(GImageButton::kImageOn, MakeFlat(200, 100, kWhite), 0);
    auto* toggle = new GImageButton(&root, Frame(2, 20, 20, 60, 40), 2, GButton::kToggle);
    GRP<GImage> strip = MakeStrip(7, 1, 60, 40);
    GGeoRect<long> tile;
    strip->GetTileRect(0, 0, tile);
    FillRect(strip, {tile.left, tile.top, tile.left + 20, tile.top + 15}, GRGB(0, 0, 0, 0));
    toggle->SetImage(0, strip, 0);
    toggle->SetFrameIndex(0);
    auto* momentary = new GImageButton(&root, Frame(3, 110, 20, 60, 40), 3, GButton::kMomentary);
    momentary->SetImage(0, MakeStrip(7, 1, 60, 40), 0);
    momentary->SetFrameIndex(0);
    MessageSpy spy;
    toggle->AddListener(&spy);
    root.Open(true, true, true);

    appkit::Window window({200, 100}, appkit::WindowStyle::titled);
    auto* view =
        window.contentView().addSubview(std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {200, 100}}));
    root.AttachToHost(view);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, 60, 50) == QtColour(TileColour(0, 0)); }, 2000));
    EXPECT_EQ(PixelAt(window, 140, 40), QtColour(TileColour(0, 0)));
    EXPECT_EQ(PixelAt(window, 25, 25), QtColour(kGrey)) << "the corner shows the button below";

    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(60, 50));
    EXPECT_EQ(toggle->GetValue(0), 1);
    EXPECT_EQ(spy.log, (Strings{"-12:2:0", "2:0:1", "2:0:1 force", "-13:2:0"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, 60, 50) == QtColour(TileColour(2, 0)); }, 2000));

    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(140, 40));
    EXPECT_EQ(momentary->GetValue(0), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, 140, 40) == QtColour(TileColour(2, 0)); }, 2000));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_view_button_gui_tests", "buttons-momentary-held");
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(140, 40));
    EXPECT_EQ(momentary->GetValue(0), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, 140, 40) == QtColour(TileColour(0, 0)); }, 2000));

    // Turned off from outside, the toggle shows tile 0 with its transparent
    // corner, through which a click reaches the button below.
    toggle->SetValue(0, true, false, false, 0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, 60, 50) == QtColour(TileColour(0, 0)); }, 2000));
    spy.log.clear();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_EQ(below->GetValue(0), 1);
    EXPECT_EQ(toggle->GetValue(0), 0);
    EXPECT_TRUE(spy.log.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, 25, 25) == QtColour(kWhite); }, 2000));
    EXPECT_EQ(PixelAt(window, 5, 5), QtColour(kWhite));
    EXPECT_EQ(PixelAt(window, 60, 50), QtColour(TileColour(0, 0)));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_view_button_gui_tests", "buttons-after-clicks");

    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

}  // namespace
