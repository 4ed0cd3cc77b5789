// The main wave view of a document with three regions, driven by real
// mouse and key events off screen: every edit is checked in the document
// and then undone back to where it started.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QMouseEvent>
#include <QUrl>
#include <QTest>

#include "app/document/region_marker.h"
#include "app/window/wave/marker_drags.h"
#include "app/window/wave/region_graph.h"
#include "app/window/wave/wave_resources.h"
#include "app/window/wave/wave_tooltip.h"
#include "app/window/wave/wave_view.h"
#include "app/window/wave/wave_view_edit_host.h"
#include "app/window/wave/wave_overview.h"
#include "app/window/wave/wave_view_drops.h"
#include "app/window/wave/wave_view_editing.h"
#include "platform/foundation/run_loop.h"
#include "app/window/wave/wave_view_pair.h"
#include "platform/appkit/view_impl.h"
#include "tests/app/window/wave/wave_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using platform::appkit::Point;

// The window controller's play position, shared by the drawing and the editing.
class PlayState : public SvWavePlayState {
public:
    explicit PlayState(wavetest::FakeWindow& window) : m_window(window) {}
    int64_t playCursorPosition() const override { return m_window.playCursor; }
    void setPlayCursorPosition(int64_t frame) override { m_window.playCursor = frame; }
    int64_t playRangeStart() const override { return m_start; }
    int64_t playRangeStop() const override { return m_stop; }
    void setPlayRangeStart(int64_t frame) override { m_start = frame; }
    void setPlayRangeStop(int64_t frame) override { m_stop = frame; }

private:
    wavetest::FakeWindow& m_window;
    int64_t m_start = 1, m_stop = 0;
};

// What the document holds, to compare with the start.
struct Snapshot {
    std::vector<int64_t> starts, trims, fadeIns;
    std::vector<double> gains;
    size_t markers = 0;
    bool operator==(const Snapshot&) const = default;
};

class WaveViewGuiTest : public wavetest::WaveTest {
protected:
    void SetUp() override {
        guitest::application();
        WaveTest::SetUp();
        openDocument({{441000, 88200}, {441000, 88200}, {441000, -20000}});
        appWindow = std::make_unique<platform::appkit::Window>(SvSize{1000, 300},
                                                            platform::appkit::WindowStyle::borderless);
        view = appWindow->contentView().addSubview(std::make_unique<SvWaveView>(SvRect_Make(0, 0, 1000, 300), &handler));
        pair = std::make_unique<SvWaveViewPair>(view, nullptr);
        handler.setViews(pair.get());
        handler.awakeFromNib();
        handler.receive_mainWaveViewFrameChanged();
        handler.setFramesPerPixel_main(1000.0);
        handler.setOffsetPixels(0);
        edit = std::make_unique<SvMainViewEditHost>(*view, handler, &play);
        editor = std::make_unique<SvWaveViewEditor>(*edit);
        view->setEditing(editor.get());
        appWindow->orderFront();
        QTest::qWait(20);
        widget = platform::appkit::widgetOf(*view);
        SvWaveKeys_SetIgnoreUntil(0.0);
    }
    void TearDown() override {
        SvTooltip_Hide();
        // The view installed its window's cursor calls; they go with it.
        SvCursor_SetSink({});
        view->setEditing(nullptr);
        appWindow->close();
        handler.setViews(&views);
        editor.reset();
        edit.reset();
        appWindow.reset();
        WaveTest::TearDown();
    }

