// The toolkit's pixel rows turned into the straight RGBA pictures the host
// view puts on screen.

#include <gtest/gtest.h>

#include <vector>

#include "platform/appkit/toolkit_host.h"

namespace {

using platform::appkit::PixelRows;
using platform::appkit::rgbaFromPixelRows;

TEST(ToolkitHostPixels, ColourAndGreyRowsInEitherOrderAndRefusedRows) {
    // Two rows of one pixel, padded to 8 bytes; stored bottom up.
    const std::vector<uint8_t> argb = {255, 10, 20, 30, 0, 0, 0, 0, 128, 40, 50, 60, 0, 0, 0, 0};
    PixelRows rows{1, 2, 8, PixelRows::Format::argb, true, argb.data()};
    EXPECT_EQ(rgbaFromPixelRows(rows), (std::vector<uint8_t>{40, 50, 60, 128, 10, 20, 30, 255}));
    rows.bottomUp = false;
    EXPECT_EQ(rgbaFromPixelRows(rows), (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 128}));

    const std::vector<uint8_t> grey = {7, 9, 0, 0};
    const PixelRows greyRows{2, 1, 4, PixelRows::Format::grey, false, grey.data()};
    EXPECT_EQ(rgbaFromPixelRows(greyRows), (std::vector<uint8_t>{7, 7, 7, 255, 9, 9, 9, 255}));

    for (PixelRows bad : {PixelRows{1, 2, 3, PixelRows::Format::argb, false, argb.data()},
                          PixelRows{0, 2, 8, PixelRows::Format::argb, false, argb.data()},
                          PixelRows{1, 2, 8, PixelRows::Format::argb, false, nullptr}})
        EXPECT_TRUE(rgbaFromPixelRows(bad).empty());
}

}  // namespace

// ---- The host view on a real window, driven by Qt's test events ----

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/toolkit_pulse.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "platform/foundation/run_loop.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

namespace appkit = platform::appkit;
using std::chrono::milliseconds;

std::string buttonName(appkit::MouseButton button) {
  return button == appkit::MouseButton::left ? "L" : button == appkit::MouseButton::right ? "R" : "O";
}

std::string modifierNames(const appkit::Modifiers& held) {
  std::string names;
  if (held.shift) names += "S";
  if (held.command) names += "C";
  if (held.option) names += "A";
  if (held.control) names += "M";
  return names;
}

// Writes down everything the host hands it, one line an event, and paints
// a blue picture through the host's drawing pass.
class RecordingClient : public appkit::ToolkitHostClient {
 public:
  explicit RecordingClient(appkit::ToolkitHostView*& host) : host_(host) {}
  std::vector<std::string> events;
  std::vector<double> times;
  double longClickDelay = 0.0;
  int updates = 0;
  int pulses = 0;
  // Update passes that did not come from the pulse.
  int ownUpdates() const { return updates - pulses; }

