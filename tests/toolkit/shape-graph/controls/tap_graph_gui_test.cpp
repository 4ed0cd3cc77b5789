// The tap graph in a real host view on an off-screen window, edited as a
// user does with Qt's test events: the feedback bar, the record bar, the
// overlap marks, stems, level bars and thumbs are drawn where the times
// and levels put them; a press on a free spot of the ruler creates a tap
// there and drags it on; a thumb drag moves a tap in time; a drag more than
// 20 px below the press tears the selected taps off, less restores them;
// Delete removes the selected tap; an Alt-drag copies a tap once the mouse
// has moved 10 px sideways, not at 9.

#include <QApplication>
#include <QTest>

#include <memory>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/shape-graph/controls/tap_graph_fixture.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/images/image.h"

namespace {

namespace appkit = platform::appkit;
using namespace tapgraph_test;

constexpr int kLeft = 10, kTop = 10, kWindowWidth = 525, kWindowHeight = 260;
constexpr const char* kProgram = "toolkit_shape_graph_gui_tests";

struct GuiScene {
    GView::TInfo info = [] {
        GView::TInfo i;
        i.Set(0, 0, 0, kWindowWidth, kWindowHeight, true, true, true, true, false, false);
        return i;
    }();
    GBaseView root{info};
    CLoggingView* background = new CLoggingView(&root, 9, {0, 0, kWindowWidth, kWindowHeight}, nullptr,
                                                "background", GRGB(255, 255, 255, 255));
    TapGraphScene scene{&root, kLeft, kTop};
    Graph& graph = *scene.graph;
    appkit::Window window{{kWindowWidth, kWindowHeight}, appkit::WindowStyle::titled};
    QWidget* widget = nullptr;

    GuiScene() {
        auto* host = window.contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWindowWidth, kWindowHeight}}));
        root.Open(true, true, true);
        graph.Synchronize();
        root.AttachToHost(host);
        window.orderFront();
        widget = appkit::widgetOf(*host);
    }
    ~GuiScene() { root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr)); }

    // Window pixels of a graph pixel.
    static QPoint At(float x, float y) { return QPoint(kLeft + int(std::lround(x)), kTop + int(std::lround(y))); }
    // The middle of tap t's thumb.
    QPoint Thumb(long t) const { return At(PxOfMs(scene.TimeOf(t)), kTapTop + 170); }
    QColor Pixel(QPoint p) { return appkit::widgetOf(window)->grab().toImage().pixelColor(p); }
    bool Shows(QPoint p, const GRGB& c) {
        return QTest::qWaitFor([&] { return Pixel(p) == QColor(c.r, c.g, c.b); }, 2000);
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseMove(widget, from);
        QTest::mousePress(widget, Qt::LeftButton, keys, from);
        for (int step = 1; step <= 4; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 4.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, keys);
            QApplication::sendEvent(widget, &drag);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, keys, to);
        root.RunUpdate();
    }
    long UsedCount() const {
        long n = 0;
        for (long t = 0; t < Graph::kTapCount; ++t) n += scene.Used(t) ? 1 : 0;
        return n;
    }
};

class TapGraphGui : public guitest::GuiTest {};

