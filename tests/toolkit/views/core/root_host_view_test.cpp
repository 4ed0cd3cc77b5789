// A root view in a real host view on an off-screen window, driven with Qt's
// test events: presses, drags and releases reach the views under them, the
// update pass puts what changed on the screen, and a press on a disabled
// view shows its tag until the release.

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/views/core/view_spy.h"

namespace {

namespace appkit = platform::appkit;

constexpr GRGB kRed(255, 255, 0, 0);
constexpr GRGB kGreen(255, 0, 255, 0);
constexpr GRGB kBlue(255, 0, 0, 255);

class RootHostViewTest : public guitest::GuiTest {
protected:
    static QColor PixelAt(appkit::Window& window, int x, int y) {
        return appkit::widgetOf(window)->grab().toImage().pixelColor(x, y);
    }
};

TEST_F(RootHostViewTest, PressDragReleaseAndUpdatesThroughARealHost) {
    std::vector<std::string> log;
    GView::TInfo info;
    info.Set(0, 0, 0, 200, 100, true, true, true, true, false, false);
    GBaseView root(info);
    new CLoggingView(&root, 9, {0, 0, 200, 100}, nullptr, "bg", kBlue);
    auto* knob = new CLoggingView(&root, 1, {10, 10, 60, 60}, &log, "knob", kRed);
    auto* locked = new CLoggingView(&root, 2, {100, 10, 160, 60}, &log, "locked", kRed);
    root.Open(true, true, true);
    locked->Disable(false);

    appkit::Window window({200, 100}, appkit::WindowStyle::titled);
    auto* view =
        window.contentView().addSubview(std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {200, 100}}));
    root.AttachToHost(view);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, 30, 30) == QColor(255, 0, 0); }, 2000));
    EXPECT_EQ(PixelAt(window, 5, 5), QColor(0, 0, 255));
    log.clear();

    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(20, 30));
    QMouseEvent drag(QEvent::MouseMove, QPointF(80, 40), widget->mapToGlobal(QPointF(80, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drag);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(80, 40));
    const std::vector<std::string> pressed{"knob:MouseOver0", "knob:MouseOver1", "knob:MouseDown", "knob:MouseDrag",
                                           "knob:MouseUp", "knob:MouseMoved"};
    EXPECT_EQ(log, pressed);
    EXPECT_EQ(knob->lastPosition, GGeoPoint<long>(80, 40));

    // What a view changes reaches the window at the next update.
    knob->SetColour(kGreen);
    knob->InvalidateRect({0, 0, 25, 50});
    root.RunUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, 20, 30) == QColor(0, 255, 0); }, 2000));
    EXPECT_EQ(PixelAt(window, 50, 30), QColor(255, 0, 0)) << "outside the dirty area the old picture stays";

    // A press on the disabled view shows the tag until the release.
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(130, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, 120, 15) != QColor(255, 0, 0); }, 2000));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_views_core_gui_tests", "root-disabled-tag");
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(130, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, 120, 15) == QColor(255, 0, 0); }, 2000));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_views_core_gui_tests", "root-after-release");
    std::vector<std::string> heard;
    for (const std::string& entry : log)
        if (entry.find(":Draw") == std::string::npos) heard.push_back(entry);
    EXPECT_EQ(heard, pressed) << "the disabled view heard nothing";

    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
    EXPECT_EQ(view->client(), nullptr);
}

// What a context menu is to the view it is attached to: an attachment that
// answers the query.
class CMenuAttachment : public GAttachment {
public:
    bool Query() override { return true; }
};

// A view with a context menu attached.
CLoggingView* MenuPanel(GView* parent, long id, const GGeoRect<float>& rect, std::vector<std::string>* log,
                        const GRGB& colour = GRGB(255, 255, 0, 0)) {
    auto* panel = new CLoggingView(parent, id, rect, log, "panel", colour);
    panel->Attach(new CMenuAttachment, nullptr, true);
    return panel;
}

TEST_F(RootHostViewTest, AtScaleTwoTheEditorIsShownTwiceAsLargeAndRightClicksFindTheMenu) {
    std::vector<std::string> log;
    GView::TInfo info;
    info.Set(0, 0, 0, 100, 60, true, true, true, true, false, false);
    GBaseView root(info);
    new CLoggingView(&root, 9, {0, 0, 100, 60}, nullptr, "bg", kBlue);
    auto* panel = MenuPanel(&root, 2, {50, 0, 100, 60}, &log, kGreen);
    new CLoggingView(panel, 3, {10, 10, 30, 30}, &log, "knob", kRed);
    root.Open(true, true, true);
    root.SetRootScale(2.0f, false);

    appkit::Window window({200, 120}, appkit::WindowStyle::titled);
    auto* view =
        window.contentView().addSubview(std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {200, 120}}));
    root.AttachToHost(view);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*view);
    // The knob at (60, 10) - (80, 30) of the editor covers (120, 20) - (160, 60).
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(window, 120, 20) == QColor(255, 0, 0); }, 2000));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_views_core_gui_tests", "root-at-scale-two");
    EXPECT_EQ(PixelAt(window, 159, 59), QColor(255, 0, 0));
    EXPECT_EQ(PixelAt(window, 119, 20), QColor(0, 255, 0)) << "the panel beside the knob";
    EXPECT_EQ(PixelAt(window, 160, 60), QColor(0, 255, 0));
    EXPECT_EQ(PixelAt(window, 99, 100), QColor(0, 0, 255)) << "the background, left of the panel";
    EXPECT_EQ(PixelAt(window, 100, 100), QColor(0, 255, 0));
    log.clear();

    // A left click where the knob is shown presses the knob; a right click
    // there goes to the panel, whose menu answers it.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(130, 30));
    QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(130, 30));
    std::vector<std::string> presses;
    for (const std::string& entry : log)
        if (entry.find(":MouseDown") != std::string::npos || entry.find(":MouseUp") != std::string::npos)
            presses.push_back(entry);
    EXPECT_EQ(presses, (std::vector<std::string>{"knob:MouseDown", "knob:MouseUp", "panel:MouseDown", "panel:MouseUp"}));
    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

}  // namespace