  void hostDraw(const appkit::Rect& dirty) override {
    if (!host_ || !host_->lockFocusIfCanDraw()) return;
    const int width = static_cast<int>(dirty.size.width), height = static_cast<int>(dirty.size.height);
    // Opaque blue left of x = 100, opaque white from there on.
    std::vector<uint8_t> argb(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint8_t* pixel = &argb[(static_cast<size_t>(y) * width + x) * 4];
        const bool left = dirty.origin.x + x < 100;
        pixel[0] = 255;
        pixel[1] = pixel[2] = left ? 0 : 255;
        pixel[3] = left ? 200 : 255;
      }
    }
    host_->drawPixels(dirty, {width, height, width * 4, appkit::PixelRows::Format::argb, false, argb.data()}, false);
    host_->unlockFocus();
  }
  void hostMouseDown(const appkit::MouseEvent& e) override { mouse("down", e); }
  void hostLongClick(const appkit::MouseEvent& e) override { mouse("long", e); }
  double hostLongClickDelay(const appkit::Point&) override { return longClickDelay; }
  void hostMouseDragged(const appkit::MouseEvent& e) override { mouse("drag", e); }
  void hostMouseUp(const appkit::MouseEvent& e) override { mouse("up", e); }
  bool hostKeyDown(const appkit::KeyEvent& e) override {
    record("key down " + e.characters + " " + modifierNames(e.modifiers), e.timestamp);
    return true;
  }
  bool hostKeyUp(const appkit::KeyEvent& e) override {
    record("key up " + e.characters + " " + modifierNames(e.modifiers), e.timestamp);
    return true;
  }
  void hostModifiersChanged(const appkit::Modifiers& held) override { record("modifiers " + modifierNames(held), 0); }
  void hostActivate(bool active) override { record(active ? "activate" : "deactivate", 0); }
  bool hostScrollWheel(const appkit::HostWheelEvent& e) override {
    record("wheel " + std::to_string(e.deltaX) + "," + std::to_string(e.deltaY) + " " + modifierNames(e.modifiers),
           e.timestamp);
    return true;
  }
  void hostRunUpdate() override {
    ++updates;
    record("update", 0);
  }
  void hostPulse() override {
    ++pulses;
    record("pulse", 0);
  }

  bool has(const std::string& line) const { return std::find(events.begin(), events.end(), line) != events.end(); }
  // The input events: neither the pulse's calls nor the window's activation.
  static bool isInput(const std::string& line) {
    return line != "update" && line != "pulse" && line != "activate" && line != "deactivate";
  }
  std::vector<std::string> input() const {
    std::vector<std::string> kept;
    for (const std::string& line : events)
      if (isInput(line)) kept.push_back(line);
    return kept;
  }
  std::vector<double> inputTimes() const {
    std::vector<double> kept;
    for (size_t i = 0; i < events.size(); ++i)
      if (isInput(events[i])) kept.push_back(times[i]);
    return kept;
  }

 private:
  void mouse(const char* kind, const appkit::MouseEvent& e) {
    record(std::string(kind) + " " + std::to_string(static_cast<int>(e.location.x)) + "," +
               std::to_string(static_cast<int>(e.location.y)) + " " + buttonName(e.button) + " " +
               modifierNames(e.modifiers),
           e.timestamp);
  }
  void record(const std::string& line, double time) {
    events.push_back(line);
    times.push_back(time);
  }
  appkit::ToolkitHostView*& host_;
};

QMouseEvent mouseAt(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return QMouseEvent(type, at, widget->mapToGlobal(at), button, held, modifiers);
}

void send(QWidget* widget, QEvent&& event) { QApplication::sendEvent(widget, &event); }

// A host view in a window; its timers and the pulse on a loop the test
// moves by hand.
class HostViewGui : public guitest::GuiTest {
 protected:
  void SetUp() override {
    guitest::GuiTest::SetUp();
    appkit::ToolkitPulse::shared().setRunLoop(&loop);
    window = std::make_unique<appkit::Window>(appkit::Size{200, 120}, appkit::WindowStyle::titled);
    host = window->contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {200, 120}}));
    widget = appkit::widgetOf(*host);
  }
  void TearDown() override {
    if (host) host->setClient(nullptr);
    window.reset();
    appkit::ToolkitPulse::shared().setRunLoop(nullptr);
  }
  void Show() {
    window->orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget->window()));
  }

  platform::foundation::ManualRunLoop loop;
  std::unique_ptr<appkit::Window> window;
  appkit::ToolkitHostView* host = nullptr;
  QWidget* widget = nullptr;
  RecordingClient client{host};
};

TEST_F(HostViewGui, WithoutAClientTheViewIsRedAndWithOneTheEditorsPicture) {
  Show();
  QImage shot = widget->grab().toImage();
  guitest::saveScreenshot(widget, "platform_appkit_tests", "toolkit_host_without_client");
  for (QPoint at : {QPoint(0, 0), QPoint(100, 60), QPoint(199, 119)})
    EXPECT_EQ(shot.pixelColor(at), QColor(255, 0, 0, 255)) << at.x() << "," << at.y();
  // No client, no input: nothing to crash on.
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));

  host->setClient(&client);
  shot = widget->grab().toImage();
  guitest::saveScreenshot(widget, "platform_appkit_tests", "toolkit_host_with_client");
  for (QPoint at : {QPoint(0, 0), QPoint(99, 60), QPoint(0, 119)})
    EXPECT_EQ(shot.pixelColor(at), QColor(0, 0, 200, 255)) << at.x() << "," << at.y();
  for (QPoint at : {QPoint(100, 0), QPoint(150, 60), QPoint(199, 119)})
    EXPECT_EQ(shot.pixelColor(at), QColor(255, 255, 255, 255)) << at.x() << "," << at.y();
}