TEST_F(TapGraphGui, DrawsTapsBarsAndOverlapMarks) {
    GuiScene s;
    // Taps at 800 ms (level 0.5), 1600 ms (0.8) and 8 px later at 1664 ms
    // (0.3): the last two overlap. The feedback point stands at 1600 ms and
    // 400 ms are recorded.
    s.scene.UseTap(0, 800, 0.5);
    s.scene.UseTap(1, 1600, 0.8);
    s.scene.UseTap(2, 1664, 0.3);
    s.graph.SetValue(1, false, false, true, Graph::kValueFeedback, 1);
    s.scene.feedbackPoint->SetCoPosition({1600, 0});
    s.graph.SetRecordTime(400);
    s.graph.UpdateOverlaps();
    s.graph.InvalidatePxRect(s.graph.GetBounds(), 1);
    s.root.RunUpdate();

    const float tap0 = PxOfMs(800);
    EXPECT_TRUE(s.Shows(GuiScene::At(tap0, 40), kStemColour)) << "the stem above the level bar";
    EXPECT_TRUE(s.Shows(GuiScene::At(tap0, PxOfLevel(0.25)), kLevelColour)) << "the bar from 0 up to 0.5";
    EXPECT_TRUE(s.Shows(GuiScene::At(tap0, PxOfLevel(0.75)), kStemColour)) << "above the bar";
    EXPECT_TRUE(s.Shows(GuiScene::At(PxOfMs(1600), PxOfLevel(0.7)), kLevelColour));
    EXPECT_TRUE(s.Shows(GuiScene::At(tap0, kTapTop + 170), kThumbColour));
    EXPECT_TRUE(s.Shows(GuiScene::At(PxOfMs(1000), 5), kFeedbackColour)) << "the bar up to the feedback point";
    EXPECT_FALSE(s.Shows(GuiScene::At(PxOfMs(1700), 5), kFeedbackColour)) << "and no further";
    EXPECT_TRUE(s.Shows(GuiScene::At(PxOfMs(200), 183), kRecordColour));
    EXPECT_FALSE(s.Shows(GuiScene::At(PxOfMs(500), 183), kRecordColour));
    // Marks every 4 px on the overlap strip's bottom row, from 4 px before
    // the group to 6 px past it.
    const float first = PxOfMs(1600) - 4;
    for (float x = first; x <= PxOfMs(1664.001) + 6; x += 4)
        EXPECT_TRUE(s.Shows(GuiScene::At(x, 191), kOverlapColour)) << x;
    EXPECT_FALSE(s.Shows(GuiScene::At(first + 2, 191), kOverlapColour)) << "between two marks";

    // Two levels: low-pass 0.8 over high-pass 0.2 shows the pass band in
    // thirds (the middle in the band's colour); low-pass 0.2 under
    // high-pass 0.8 shows two bars, from 0 up and from 0.8 to the top.
    struct Levels {
        long tap;
        double ms, low, high;
    };
    for (const Levels& l : {Levels{3, 2800, 0.8, 0.2}, Levels{4, 3200, 0.2, 0.8}}) {
        s.scene.UseTap(l.tap, l.ms, l.low);
        s.graph.SetValue(long(l.high * 1000), false, false, true, HighId(l.tap), 1);
        s.graph.SetValueParamId(100 + l.tap, HighId(l.tap));
        const GRP<Line> line = s.graph.GetTap(l.tap);
        line->SetPartMask(line->GetPartMask() | Line::kPartHigh | Line::kPartBand);
    }
    s.graph.InvalidatePxRect(s.graph.GetBounds(), 1);
    s.root.RunUpdate();
    struct Probe {
        double ms, level;
        GRGB colour;
    };
    for (const Probe& p : {Probe{2800, 0.5, kBandColour}, Probe{2800, 0.75, kLevelColour},
                           Probe{2800, 0.25, kLevelColour}, Probe{2800, 0.1, kStemColour},
                           Probe{2800, 0.9, kStemColour}, Probe{3200, 0.1, kLevelColour},
                           Probe{3200, 0.5, kStemColour}, Probe{3200, 0.9, kLevelColour}})
        EXPECT_TRUE(s.Shows(GuiScene::At(PxOfMs(p.ms), PxOfLevel(p.level)), p.colour)) << p.ms << " " << p.level;
    guitest::saveScreenshot(appkit::widgetOf(s.window), kProgram, "tap-graph");

    // With the last tap gone the feedback switch goes off and the bar with it.
    for (long t = 0; t < 5; ++t) s.graph.GetTap(t)->SetVisible(false);
    s.root.RunUpdate();
    EXPECT_EQ(s.graph.GetValue(Graph::kValueFeedback), 0);
    EXPECT_FALSE(s.Shows(GuiScene::At(PxOfMs(1000), 5), kFeedbackColour));
    guitest::saveScreenshot(appkit::widgetOf(s.window), kProgram, "tap-graph-empty");
}

