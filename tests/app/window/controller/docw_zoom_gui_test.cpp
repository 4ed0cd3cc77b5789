// The document window's zoom controls and its own ways on real widgets:
// the slider, the scroller and the vertical zoom button drive the wave
// handler and follow it; the wave view's pointer follows the modifier
// keys; the window snaps to the screen's edges, stays put after a tab drag
// that dropped nowhere and keeps its first responder.

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

#include "app/document/region.h"
#include "app/window/controller/docw_keys.h"
#include "app/window/wave/wave_canvas_painter.h"
#include "app/window/wave/wave_resources.h"
#include "app/window/wave/zoom_widgets.h"
#include "platform/appkit/screen.h"
#include "platform/appkit/tab_view.h"
#include "platform/appkit/toolbar.h"
#include "tests/app/window/controller/docw_window_fixture.h"

namespace {

using docwtest::DocwWindowGuiTest;
using platform::appkit::widgetOf;

class DocwZoomGuiTest : public DocwWindowGuiTest {
 protected:
  void open() {
    document = std::make_unique<SvDocument>();
    // Three regions of 3, 2 and 2 seconds: 11 seconds with the pauses.
    fill(document->docData(), {{132300, 0}, {88200, 44100}, {88200, 44100}});
    showWindow();
  }
  SvDocWaveHandler& handler() { return window().waveHandler(); }
  double projectLength() { return static_cast<double>(document->docData().audioLength()); }
  // The visible start and length as parts of the project.
  double startFraction() { return handler().visibleAudioRangeStart() / projectLength(); }
  double lengthFraction() { return handler().visibleAudioRangeLength() / projectLength(); }
  // Frames of one pixel, as parts of the project: the rounding of the handler.
  double pixelFraction() { return handler().framesPerPixel_main() / projectLength(); }
};

TEST_F(DocwZoomGuiTest, ZoomControlsDriveTheWaveHandlerAndFollowIt) {
  open();
  SvMainWavePane& pane = window().mainWavePane();
  SvHorizontalZoomSlider& slider = pane.zoomSlider();
  SvZoomScroller& scroller = pane.zoomScroller();
  // A new project shows whole, and its toolbar is ready at once.
  EXPECT_TRUE(window().window().toolbar()->isItemEnabled("ToolbarItem_addRegion"));
  EXPECT_DOUBLE_EQ(slider.doubleValue(), 1.0);
  EXPECT_FLOAT_EQ(scroller.knobProportion(), 1.0f);
  EXPECT_FLOAT_EQ(scroller.minimumKnobProportion(), handler().scrollerMinimumKnobProportion());

  // Dragging the slider's knob to the middle of its track zooms to a
  // sixteenth (the fourth power of one half).
  const platform::appkit::Size sliderSize{slider.frame().size.width, slider.frame().size.height};
  const platform::appkit::Rect track = platform::appkit::zoomSliderLayout(sliderSize, 1.0).track;
  QWidget* sliderWidget = widgetOf(slider);
  const int y = static_cast<int>(sliderSize.height / 2);
  const int middle = static_cast<int>(std::lround(track.left() + track.size.width / 2));
  QTest::mousePress(sliderWidget, Qt::LeftButton, {}, QPoint(static_cast<int>(track.left()), y));
  QTest::mouseMove(sliderWidget, QPoint(middle - 10, y));
  QTest::mouseMove(sliderWidget, QPoint(middle, y));
  QTest::mouseRelease(sliderWidget, Qt::LeftButton, {}, QPoint(middle, y));
  const double zoom = slider.doubleValue();
  EXPECT_NEAR(zoom, 1.0 / 16, 0.01);
  EXPECT_DOUBLE_EQ(handler().zoomSlider_doubleValue(), zoom);
  EXPECT_NEAR(lengthFraction(), zoom, 2 * pixelFraction());
  // The scroller shows the same part of the project.
  const float knob = scroller.knobProportion();
  EXPECT_NEAR(knob, lengthFraction(), 1e-6);
  EXPECT_FALSE(handler().cursorFollowsPlay());  // a user's zoom

  // A click on the track after the knob pages one knob towards the end,
  // an arrow a quarter knob back.
  handler().setScrollZoom_probPos(0.2, knob, kSvWaveRangeScroll);
  const double before = startFraction();
  const platform::appkit::ScrollerLayout parts = scroller.layout();
  QWidget* scrollerWidget = widgetOf(scroller);
  const int sy = static_cast<int>(parts.track.size.height / 2);
  QTest::mouseClick(scrollerWidget, Qt::LeftButton, {}, QPoint(static_cast<int>(parts.knob.right()) + 5, sy));
  EXPECT_NEAR(startFraction(), before + knob, 2 * pixelFraction());
  const double paged = startFraction();
  QTest::mouseClick(scrollerWidget, Qt::LeftButton, {}, QPoint(static_cast<int>(parts.startArrow.left()) + 3, sy));
  EXPECT_NEAR(startFraction(), paged - knob / 4, 2 * pixelFraction());
  EXPECT_NEAR(lengthFraction(), knob, 2 * pixelFraction());  // paging keeps the zoom
  // The knob follows what the handler shows.
  EXPECT_NEAR(scroller.floatValue(), startFraction() / (1 - lengthFraction()), 1e-4);
  window().window().saveSnapshot(guitest::outputFolder("app_window_controller_tests") / "document_window_zoomed.png");

  // The handler's own zoom steps reach the controls.
  handler().doZoomMax();
  EXPECT_DOUBLE_EQ(slider.doubleValue(), 1.0);
  EXPECT_FLOAT_EQ(scroller.knobProportion(), 1.0f);
  handler().doZoomIn();
  EXPECT_NEAR(slider.doubleValue(), std::pow(15.0 / 16, 4), 2 * pixelFraction());
  EXPECT_NEAR(scroller.knobProportion(), lengthFraction(), 1e-6);

  // The vertical zoom's upper half raises the level, its lower half lowers it.
  SvVerticalZoomButton& vertical = pane.verticalZoom();
  QWidget* verticalWidget = widgetOf(vertical);
  QTest::mouseClick(verticalWidget, Qt::LeftButton, {}, QPoint(8, 5));
  EXPECT_EQ(handler().vertZoomLevel(), 1);
  QTest::mouseClick(verticalWidget, Qt::LeftButton, {}, QPoint(8, verticalWidget->height() - 5));
  EXPECT_EQ(handler().vertZoomLevel(), 0);
}

TEST_F(DocwZoomGuiTest, TheScrollersWheelScrollsWithCommandAndZoomsWithout) {
  open();
  handler().doZoomMenu(std::pow(0.5, 4));
  handler().setScrollZoom_probPos(0.3, lengthFraction(), kSvWaveRangeScroll);
  QWidget* scroller = widgetOf(window().mainWavePane().zoomScroller());
  auto wheel = [scroller](int notches, Qt::KeyboardModifiers modifiers) {
    const QPointF at(20, 8);
    QWheelEvent event(at, scroller->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroller, &event);
  };
  const double length = lengthFraction();
  const double start = startFraction();
  // With Command the vertical wheel scrolls towards the start (30 units of 1/200).
  wheel(1, Qt::ControlModifier);
  EXPECT_NEAR(lengthFraction(), length, 2 * pixelFraction());
  EXPECT_NEAR(startFraction(), start - 30.0 / 200, 2 * pixelFraction());
  // Without it the vertical wheel zooms out.
  wheel(-1, Qt::NoModifier);
  EXPECT_LT(lengthFraction(), length);
}

// The picture behind the widget's cursor, and that of a wave cursor.
QImage cursorImage(QWidget* widget) {
  return widget->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
QImage waveCursorImage(int entry) {
  const SvWaveCursor* cursor = SvCursor_Get(entry);
  const platform::appkit::Image& image =
      SvWaveImage_WindowImage(cursor->image, SvRect_Make(0, 0, cursor->image.width, cursor->image.height));
  return image.impl().image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST_F(DocwZoomGuiTest, ModifierKeysOverTheWaveViewChangeItsPointer) {
  open();
  SvWaveView& view = window().mainWaveView();
  QWidget* widget = widgetOf(view);
  ASSERT_TRUE(view.isFirstResponder());
  auto key = [widget](QEvent::Type type, int code, Qt::KeyboardModifiers held) {
    QKeyEvent event(type, code, held);
    QApplication::sendEvent(widget, &event);
  };
  auto pointAt = [widget](double x, double y) {
    QCursor::setPos(widget->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y))));
    QTest::qWait(10);
  };