TEST_F(HostViewGui, PressDragReleaseReachTheClientWithButtonsModifiersAndTimes) {
  host->setClient(&client);
  Show();
  auto press = mouseAt(widget, QEvent::MouseButtonPress, {20, 30}, Qt::LeftButton, Qt::LeftButton);
  press.setTimestamp(5000);
  send(widget, std::move(press));
  auto drag = mouseAt(widget, QEvent::MouseMove, {60, 35}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  drag.setTimestamp(5016);
  send(widget, std::move(drag));
  auto release = mouseAt(widget, QEvent::MouseButtonRelease, {60, 35}, Qt::LeftButton, Qt::NoButton);
  release.setTimestamp(5040);
  send(widget, std::move(release));
  EXPECT_EQ(client.input(), (std::vector<std::string>{"down 20,30 L ", "drag 60,35 L S", "up 60,35 L "}));
  EXPECT_EQ(client.inputTimes(), (std::vector<double>{5.0, 5.016, 5.04}));

  // An Alt-click carries the option key; a right click its own button and
  // never waits for a long click.
  client.events.clear();
  client.longClickDelay = 0.5;
  QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(30, 40));
  client.longClickDelay = 0.0;
  QTest::mouseClick(widget, Qt::LeftButton, Qt::AltModifier, QPoint(50, 60));
  EXPECT_EQ(client.input(),
            (std::vector<std::string>{"down 30,40 R ", "up 30,40 R ", "down 50,60 L A", "up 50,60 L A"}));
}

TEST_F(HostViewGui, LongClicksWaitOnATimerWithoutANestedLoop) {
  host->setClient(&client);
  client.longClickDelay = 0.5;
  Show();
  struct Case {
    const char* name;
    int holdMs;           // how long the button is held still
    bool moveBeforeUp;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"held past the delay", 500, false, {"long 20,20 L ", "up 20,20 L "}},
      {"released early", 499, false, {"down 20,20 L ", "up 20,20 L "}},
      {"moved early", 100, true, {"down 20,20 L ", "drag 25,20 L ", "up 25,20 L "}},
  };
  for (const Case& c : cases) {
    client.events.clear();
    send(widget, mouseAt(widget, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton));
    // The press came back at once: no loop of its own runs inside it.
    EXPECT_TRUE(host->isLongClickPending()) << c.name;
    EXPECT_TRUE(client.input().empty()) << c.name;
    loop.advance(milliseconds(c.holdMs));
    QPointF at(20, 20);
    if (c.moveBeforeUp) {
      at = {25, 20};
      send(widget, mouseAt(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton));
    }
    send(widget, mouseAt(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton));
    loop.advance(milliseconds(1000));  // nothing is left to fire late
    EXPECT_EQ(client.input(), c.expected) << c.name;
    EXPECT_FALSE(host->isLongClickPending()) << c.name;
  }
}