TEST_F(TapGraphGui, RulerPressCreatesThumbDragMovesAndTearOffRemoves) {
    GuiScene s;
    s.scene.UseTap(0, 800);
    s.scene.UseTap(1, 1600);
    s.root.RunUpdate();

    // Over a free spot of the ruler the pencil-plus shows (hot spot 0, 0);
    // over the tap area the arrow.
    QTest::mouseMove(s.widget, GuiScene::At(300, 183));
    s.root.RunUpdate();
    EXPECT_EQ(s.widget->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(s.widget->cursor().hotSpot(), QPoint(0, 0));
    QTest::mouseMove(s.widget, GuiScene::At(300, 100));
    s.root.RunUpdate();
    EXPECT_EQ(s.widget->cursor().shape(), Qt::ArrowCursor);

    // A press on the ruler at 300 px creates the first free tap (2) at
    // 2400 ms and drags it on to 320 px.
    s.Drag(GuiScene::At(300, 183), GuiScene::At(320, 183));
    EXPECT_TRUE(s.scene.Used(2));
    EXPECT_EQ(s.scene.TimeOf(2), 320 * kMsPerPx);
    EXPECT_EQ(s.graph.GetDisplayedTap(), 2);
    EXPECT_TRUE(s.scene.Selected(2));
    EXPECT_FALSE(s.scene.Selected(0));

    // Tap 0's thumb dragged 40 px right: 320 ms later.
    s.Drag(s.Thumb(0), s.Thumb(0) + QPoint(40, 0));
    EXPECT_EQ(s.scene.TimeOf(0), 800 + 40 * kMsPerPx);
    EXPECT_TRUE(s.scene.Used(0));

    // While the mouse is more than 20 px below the press, a grey picture of
    // the selected tap follows it and the tap itself is not drawn.
    const QPoint press = s.Thumb(1);
    QTest::mouseMove(s.widget, press);
    QTest::mousePress(s.widget, Qt::LeftButton, {}, press);
    QMouseEvent below(QEvent::MouseMove, press + QPoint(0, 30), s.widget->mapToGlobal(press + QPoint(0, 30)),
                      Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(s.widget, &below);
    s.root.RunUpdate();
    const auto grey = [](const GRGB& c) {
        const int g = (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
        return GRGB(255, uint8_t(g), uint8_t(g), uint8_t(g));
    };
    // The picture moved 30 px down with the mouse: the stem now starts at
    // row 41 and the level bar (0 to 0.5) at 30 px below 0.5's row.
    const float x = PxOfMs(1600);
    EXPECT_TRUE(s.Shows(GuiScene::At(x, 60), grey(kStemColour)));
    EXPECT_TRUE(s.Shows(GuiScene::At(x, PxOfLevel(0.5) + 40), grey(kLevelColour)));
    EXPECT_TRUE(s.Shows(GuiScene::At(x, 20), GRGB(255, 255, 255, 255))) << "the tap is gone from its place";
    EXPECT_EQ(s.widget->cursor().shape(), Qt::BitmapCursor) << "the eraser";
    EXPECT_EQ(s.widget->cursor().hotSpot(), QPoint(2, 1));
    guitest::saveScreenshot(appkit::widgetOf(s.window), kProgram, "tap-graph-tear-off");
    QMouseEvent back(QEvent::MouseMove, press + QPoint(0, 5), s.widget->mapToGlobal(press + QPoint(0, 5)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(s.widget, &back);
    QTest::mouseRelease(s.widget, Qt::LeftButton, {}, press + QPoint(0, 5));
    s.root.RunUpdate();
    EXPECT_TRUE(s.Shows(GuiScene::At(x, 20), kStemColour)) << "back above: the tap returns";
    EXPECT_TRUE(s.Shows(GuiScene::At(x, 60), kStemColour));

    // 20 px below the press keeps the tap; 21 px removes it.
    const double before = s.scene.TimeOf(1);
    s.Drag(s.Thumb(1), s.Thumb(1) + QPoint(0, 20));
    EXPECT_TRUE(s.scene.Used(1)) << "20 px below restores";
    EXPECT_EQ(s.scene.TimeOf(1), before);
    s.Drag(s.Thumb(1), s.Thumb(1) + QPoint(0, 21));
    EXPECT_FALSE(s.scene.Used(1)) << "torn off";
    EXPECT_TRUE(s.scene.Used(0));
    guitest::saveScreenshot(appkit::widgetOf(s.window), kProgram, "tap-graph-edited");
}

// A drag from empty space selects the taps its band crosses; while it goes
// on the band shows, framed in translucent black and filled in
// translucent white, and it is gone after the release.
TEST_F(TapGraphGui, ABackgroundDragSelectsTheTapsInItsBandAndShowsIt) {
    GuiScene s;
    s.scene.UseTap(0, 800);
    s.scene.UseTap(1, 1600);
    s.scene.UseTap(2, 3000);
    s.root.RunUpdate();
    const QPoint from = GuiScene::At(60, 30), to = GuiScene::At(250, 150);
    QTest::mouseMove(s.widget, from);
    QTest::mousePress(s.widget, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        const QPointF at = QPointF(from) + QPointF(to - from) * (step / 4.0);
        QMouseEvent drag(QEvent::MouseMove, at, s.widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(s.widget, &drag);
    }
    s.root.RunUpdate();
    // Black at alpha 100 over the white graph: 255 * 155 / 255.
    const GRGB frame(255, 155, 155, 155);
    EXPECT_TRUE(s.Shows(GuiScene::At(60, 90), frame)) << "the band's left edge";
    EXPECT_TRUE(s.Shows(GuiScene::At(150, 149), frame)) << "its bottom edge, the last row inside";
    EXPECT_TRUE(s.Shows(GuiScene::At(150, 90), GRGB(255, 255, 255, 255))) << "white inside";
    EXPECT_TRUE(s.scene.Selected(0));
    EXPECT_TRUE(s.scene.Selected(1));
    EXPECT_FALSE(s.scene.Selected(2));
    guitest::saveScreenshot(appkit::widgetOf(s.window), kProgram, "tap-graph-rubber-band");

    QTest::mouseRelease(s.widget, Qt::LeftButton, {}, to);
    s.root.RunUpdate();
    EXPECT_TRUE(s.Shows(GuiScene::At(60, 90), GRGB(255, 255, 255, 255))) << "the band is gone";
    EXPECT_TRUE(s.scene.Selected(0));
    EXPECT_TRUE(s.scene.Selected(1));
    EXPECT_FALSE(s.scene.Selected(2));
}

TEST_F(TapGraphGui, WithAllTapsInUseTheRulerCreatesNothing) {
    GuiScene s;
    for (long t = 0; t < Graph::kTapCount; ++t) s.scene.UseTap(t, 100 + 300 * t);
    s.root.RunUpdate();
    const QPoint free = GuiScene::At(PxOfMs(250), 183);
    QTest::mouseMove(s.widget, free);
    s.root.RunUpdate();
    EXPECT_EQ(s.widget->cursor().shape(), Qt::ArrowCursor) << "no pencil-plus";
    s.Drag(free, free + QPoint(5, 0));
    EXPECT_EQ(s.UsedCount(), Graph::kTapCount);
    EXPECT_EQ(s.scene.TimeOf(0), 100);
    EXPECT_EQ(s.scene.TimeOf(1), 400);
    // An Alt-drag of a tap finds no free tap to copy into.
    s.Drag(s.Thumb(3), s.Thumb(3) + QPoint(12, 0), Qt::AltModifier);
    EXPECT_EQ(s.UsedCount(), Graph::kTapCount);
    EXPECT_EQ(s.scene.TimeOf(3), 1000);
}

TEST_F(TapGraphGui, DeleteKeyRemovesTheSelectedTap) {
    GuiScene s;
    s.scene.UseTap(0, 800);
    s.scene.UseTap(1, 1600);
    s.root.RunUpdate();
    s.graph.SetFocus();
    QTest::mouseClick(s.widget, Qt::LeftButton, {}, s.Thumb(1));
    s.root.RunUpdate();
    ASSERT_TRUE(s.scene.Selected(1));
    QTest::keyClick(s.widget, Qt::Key_Delete);
    s.root.RunUpdate();
    EXPECT_FALSE(s.scene.Used(1));
    EXPECT_TRUE(s.scene.Used(0));
    EXPECT_EQ(s.UsedCount(), 1);
    // With nothing selected, Delete within 2 s of the last removal still
    // counts as handled; other keys never do.
    const auto key = [](appkit::Key k, const char* text) {
        appkit::KeyEvent event;
        event.key = k;
        event.characters = text;
        return GKeyDownEvent(event);
    };
    EXPECT_TRUE(s.graph.HandleKeyDown(key(appkit::Key::deleteForward, "")));
    EXPECT_FALSE(s.graph.HandleKeyDown(key(appkit::Key::character, "a")));
    EXPECT_TRUE(s.scene.Used(0)) << "nothing selected: nothing removed";
}

// Command (Qt's Control) held: a drag across taps sets the levels nearer
// the line along it; a click that crosses no tap arms the line and the next
// click sets the taps between the two clicks.
TEST_F(TapGraphGui, CommandLineSetsLevels) {
    GuiScene s;
    for (long t = 0; t < 3; ++t) {
        s.scene.UseTap(t, 800 * (t + 1), 0.1);
        s.graph.SetValue(900, false, false, true, HighId(t), 1);
    }
    s.root.RunUpdate();
    s.graph.SetFocus();
    QTest::keyPress(s.widget, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_EQ(s.graph.GetActionMode(), Graph::kModeTapAdjustY);
    const auto at = [](double px, double level) { return GuiScene::At(float(px), PxOfLevel(level)); };
    // A straight drag from (50 px, 0.7) to (370 px, 0.8): the upper levels
    // lie nearer and take the line's height at each tap's time.
    const auto height = [](double px, double x0, double y0, double x1, double y1) {
        return y0 + (px - x0) * (y1 - y0) / (x1 - x0);
    };
    QTest::mouseMove(s.widget, at(50, 0.7));
    QTest::mousePress(s.widget, Qt::LeftButton, Qt::ControlModifier, at(50, 0.7));
    QMouseEvent drag(QEvent::MouseMove, at(370, 0.8), s.widget->mapToGlobal(at(370, 0.8)), Qt::NoButton,
                     Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(s.widget, &drag);
    QTest::mouseRelease(s.widget, Qt::LeftButton, Qt::ControlModifier, at(370, 0.8));
    s.root.RunUpdate();
    // Rows are whole pixels: the ends' levels are those of their rows.
    const double y0 = (kTapBottom - at(50, 0.7).y() + kTop) / kPxPerLevel;
    const double y1 = (kTapBottom - at(370, 0.8).y() + kTop) / kPxPerLevel;
    for (long t = 0; t < 3; ++t) {
        const double px = PxOfMs(800 * (t + 1));
        EXPECT_NEAR(s.graph.GetValue(HighId(t)) / 1000.0, height(px, 50, y0, 370, y1), 2e-3) << t;
        EXPECT_EQ(s.graph.GetValue(LowId(t)), 100) << t;
    }
    EXPECT_FALSE(s.graph.IsLineArmed()) << "the drag crossed taps";

    // A click on empty space arms the line; the next click sets the lower
    // levels, which lie nearer a line from 0.3 to 0.4.
    QTest::mouseClick(s.widget, Qt::LeftButton, Qt::ControlModifier, at(30, 0.3));
    s.root.RunUpdate();
    EXPECT_TRUE(s.graph.IsLineArmed());
    QTest::mouseClick(s.widget, Qt::LeftButton, Qt::ControlModifier, at(390, 0.4));
    s.root.RunUpdate();
    const double z0 = (kTapBottom - at(30, 0.3).y() + kTop) / kPxPerLevel;
    const double z1 = (kTapBottom - at(390, 0.4).y() + kTop) / kPxPerLevel;
    for (long t = 0; t < 3; ++t) {
        const double px = PxOfMs(800 * (t + 1));
        EXPECT_NEAR(s.graph.GetValue(LowId(t)) / 1000.0, height(px, 30, z0, 390, z1), 2e-3) << t;
    }
    guitest::saveScreenshot(appkit::widgetOf(s.window), kProgram, "tap-graph-levels");
    QTest::keyRelease(s.widget, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(s.graph.GetActionMode(), 0);
}

TEST_F(TapGraphGui, AltDragCopiesAtTenPixels) {
    GuiScene s;
    s.scene.UseTap(0, 800);
    s.root.RunUpdate();
    const QPoint thumb = s.Thumb(0);
    s.Drag(thumb, thumb + QPoint(9, 0), Qt::AltModifier);
    EXPECT_EQ(s.UsedCount(), 1) << "9 px: no copy";
    EXPECT_EQ(s.scene.TimeOf(0), 800) << "the source stays";

    s.Drag(thumb, thumb + QPoint(10, 0), Qt::AltModifier);
    ASSERT_EQ(s.UsedCount(), 2);
    EXPECT_TRUE(s.scene.Used(1)) << "the first free tap takes the copy";
    EXPECT_EQ(s.scene.TimeOf(1), 800 + 10 * kMsPerPx);
    EXPECT_EQ(s.scene.TimeOf(0), 800);
    EXPECT_TRUE(s.scene.Selected(1));
    EXPECT_FALSE(s.scene.Selected(0));
    EXPECT_EQ(s.graph.GetValue(Graph::kValueTapsToCopy), 1);
    EXPECT_EQ(s.graph.GetValue(Graph::kValueTapsToPaste), 2);
    EXPECT_FALSE(s.graph.GetTap(0)->IsClicked()) << "the source was let go of";
    EXPECT_EQ(s.graph.GetActionMode(), 0);
    guitest::saveScreenshot(appkit::widgetOf(s.window), kProgram, "tap-graph-copied");
}

}  // namespace