  // Over the empty upper marker bar a click inserts a track start; with
  // Command held an index point.
  const YRange& bar = handler().trackYRanges(0).m_markerBar;
  pointAt(widget->width() - 40, bar.m_minY + bar.m_height / 2);
  ASSERT_TRUE(SvWave_PointInsideView(view, view.mouseLocation()));
  key(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
  EXPECT_TRUE(SvDocwWindow_CommandKeyDown());
  EXPECT_EQ(cursorImage(widget), waveCursorImage(kSvCursor_InsertTrackT + 1));
  key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_FALSE(SvDocwWindow_CommandKeyDown());
  EXPECT_EQ(cursorImage(widget), waveCursorImage(kSvCursor_InsertTrackT));

  // On the start edge of the second region the pointer trims; with Option
  // it moves the region's start.
  const SvRegion& region = *document->docData().rgnArray()[1];
  const YRange& lane = handler().trackYRanges(1).m_trackChann1[0];
  const float edge = handler().locPixelsFromAudioFrames(region.startAbsTime());
  // The first point right of the edge where the view offers to trim.
  platform::appkit::Point onEdge{-1, -1};
  for (double x = edge - 2; x <= edge + 8 && onEdge.x < 0; x += 1) {
    SvWaveMouseEvent probe;
    probe.location = {x, lane.m_minY + lane.m_height / 2};
    bool set = false;
    view.mouseMovedOnMainWaveView(&probe, false, &set);
    if (set && SvCursor_Current() == kSvCursor_TrimAtBegin0) onEdge = probe.location;
  }
  ASSERT_GE(onEdge.x, 0) << "no start edge found near x " << edge;
  pointAt(onEdge.x, onEdge.y);
  key(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_EQ(cursorImage(widget), waveCursorImage(kSvCursor_ResizeRight));
  key(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
  EXPECT_EQ(cursorImage(widget), waveCursorImage(kSvCursor_TrimAtBegin0));

  // Becoming key forgets a Command key held meanwhile.
  key(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
  ASSERT_TRUE(SvDocwWindow_CommandKeyDown());
  window().docwWindow().becomeKeyWindow();
  EXPECT_FALSE(SvDocwWindow_CommandKeyDown());
}

TEST_F(DocwZoomGuiTest, TheWindowSnapsStaysAfterAnUndroppedTabDragAndKeepsItsFirstResponder) {
  open();
  platform::appkit::Window& w = window().window();
  const platform::appkit::Rect area = platform::appkit::mainScreenVisibleFrame();
  auto landsAt = [&w](double x, double y) {
    return QTest::qWaitFor([&] { return w.frame().origin.x == x && w.frame().origin.y == y; }, 1000);
  };
  w.setFrameOrigin({area.left() + 6, area.top() + 60});
  EXPECT_TRUE(landsAt(area.left(), area.top() + 60));
  w.setFrameOrigin({area.left() + 40, area.top() + 60});
  EXPECT_TRUE(landsAt(area.left() + 40, area.top() + 60));

  // A tab let go outside every tab view: the move that follows is skipped.
  platform::appkit::TabView& tabs = window().tabView(window().tabViewOfItem(kSvTabRgns));
  tabs.dragEnded(window().tabItem(kSvTabRgns), false);
  w.setFrameOrigin({area.left() + 200, area.top() + 90});
  QTest::qWait(30);
  EXPECT_TRUE(landsAt(area.left() + 40, area.top() + 60));
  w.setFrameOrigin({area.left() + 200, area.top() + 90});
  EXPECT_TRUE(landsAt(area.left() + 200, area.top() + 90));
  // A drop is no reason to stay.
  tabs.dragEnded(window().tabItem(kSvTabRgns), true);
  EXPECT_FALSE(w.isWaitingForNextCall());

  window().mainWaveView().makeFirstResponder();
  ASSERT_TRUE(window().mainWaveView().isFirstResponder());
  EXPECT_FALSE(window().docwWindow().makeFirstResponder(nullptr));
  EXPECT_TRUE(window().mainWaveView().isFirstResponder());
}

}  // namespace