TEST_F(HostViewGui, WheelFractionsAddUpToWholeSteps) {
  host->setClient(&client);
  Show();
  struct Case {
    std::vector<int> pixels;  // vertical pixel deltas of successive turns
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{30}, {"wheel 0,1 "}},                              // one notch
      {{90}, {"wheel 0,3 "}},
      {{12, 12, 12}, {"wheel 0,1 "}},                      // 36: one step, 6 kept
      {{12, 12, 12, 12, 12}, {"wheel 0,1 ", "wheel 0,1 "}},  // 60
      {{-20, -20}, {"wheel 0,-1 "}},
      {{20, -10, 20}, {"wheel 0,1 "}},                     // back and forth: 20, 10, 30
      {{29}, {}},                                          // not yet a step
  };
  for (const Case& c : cases) {
    host->setClient(nullptr);  // a new client starts without fractions
    host->setClient(&client);
    client.events.clear();
    for (int pixels : c.pixels) {
      QWheelEvent turn({50, 50}, widget->mapToGlobal(QPointF(50, 50)), QPoint(0, pixels), QPoint(0, pixels * 4),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(widget, &turn);
    }
    EXPECT_EQ(client.input(), c.expected) << c.pixels.size() << " turns from " << c.pixels.front();
  }
  // A horizontal notch with shift held.
  client.events.clear();
  QWheelEvent sideways({50, 50}, widget->mapToGlobal(QPointF(50, 50)), QPoint(-30, 0), QPoint(-120, 0), Qt::NoButton,
                       Qt::ShiftModifier, Qt::NoScrollPhase, false);
  sideways.setTimestamp(7000);
  QApplication::sendEvent(widget, &sideways);
  EXPECT_EQ(client.input(), (std::vector<std::string>{"wheel -1,0 S"}));
  EXPECT_EQ(client.times.back(), 7.0);
}

TEST_F(HostViewGui, KeysGoDownAndUpAndModifierKeysReportWhatIsHeld) {
  host->setClient(&client);
  Show();
  QTest::keyPress(widget, '+');
  QTest::keyRelease(widget, '+');
  QTest::keyPress(widget, '-');
  QTest::keyRelease(widget, '-');
  // Modifier keys sent on their own (QTest would add key events of its own
  // for the modifiers given to it).
  auto modifierKey = [&](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers held) {
    QKeyEvent event(type, key, held);
    QApplication::sendEvent(widget, &event);
  };
  modifierKey(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  modifierKey(QEvent::KeyPress, Qt::Key_Alt, Qt::ShiftModifier);
  modifierKey(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier | Qt::AltModifier);
  modifierKey(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
  EXPECT_EQ(client.input(), (std::vector<std::string>{"key down + ", "key up + ", "key down - ", "key up - ",
                                                      "modifiers S", "modifiers SA", "modifiers A", "modifiers "}));
}

TEST_F(HostViewGui, TheWindowLosingTheKeysDeactivatesTheEditor) {
  host->setClient(&client);
  Show();
  widget->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return widget->window()->isActiveWindow(); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return client.has("activate"); }, 5000));
  QWidget other;
  other.resize(80, 40);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return client.has("deactivate"); }, 5000));
  EXPECT_FALSE(widget->window()->isActiveWindow());
}

TEST_F(HostViewGui, ThePulseUpdatesPulsesAndCallsTheShell) {
  host->setClient(&client);
  int shellCalls = 0;
  host->setPulseCallback([&] {
    ++shellCalls;
    client.events.push_back("shell");
    client.times.push_back(0);
  });
  loop.advance(milliseconds(1000));
  EXPECT_EQ(client.updates, 30);
  EXPECT_EQ(shellCalls, 30);
  ASSERT_GE(client.events.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(client.events.begin(), client.events.begin() + 3),
            (std::vector<std::string>{"update", "pulse", "shell"}));
  // Without a client the shell is still called.
  host->setClient(nullptr);
  loop.advance(milliseconds(100));
  EXPECT_EQ(client.updates, 30);
  EXPECT_EQ(shellCalls, 33);
}

TEST_F(HostViewGui, HoverTrackingFollowsThePointerEveryTenMilliseconds) {
  host->setClient(&client);
  Show();
  QCursor::setPos(widget->mapToGlobal(QPoint(-50, -50)));
  if (QCursor::pos() != widget->mapToGlobal(QPoint(-50, -50))) GTEST_SKIP() << "the platform cannot place the pointer";
  host->beginHoverTracking();
  loop.advance(milliseconds(10));
  EXPECT_EQ(host->hoverState(), appkit::ToolkitHostView::HoverState::idle);
  QCursor::setPos(widget->mapToGlobal(QPoint(40, 40)));
  const int before = client.ownUpdates();
  loop.advance(milliseconds(9));
  EXPECT_EQ(client.ownUpdates() - before, 0);
  loop.advance(milliseconds(1));
  EXPECT_EQ(host->hoverState(), appkit::ToolkitHostView::HoverState::moving);
  EXPECT_EQ(client.ownUpdates() - before, 2);  // entering, then moving
  loop.advance(milliseconds(10));  // the pointer rests: nothing new
  EXPECT_EQ(client.ownUpdates() - before, 2);
  QCursor::setPos(widget->mapToGlobal(QPoint(41, 40)));
  loop.advance(milliseconds(10));
  EXPECT_EQ(client.ownUpdates() - before, 3);
  QCursor::setPos(widget->mapToGlobal(QPoint(300, 40)));
  loop.advance(milliseconds(10));
  EXPECT_EQ(host->hoverState(), appkit::ToolkitHostView::HoverState::left);
  host->endHoverTracking();
  EXPECT_EQ(host->hoverState(), appkit::ToolkitHostView::HoverState::idle);
  loop.advance(milliseconds(100));
  EXPECT_EQ(client.ownUpdates() - before, 3);
}