    double laneY(int line) const { return handler.trackYRanges(line).m_trackChann1[0].bottom() - 3; }
    double markerBarY(int line) const {
        const YRange bar = handler.trackYRanges(line).m_markerBar;
        return bar.m_minY + bar.m_height * 0.5;
    }
    static QPoint q(Point p) { return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))); }
    // A press, moves with the button held, a release: one user action.
    void drag(std::vector<Point> points, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QTest::mousePress(widget, Qt::LeftButton, keys, q(points.front()));
        for (size_t i = 1; i < points.size(); ++i) {
            const QPointF at(q(points[i]));
            QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, keys);
            QApplication::sendEvent(widget, &move);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, keys, q(points.back()));
        endAction();
        QTest::qWait(1);
    }
    void click(Point p, Qt::KeyboardModifiers keys = Qt::NoModifier) { drag({p}, keys); }
    Snapshot snapshot() {
        Snapshot s;
        for (const auto& r : doc->rgnArray()) {
            s.starts.push_back(r->startAbsTime());
            s.trims.push_back(r->trimAtBegin());
            s.fadeIns.push_back(r->fadeInLength());
            s.gains.push_back(r->gainForChannel(0));
        }
        s.markers = doc->sortedMarkers().size();
        return s;
    }
    void screenshot(const std::string& name) {
        view->setNeedsDisplay();
        QTest::qWait(5);
        EXPECT_TRUE(guitest::saveScreenshot(widget, "app_window_wave_tests", name));
    }
    void undoAll() {
        while (undo().canUndo()) undo().undo();
    }

    std::unique_ptr<platform::appkit::Window> appWindow;
    SvWaveView* view = nullptr;
    std::unique_ptr<SvWaveViewPair> pair;
    PlayState play{WaveTest::window};
    std::unique_ptr<SvMainViewEditHost> edit;
    std::unique_ptr<SvWaveViewEditor> editor;
    QWidget* widget = nullptr;
};

// Delete removes what the last click chose: the selected region after a
// click in a lane, the selected marker after a click on its flag.
TEST_F(WaveViewGuiTest, DeleteRemovesTheRegionOrTheMarkerLastClicked) {
    const Snapshot start = snapshot();
    const std::string secondName = region(1).name();
    click({800, laneY(1)});
    ASSERT_TRUE(region(1).isSelected());
    EXPECT_EQ(view->lastClickedArea(), kSvClickedRegionArea);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Delete);
    ASSERT_EQ(doc->rgnArray().size(), 2u);
    EXPECT_NE(region(1).name(), secondName);
    screenshot("wave-view-region-deleted");
    undo().undo();
    EXPECT_EQ(snapshot(), start);
    EXPECT_EQ(region(1).name(), secondName);

    // The second region's track start, chosen on its flag, goes with Backspace.
    const SvRegionMarker* trackStart = region(1).regionMarkers().at(0).get();
    const int64_t trackStartID = trackStart->uniqueID_marker();
    click({SvMarkerFlag_X(*edit, trackStart->absTime()) + 3, markerBarY(1)});
    EXPECT_EQ(view->lastClickedArea(), kSvClickedMarkerBar);
    ASSERT_EQ(doc->sortedMarkers().size(), start.markers);  // the click chose the flag and added none
    ASSERT_TRUE(trackStart->markerIsSelected());
    SvWaveKeys_SetIgnoreUntil(0.0);
    QTest::keyClick(widget, Qt::Key_Backspace);
    EXPECT_EQ(doc->sortedMarkers().size(), start.markers - 1);
    EXPECT_EQ(doc->markerFromUniqueID(trackStartID), nullptr);
    EXPECT_EQ(doc->numTracks(), 2u);
    screenshot("wave-view-marker-deleted");
    undo().undo();
    EXPECT_EQ(snapshot(), start);
    EXPECT_NE(doc->markerFromUniqueID(trackStartID), nullptr);
}