// A wide editor in a narrow scroll area: a drag that rests past the
// visible part scrolls it every 0.1 s and keeps dragging.
class AutoscrollGui : public guitest::GuiTest {
 protected:
  void SetUp() override {
    guitest::GuiTest::SetUp();
    appkit::ToolkitPulse::shared().setRunLoop(&loop);
    view = std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {1000, 100}}, &client);
    hostPointer = view.get();
    widget = appkit::widgetOf(*view);
    // Made only now: the application object comes first (SetUp above).
    area = std::make_unique<QScrollArea>();
    area->setWidget(widget);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->resize(300, 140);
    area->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
    bar = area->horizontalScrollBar();
    bar->setValue(200);
  }
  void TearDown() override {
    view.reset();  // the widget stays with the scroll area
    area.reset();
    appkit::ToolkitPulse::shared().setRunLoop(nullptr);
  }
  // Where the visible part ends, in the view.
  double VisibleRight() const { return view->visibleRect().origin.x + view->visibleRect().size.width; }

  platform::foundation::ManualRunLoop loop;
  appkit::ToolkitHostView* hostPointer = nullptr;
  RecordingClient client{hostPointer};
  std::unique_ptr<QScrollArea> area;
  std::unique_ptr<appkit::ToolkitHostView> view;
  QWidget* widget = nullptr;
  QScrollBar* bar = nullptr;
};

TEST_F(AutoscrollGui, TheVisibleRectIsWhatTheScrollAreaShows) {
  const appkit::Rect visible = view->visibleRect();
  EXPECT_EQ(visible.origin.x, 200);
  EXPECT_EQ(visible.size.width, area->viewport()->width());
  const appkit::Rect inside = view->autoscrollArea();
  EXPECT_EQ(inside.origin.x, 220);
  EXPECT_EQ(inside.size.width, area->viewport()->width() - 40);
}

TEST_F(AutoscrollGui, ADragRestingPastTheAreaScrollsByItsDistanceEveryTenthOfASecond) {
  struct Case {
    const char* name;
    double pastRight;  // where the pointer rests, from the visible part's right edge
    int scrollPerTick;
  };
  // The distance from the area's edge, the visible part narrowed by 20 on
  // each side: 30 past the visible part is 50 past the area.
  const double viewport = area->viewport()->width();
  const Case cases[] = {
      {"30 px right of the visible part", 30, 50},
      {"on the right inset", -10, 10},
      {"10 px into the left inset", -(viewport - 10), -10},
      {"40 px left of the visible part", -(viewport + 40), -60},
  };
  for (const Case& c : cases) {
    bar->setValue(400);
    client.events.clear();
    const double right = VisibleRight();
    const double y = 50;
    send(widget, mouseAt(widget, QEvent::MouseButtonPress, {right - 100, y}, Qt::LeftButton, Qt::LeftButton));
    const QPointF rest(right + c.pastRight, y);
    send(widget, mouseAt(widget, QEvent::MouseMove, rest, Qt::NoButton, Qt::LeftButton));
    ASSERT_TRUE(view->isAutoscrolling()) << c.name;
    loop.advance(milliseconds(99));
    EXPECT_EQ(bar->value(), 400) << c.name;
    loop.advance(milliseconds(1));
    EXPECT_EQ(bar->value(), 400 + c.scrollPerTick) << c.name;
    loop.advance(milliseconds(100));
    EXPECT_EQ(bar->value(), 400 + 2 * c.scrollPerTick) << c.name;
    // The drag went on at the resting pointer, which the view moved under.
    const std::string second = "drag " + std::to_string(int(rest.x() + 2 * c.scrollPerTick)) + ",50 L ";
    EXPECT_EQ(client.input().back(), second) << c.name;
    send(widget, mouseAt(widget, QEvent::MouseButtonRelease, rest, Qt::LeftButton, Qt::NoButton));
    EXPECT_FALSE(view->isAutoscrolling()) << c.name;
    loop.advance(milliseconds(500));
    EXPECT_EQ(bar->value(), 400 + 2 * c.scrollPerTick) << c.name;
  }
}

TEST_F(AutoscrollGui, ADragBackInsideOrBelowWithVerticalScrollOffStopsScrolling) {
  send(widget, mouseAt(widget, QEvent::MouseButtonPress, {250, 50}, Qt::LeftButton, Qt::LeftButton));
  send(widget, mouseAt(widget, QEvent::MouseMove, {VisibleRight() + 30, 50}, Qt::NoButton, Qt::LeftButton));
  EXPECT_TRUE(view->isAutoscrolling());
  send(widget, mouseAt(widget, QEvent::MouseMove, {250, 50}, Qt::NoButton, Qt::LeftButton));
  EXPECT_FALSE(view->isAutoscrolling());

  view->setVerticalAutoscrollEnabled(false);
  send(widget, mouseAt(widget, QEvent::MouseMove, {250, 400}, Qt::NoButton, Qt::LeftButton));
  EXPECT_FALSE(view->isAutoscrolling());
  // Below and to the right: horizontally only.
  send(widget, mouseAt(widget, QEvent::MouseMove, {VisibleRight() + 30, 400}, Qt::NoButton, Qt::LeftButton));
  EXPECT_TRUE(view->isAutoscrolling());
  loop.advance(milliseconds(100));
  EXPECT_EQ(bar->value(), 250);
  send(widget, mouseAt(widget, QEvent::MouseButtonRelease, {250, 50}, Qt::LeftButton, Qt::NoButton));
}

// ---- The action of a click: control-click, selection, deferred and
// mouse-move actions ----

// Records as its base does, plus moves without a button and the action
// each drag and move came under; a hook runs inside the press.
class ActionClient : public RecordingClient {
 public:
  using RecordingClient::RecordingClient;
  std::function<void()> onPress;
  std::vector<int> dragActions;
  std::vector<std::string> moves;
  std::vector<int> moveActions;
  appkit::ToolkitHostView* view = nullptr;

  void hostMouseDown(const appkit::MouseEvent& e) override {
    RecordingClient::hostMouseDown(e);
    if (onPress) onPress();
  }
  void hostMouseDragged(const appkit::MouseEvent& e) override {
    RecordingClient::hostMouseDragged(e);
    dragActions.push_back(view ? view->actionID() : -1);
  }
  void hostMouseMoved(const appkit::MouseEvent& e) override {
    moves.push_back(std::to_string(static_cast<int>(e.location.x)) + "," + std::to_string(static_cast<int>(e.location.y)));
    moveActions.push_back(view ? view->actionID() : -1);
  }
};

class HostActionGui : public HostViewGui {
 protected:
  void SetUp() override {
    HostViewGui::SetUp();
    actions.view = host;
    host->setClient(&actions);
  }
  ActionClient actions{host};
};