TEST_F(WaveViewGuiTest, MouseAndKeyEditsReachTheDocumentAndUndoBackToTheStart) {
    const Snapshot start = snapshot();
    screenshot("wave-view-start");

    // Select: a click in region 1's body.
    click({800, laneY(1)});
    EXPECT_TRUE(region(1).isSelected());
    EXPECT_FALSE(region(0).isSelected());

    // Move: region 1 and everything after it, 40 pixels to the right.
    drag({{800, laneY(1)}, {801, laneY(1)}, {820, laneY(1)}, {840, laneY(1)}});
    EXPECT_EQ(region(1).startAbsTime(), start.starts[1] + 40000);
    EXPECT_EQ(region(2).startAbsTime(), start.starts[2] + 40000);
    screenshot("wave-view-moved");
    undo().undo();
    EXPECT_EQ(snapshot(), start);

    // Trim: region 0's start edge 20 pixels in.
    const double left0 = 88.2;
    drag({{left0 + 3, laneY(0)}, {left0 + 13, laneY(0)}, {left0 + 23, laneY(0)}});
    EXPECT_EQ(region(0).trimAtBegin(), 20000);
    undo().undo();
    EXPECT_EQ(snapshot(), start);

    // Fade: region 0's fade-in end handle 30 pixels to the right.
    const Point fadeEnd = SvRgnGraph_Get(region(0), *edit).lanes[0].fadeIn.end;
    ASSERT_EQ(SvRgnGraph_ElemUnderPoint(region(0), *edit, fadeEnd), kSvRgnElem_fadeInEnd0);
    drag({fadeEnd, {fadeEnd.x + 10, fadeEnd.y}, {fadeEnd.x + 30, fadeEnd.y}});
    EXPECT_GT(region(0).fadeInLength(), start.fadeIns[0] + 25000);
    screenshot("wave-view-fade");
    undo().undo();
    EXPECT_EQ(snapshot(), start);

    // Gain: region 0's gain line 10 pixels up, +1 dB on both channels.
    const SvRgnFades lane = SvRgnGraph_Get(region(0), *edit).lanes[0];
    const Point gain{(lane.fadeIn.end.x + lane.fadeOut.start.x) / 2, lane.fadeIn.end.y};
    ASSERT_EQ(SvRgnGraph_ElemUnderPoint(region(0), *edit, gain), kSvRgnElem_gainLeft);
    drag({gain, {gain.x, gain.y - 5}, {gain.x, gain.y - 10}});
    EXPECT_NEAR(region(0).gainForChannel(0), 1.12201845, 1e-8);
    EXPECT_NEAR(region(0).gainForChannel(1), 1.12201845, 1e-8);
    undo().undo();
    EXPECT_EQ(snapshot(), start);

    // Cut: in cut mode a click in region 0 cuts it in two.
    handler.setRegionCutModeOn(true);
    click({300, laneY(0)});
    ASSERT_EQ(doc->rgnArray().size(), 4u);
    EXPECT_EQ(region(1).startAbsTime(), 300000);
    screenshot("wave-view-cut");
    handler.setRegionCutModeOn(false);
    undo().undo();
    EXPECT_EQ(snapshot(), start);

    // Markers: a click on the marker bar adds a track start, which is then dragged.
    click({250, markerBarY(0)});
    ASSERT_EQ(doc->sortedMarkers().size(), start.markers + 1);
    SvRegionMarker* added = nullptr;
    for (SvRegionMarker* m : doc->sortedMarkers())
        if (m->absTime() == 250000) added = m;
    ASSERT_NE(added, nullptr);
    const double flagX = SvMarkerFlag_X(*edit, 250000);
    drag({{flagX + 3, markerBarY(0)}, {flagX + 13, markerBarY(0)}, {flagX + 33, markerBarY(0)}});
    EXPECT_EQ(added->absTime(), 250000 + 30000);
    screenshot("wave-view-marker");
    undo().undo();
    EXPECT_EQ(added->absTime(), 250000);
    undo().undo();
    EXPECT_EQ(snapshot(), start);

    // Zoom: down arrow zooms in, up arrow out again.
    widget->setFocus();
    const double fpp = handler.framesPerPixel_main();
    QTest::keyClick(widget, Qt::Key_Down);
    const double zoomedIn = handler.framesPerPixel_main();
    EXPECT_LT(zoomedIn, fpp);
    screenshot("wave-view-zoomed-in");
    // A second key within a fifth of a second is swallowed.
    QTest::keyClick(widget, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(handler.framesPerPixel_main(), zoomedIn);
    QTest::qWait(250);
    QTest::keyClick(widget, Qt::Key_Up);
    EXPECT_GT(handler.framesPerPixel_main(), zoomedIn);

    undoAll();
    EXPECT_EQ(snapshot(), start);
    EXPECT_EQ(SvCursor_PushedCount(), 0);
    EXPECT_FALSE(SvTooltip_IsShown());
}

TEST_F(WaveViewGuiTest, FilesDroppedOnTheViewOrTheOverviewBecomeRegionsAtTheEnd) {
    platform::foundation::ManualRunLoop loop;
    platform::foundation::setMainRunLoop(&loop);
    auto overview = std::make_unique<SvWaveOverview>(SvRect_Make(0, 0, 1000, 60), &handler);
    platform::appkit::Window overWindow({1000, 60}, platform::appkit::WindowStyle::borderless);
    SvWaveOverview* over = overWindow.contentView().addSubview(std::move(overview));
    SvWaveDropTarget overDrops([this] { return doc.get(); }, [over](bool on) { over->setShowDropHighlight(on); });
    const auto viewWatch = SvWave_WatchFileDrops(*view, editor->drops());
    const auto overWatch = SvWave_WatchFileDrops(*over, overDrops);
    overWindow.orderFront();
    QTest::qWait(10);

    auto dropOn = [&](QWidget* target, const std::string& path, bool leaveFirst) {
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDragEnterEvent enter(QPoint(300, 40), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        if (leaveFirst) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(target, &leave);
            QApplication::sendEvent(target, &enter);
        }
        QDropEvent drop(QPointF(300, 40), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
    };

    // Dropped in the middle of the project, the file still goes to the end.
    const std::string first = makeAudioFile("dropped-1.wav", doctest::cdFormat(441000));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(first))});
    QDragEnterEvent enter(QPoint(300, 40), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    EXPECT_TRUE(view->showDropHighlight());
    screenshot("wave-view-drop-highlight");
    QDragLeaveEvent leave;
    QApplication::sendEvent(widget, &leave);
    EXPECT_FALSE(view->showDropHighlight());  // gone when the pointer leaves
    dropOn(widget, first, false);
    EXPECT_FALSE(view->showDropHighlight());
    EXPECT_EQ(doc->rgnArray().size(), 3u);  // the import waits for the drag to end
    loop.advance(std::chrono::milliseconds(400));
    ASSERT_EQ(doc->rgnArray().size(), 4u);
    EXPECT_EQ(region(3).audioFilePath(), first);

    const std::string second = makeAudioFile("dropped-2.wav", doctest::cdFormat(441000));
    dropOn(platform::appkit::widgetOf(*over), second, true);
    EXPECT_FALSE(over->showDropHighlight());
    loop.advance(std::chrono::milliseconds(400));
    ASSERT_EQ(doc->rgnArray().size(), 5u);
    EXPECT_EQ(region(4).audioFilePath(), second);

    // A drag without file names: nothing is imported, the drop still succeeds.
    QMimeData text;
    text.setText("not a file");
    QDragEnterEvent enterText(QPoint(300, 40), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enterText);
    QDropEvent plain(QPointF(300, 40), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &plain);
    EXPECT_TRUE(plain.isAccepted());
    EXPECT_FALSE(view->showDropHighlight());
    loop.advance(std::chrono::milliseconds(400));
    EXPECT_EQ(doc->rgnArray().size(), 5u);

    overWindow.close();
    platform::foundation::setMainRunLoop(nullptr);
}

TEST_F(WaveViewGuiTest, ARightClickOnTheTimeBarOffersTheFormatsAndTheChoiceTakesEffect) {
    double barY = -1;
    for (double y = 0; y < 60 && barY < 0; y += 1)
        if (edit->waveViewPart({500, y}) == kSvPartUpperTimeBar) barY = y;
    ASSERT_GE(barY, 0);
    const int before = handler.timeFormat();
    QTimer::singleShot(50, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        guitest::saveScreenshot(popup, "app_window_wave_tests", "time-format-menu");
        // The first format that is not the current one.
        for (QAction* action : popup->actions()) {
            if (action->isSeparator() || action->isChecked()) continue;
            action->trigger();
            break;
        }
        popup->close();
    });
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, QPoint(500, static_cast<int>(barY)));
    EXPECT_NE(handler.timeFormat(), before);
}

}  // namespace