TEST_F(HostActionGui, AControlClickDragsAsARightClickAndIsReleasedTwice) {
  Show();
  send(widget, mouseAt(widget, QEvent::MouseButtonPress, {20, 30}, Qt::LeftButton, Qt::LeftButton, Qt::MetaModifier));
  send(widget, mouseAt(widget, QEvent::MouseMove, {40, 30}, Qt::NoButton, Qt::LeftButton, Qt::MetaModifier));
  send(widget, mouseAt(widget, QEvent::MouseButtonRelease, {40, 30}, Qt::LeftButton, Qt::NoButton, Qt::MetaModifier));
  EXPECT_EQ(actions.input(), (std::vector<std::string>{"down 20,30 L M", "drag 40,30 R M", "up 40,30 L M",
                                                       "up 40,30 R M"}));
  EXPECT_FALSE(host->isTracking()) << "a control-click drag is no action step";

  // Without the control key the same gesture is a plain left drag.
  actions.events.clear();
  send(widget, mouseAt(widget, QEvent::MouseButtonPress, {20, 30}, Qt::LeftButton, Qt::LeftButton));
  send(widget, mouseAt(widget, QEvent::MouseMove, {40, 30}, Qt::NoButton, Qt::LeftButton));
  EXPECT_TRUE(host->isTracking());
  EXPECT_EQ(host->actionID(), appkit::ToolkitHostView::kToolkitAction);
  send(widget, mouseAt(widget, QEvent::MouseButtonRelease, {40, 30}, Qt::LeftButton, Qt::NoButton));
  EXPECT_EQ(actions.input(), (std::vector<std::string>{"down 20,30 L ", "drag 40,30 L ", "up 40,30 L "}));
  EXPECT_EQ(host->actionID(), 0) << "the release ends the action";
}

TEST_F(HostActionGui, UnderTheSelectionActionDragsSpanAFramedRectangle) {
  actions.onPress = [this] { host->setActionID(appkit::ToolkitHostView::kSelectionAction); };
  Show();
  send(widget, mouseAt(widget, QEvent::MouseButtonPress, {150, 90}, Qt::LeftButton, Qt::LeftButton));
  EXPECT_EQ(host->actionID(), appkit::ToolkitHostView::kSelectionAction) << "the client's choice stands";
  EXPECT_EQ(appkit::ToolkitHostView::lastActionID(), 0) << "nothing was replaced";
  struct Step {
    QPointF to;
    appkit::Rect expected;
  };
  // Spanned from the press in any direction, at least one point each way.
  const Step steps[] = {{{150, 90}, {{150, 90}, {1, 1}}},
                        {{120, 100}, {{120, 90}, {30, 10}}},
                        {{130, 40}, {{130, 40}, {20, 50}}}};
  for (const Step& step : steps) {
    send(widget, mouseAt(widget, QEvent::MouseMove, step.to, Qt::NoButton, Qt::LeftButton));
    const appkit::Rect r = host->selectionRect();
    EXPECT_EQ(r.origin.x, step.expected.origin.x);
    EXPECT_EQ(r.origin.y, step.expected.origin.y);
    EXPECT_EQ(r.size.width, step.expected.size.width);
    EXPECT_EQ(r.size.height, step.expected.size.height);
    EXPECT_EQ(host->lastSelectionRect().origin.x, r.origin.x);
  }
  EXPECT_EQ(host->initialSelectionPoint().x, 150);
  // The frame is drawn over the editor: dark grey on the white right half.
  QImage shot = widget->grab().toImage();
  guitest::saveScreenshot(widget, "platform_appkit_tests", "toolkit_host_selection_rect");
  EXPECT_EQ(shot.pixelColor(140, 40), QColor(51, 51, 51)) << "top edge";
  EXPECT_EQ(shot.pixelColor(130, 60), QColor(51, 51, 51)) << "left edge";
  EXPECT_EQ(shot.pixelColor(140, 60), QColor(255, 255, 255)) << "inside stays the editor's";
  send(widget, mouseAt(widget, QEvent::MouseButtonRelease, {130, 40}, Qt::LeftButton, Qt::NoButton));
  shot = widget->grab().toImage();
  EXPECT_EQ(shot.pixelColor(140, 40), QColor(255, 255, 255)) << "the release takes the frame away";
  EXPECT_EQ(actions.dragActions, (std::vector<int>{1, 1, 1}));
}

TEST_F(HostActionGui, ADeferredActionDragsOnceAtThePointerAndTheReleaseCancelsIt) {
  actions.onPress = [this] { host->setDeferredActionIn(0.25); };
  Show();
  send(widget, mouseAt(widget, QEvent::MouseButtonPress, {20, 30}, Qt::LeftButton, Qt::LeftButton));
  send(widget, mouseAt(widget, QEvent::MouseMove, {25, 35}, Qt::NoButton, Qt::LeftButton));
  // Moving does not restart it; the deferred action is the press's action.
  loop.advance(milliseconds(249));
  EXPECT_EQ(actions.input(), (std::vector<std::string>{"down 20,30 L ", "drag 25,35 L "}));
  loop.advance(milliseconds(1));
  EXPECT_EQ(actions.input(), (std::vector<std::string>{"down 20,30 L ", "drag 25,35 L ", "drag 25,35 L "}));
  EXPECT_EQ(actions.dragActions.back(), appkit::ToolkitHostView::kToolkitAction);
  loop.advance(milliseconds(1000));
  EXPECT_EQ(actions.input().size(), 3u) << "once only";
  send(widget, mouseAt(widget, QEvent::MouseButtonRelease, {25, 35}, Qt::LeftButton, Qt::NoButton));

  // A release before the time is up leaves no drag behind it, which would
  // otherwise reach the editor as a fresh press.
  actions.events.clear();
  send(widget, mouseAt(widget, QEvent::MouseButtonPress, {20, 30}, Qt::LeftButton, Qt::LeftButton));
  send(widget, mouseAt(widget, QEvent::MouseButtonRelease, {20, 30}, Qt::LeftButton, Qt::NoButton));
  loop.advance(milliseconds(1000));
  EXPECT_EQ(actions.input(), (std::vector<std::string>{"down 20,30 L ", "up 20,30 L "}));

  // Stopped, it never fires.
  actions.events.clear();
  actions.onPress = [this] {
    host->setDeferredActionIn(0.1);
    host->setStopDeferredAction();
  };
  send(widget, mouseAt(widget, QEvent::MouseButtonPress, {20, 30}, Qt::LeftButton, Qt::LeftButton));
  loop.advance(milliseconds(500));
  send(widget, mouseAt(widget, QEvent::MouseButtonRelease, {20, 30}, Qt::LeftButton, Qt::NoButton));
  EXPECT_EQ(actions.input(), (std::vector<std::string>{"down 20,30 L ", "up 20,30 L "}));
}

TEST_F(HostActionGui, AMouseMoveActionFollowsThePointerEveryTenMillisecondsUntilAPress) {
  Show();
  QCursor::setPos(widget->mapToGlobal(QPoint(40, 40)));
  if (QCursor::pos() != widget->mapToGlobal(QPoint(40, 40))) GTEST_SKIP() << "the platform cannot place the pointer";
  host->setMouseMoveAction(7, true);
  EXPECT_TRUE(host->isMouseMoveActionOpen());
  loop.advance(milliseconds(9));
  EXPECT_TRUE(actions.moves.empty());
  loop.advance(milliseconds(1));
  EXPECT_EQ(actions.moves, (std::vector<std::string>{"40,40"}));
  loop.advance(milliseconds(20));  // resting: nothing new
  QCursor::setPos(widget->mapToGlobal(QPoint(300, 40)));
  loop.advance(milliseconds(10));  // outside the view: nothing
  host->haltMouseMoveAction(true);
  QCursor::setPos(widget->mapToGlobal(QPoint(50, 45)));
  loop.advance(milliseconds(10));  // halted: nothing
  host->haltMouseMoveAction(false);
  loop.advance(milliseconds(10));
  EXPECT_EQ(actions.moves, (std::vector<std::string>{"40,40", "50,45"}));
  EXPECT_EQ(actions.moveActions, (std::vector<int>{7, 7}));
  EXPECT_EQ(host->actionID(), 0) << "the action is lent for the move only";
  // A press closes it.
  send(widget, mouseAt(widget, QEvent::MouseButtonPress, {50, 45}, Qt::LeftButton, Qt::LeftButton));
  EXPECT_FALSE(host->isMouseMoveActionOpen());
  send(widget, mouseAt(widget, QEvent::MouseButtonRelease, {50, 45}, Qt::LeftButton, Qt::NoButton));
  QCursor::setPos(widget->mapToGlobal(QPoint(60, 45)));
  loop.advance(milliseconds(50));
  EXPECT_EQ(actions.moves.size(), 2u);
}

}  // namespace
