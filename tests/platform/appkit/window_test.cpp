// Windows: modal runs ended by the window's own events or by a timer of the
// main run loop, pictures and drawn texts, and snapshots.

#include "platform/appkit/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include "platform/appkit/screen.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window_snapping.h"
#include "platform/foundation/run_loop.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;

class WindowTest : public guitest::GuiTest {};

TEST_F(WindowTest, TheEventObserverSeesPressesBeforeTheWindowAndCanEndItsModalRun) {
  Window window({300, 200}, WindowStyle::borderless, WindowLevel::modalPanel);
  auto* label = window.contentView().addSubview(std::make_unique<Label>(Rect{{10, 10}, {200, 20}}, "Press here",
                                                                          Font{12, true}, Color{0.2, 0.2, 0.3}));
  std::vector<EventKind> seen;
  window.setEventObserver([&](EventKind kind) {
    seen.push_back(kind);
    if (kind == EventKind::rightMouseDown) window.stopModal(7);
  });
  guitest::whenModalShown([&](QWidget* modal) {
    QWidget* target = modal->childAt(20, 15);
    ASSERT_NE(target, nullptr);
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(target, Qt::RightButton, {}, QPoint(5, 5));
  });
  EXPECT_EQ(window.runModal(), 7);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], EventKind::mouseUp);
  EXPECT_EQ(seen[1], EventKind::rightMouseDown);
  EXPECT_EQ(label->text(), "Press here");
}

TEST_F(WindowTest, ALabelShowsMarkupAsItStands) {
  Window window({320, 80}, WindowStyle::titled);
  auto* label = window.contentView().addSubview(
      std::make_unique<Label>(Rect{{10, 10}, {300, 24}}, "<b>bold</b>", Font{13, false}, Color{0, 0, 0}));
  auto* later = window.contentView().addSubview(
      std::make_unique<Label>(Rect{{10, 40}, {300, 24}}, "", Font{13, false}, Color{0, 0, 0}));
  later->setText("Disc <img src=x> & <i>Track</i>");
  window.orderFront();
  for (auto* view : {label, later}) {
    auto* shown = static_cast<QLabel*>(widgetOf(*view));
    EXPECT_EQ(shown->textFormat(), Qt::PlainText);
    // Drawn as text, the markup takes its full width; read as markup it
    // would shrink to the words alone.
    EXPECT_GE(shown->sizeHint().width(), shown->fontMetrics().horizontalAdvance(shown->text()));
  }
  EXPECT_EQ(label->text(), "<b>bold</b>");
  guitest::saveScreenshot(widgetOf(window), "platform_appkit_tests", "label-markup");
  window.close();
}

TEST_F(WindowTest, MainRunLoopTimersFireInsideAModalRun) {
  Window window({200, 100}, WindowStyle::titled);
  bool fired = false;
  platform::foundation::mainRunLoop().scheduleOnce(std::chrono::milliseconds(30), [&] {
    fired = true;
    window.stopModal(3);
  });
  EXPECT_EQ(window.runModal(), 3);
  EXPECT_TRUE(fired);
  EXPECT_FALSE(window.isRunningModal());
  window.close();
}

TEST_F(WindowTest, DrawnTextsAndTablesShowInTheSnapshot) {
  Window window({320, 180}, WindowStyle::titled);
  window.setTitle("Tables");
  window.contentView().addSubview(std::make_unique<DrawnView>(Rect{{0, 0}, {320, 60}}, [](Painter& painter, const Size& size) {
    painter.fillRect({{0, 0}, size}, Color::fromRGB255(40, 44, 52));
    painter.drawText("A wrapped line of text drawn by the caller", {{8, 8}, {150, 50}}, Font{11, false},
                     Color::fromRGB255(151, 157, 164));
    const Size measured = painter.measureText("A wrapped line of text drawn by the caller", 150, Font{11, false});
    EXPECT_GT(measured.height, 14.0);  // more than one line
    EXPECT_LE(measured.width, 150.0);
  }));
  auto* table = window.contentView().addSubview(
      std::make_unique<TableView>(Rect{{0, 60}, {320, 120}}, std::vector<std::string>{"Track", "Start"}));
  table->setRows({{"1", "00:02:00"}, {"2", "03:14:21"}});
  window.orderFront();
  QTest::qWait(20);
  EXPECT_EQ(table->rowCount(), 2u);
  EXPECT_EQ(table->cell(1, 1), "03:14:21");
  const auto file = guitest::outputFolder("platform_appkit_tests") / "window-tables.png";
  ASSERT_TRUE(window.saveSnapshot(file));
  EXPECT_GT(std::filesystem::file_size(file), 0u);
  EXPECT_GT(mainScreenVisibleFrame().size.width, 0.0);
  window.close();
}

TEST_F(WindowTest, ShouldCloseCanKeepAWindowOpen) {
  Window window({100, 100}, WindowStyle::titled);
  bool allow = false;
  int closed = 0;
  window.setShouldCloseHandler([&] { return allow; });
  window.setDidCloseHandler([&] { ++closed; });
  window.orderFront();
  window.close();
  EXPECT_TRUE(window.isVisible());
  allow = true;
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(closed, 1);
}

TEST_F(WindowTest, WhenOnScreenIsToldOnceTheWindowIsShownAndOnlyTheLastHandler) {
  Window window({100, 100}, WindowStyle::titled);
  int replaced = 0, told = 0;
  bool visibleWhenTold = false;
  window.whenOnScreen([&] { ++replaced; });
  window.whenOnScreen([&] {
    ++told;
    visibleWhenTold = window.isVisible();
  });
  QTest::qWait(20);
  EXPECT_EQ(told, 0) << "told before the window was shown";
  window.orderFront();
  EXPECT_TRUE(QTest::qWaitFor([&] { return told == 1; }, 5000));
  EXPECT_TRUE(visibleWhenTold);
  // Shown again later, the window tells nobody.
  widgetOf(window)->hide();
  window.orderFront();
  QTest::qWait(50);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(replaced, 0);
  // Given while the window is on screen, a handler is told at once.
  window.whenOnScreen([&] { ++told; });
  EXPECT_EQ(told, 2);
  // A handler given up before the window shows is never told.
  Window other({100, 100}, WindowStyle::titled);
  other.whenOnScreen([&] { ++replaced; });
  other.whenOnScreen(nullptr);
  other.orderFront();
  QTest::qWait(50);
  EXPECT_EQ(replaced, 0);
}

}  // namespace

// ---- Snapping, skipped moves, modifier keys and the first responder ----

namespace {

TEST(WindowSnapping, EdgesWithinTheGravityLandOnTheAreaEdge) {
  const Rect area{{0, 30}, {800, 570}};  // right 800, bottom 600
  const struct {
    Point origin;
    Point snapped;
  } cases[] = {
      {{7, 200}, {0, 200}},      // left edge 7 inside
      {{10, 200}, {0, 200}},     // exactly the gravity
      {{11, 200}, {11, 200}},    // one point beyond it
      {{-6, 200}, {0, 200}},     // hanging over the edge
      {{592, 200}, {600, 200}},  // right edge 8 short of 800
      {{300, 38}, {300, 30}},    // top, below the panel
      {{300, 405}, {300, 400}},  // bottom edge 5 beyond 600
      {{4, 36}, {0, 30}},        // a corner snaps on both axes
  };
  for (const auto& c : cases) {
    const Point snapped = snappedWindowOrigin({c.origin, {200, 200}}, area, 10);
    EXPECT_EQ(snapped.x, c.snapped.x) << c.origin.x << "," << c.origin.y;
    EXPECT_EQ(snapped.y, c.snapped.y) << c.origin.x << "," << c.origin.y;
  }
  // No gravity, or no screen: the window stays where it was put.
  EXPECT_EQ(snappedWindowOrigin({{7, 200}, {200, 200}}, area, 0).x, 7);
  EXPECT_EQ(snappedWindowOrigin({{7, 200}, {200, 200}}, Rect{}, 10).x, 7);
}

class WindowMovesTest : public guitest::GuiTest {
 protected:
  static bool landsAt(const Window& window, double x, double y) {
    return QTest::qWaitFor([&] { return window.frame().origin.x == x && window.frame().origin.y == y; }, 1000);
  }
};

TEST_F(WindowMovesTest, ASnappingWindowMovedNearAnEdgeOfTheScreenIsPutOnIt) {
  const Rect area = mainScreenVisibleFrame();
  ASSERT_GT(area.size.width, 400);
  Window window({200, 100}, WindowStyle::titled);
  window.orderFront();
  window.setFrameOrigin({area.left() + 7, area.top() + 100});
  EXPECT_TRUE(landsAt(window, area.left() + 7, area.top() + 100));  // no snapping asked for

  window.setSnapsToEdges(true);
  window.setSnapGravity(10);
  window.setFrameOrigin({area.left() + 8, area.top() + 100});
  EXPECT_TRUE(landsAt(window, area.left(), area.top() + 100));
  const double width = window.frame().size.width;
  window.setFrameOrigin({area.right() - width - 9, area.top() + 120});
  EXPECT_TRUE(landsAt(window, area.right() - width, area.top() + 120));
  window.setFrameOrigin({area.left() + 11, area.top() + 140});
  EXPECT_TRUE(landsAt(window, area.left() + 11, area.top() + 140));
}

TEST_F(WindowMovesTest, TheOriginChangeAfterWaitingForTheNextCallIsSkippedOnce) {
  Window window({200, 100}, WindowStyle::titled);
  window.orderFront();
  window.setFrameOrigin({100, 120});
  ASSERT_TRUE(landsAt(window, 100, 120));

  window.setWaitingForNextCall();
  window.setFrameOrigin({300, 200});
  QTest::qWait(30);
  EXPECT_TRUE(landsAt(window, 100, 120));
  EXPECT_FALSE(window.isWaitingForNextCall());
  window.setFrameOrigin({300, 200});
  EXPECT_TRUE(landsAt(window, 300, 200));

  // A move by the window system is put back as well.
  window.setWaitingForNextCall();
  widgetOf(window)->move(150, 160);
  EXPECT_TRUE(landsAt(window, 300, 200));
  EXPECT_FALSE(window.isWaitingForNextCall());

  // A wait nothing used ends with the turn of the event loop: the user's
  // next move is not undone.
  window.setWaitingForNextCall();
  QTest::qWait(20);
  EXPECT_FALSE(window.isWaitingForNextCall());
  window.setFrameOrigin({140, 150});
  EXPECT_TRUE(landsAt(window, 140, 150));
}

TEST_F(WindowMovesTest, ModifierKeysAreReportedOnceEachWithTheKeysNowHeld) {
  Window window({200, 100}, WindowStyle::titled);
  auto* view = window.contentView().addSubview(std::make_unique<Label>(Rect{{10, 10}, {100, 20}}, "x", Font{}, Color{}));
  std::vector<Modifiers> seen;
  window.setFlagsChangedHandler([&](const Modifiers& modifiers) { seen.push_back(modifiers); });
  window.orderFront();
  QWidget* target = widgetOf(*view);
  // As the window system sends them: the modifiers held before each key.
  // The label takes no keys: each travels up to the window.
  auto send = [target](QEvent::Type type, int key, Qt::KeyboardModifiers held) {
    QKeyEvent event(type, key, held);
    QApplication::sendEvent(target, &event);
  };
  send(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
  send(QEvent::KeyPress, Qt::Key_Alt, Qt::ControlModifier);
  send(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);  // no modifier of its own
  send(QEvent::KeyRelease, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
  send(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier | Qt::AltModifier);
  send(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (Modifiers{.command = true}));
  EXPECT_EQ(seen[1], (Modifiers{.command = true, .option = true}));
  EXPECT_EQ(seen[2], (Modifiers{.option = true}));
  EXPECT_EQ(seen[3], Modifiers{});

  window.setFlagsChangedHandler(nullptr);
  send(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_EQ(seen.size(), 4u);
}

// A child that takes every key, as an editing view does.
class KeyTaker final : public QWidget {
 public:
  using QWidget::QWidget;
  int presses = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    ++presses;
    event->accept();
  }
};

TEST_F(WindowMovesTest, EachPressIsSeenOnceEvenWhenTwoLookAlike) {
  Window window({240, 120}, WindowStyle::titled);
  auto* label = window.contentView().addSubview(std::make_unique<Label>(Rect{{10, 10}, {100, 20}}, "x", Font{}, Color{}));
  QWidget* content = widgetOf(window.contentView());
  auto* taker = new KeyTaker(content);
  taker->setGeometry(10, 40, 100, 20);
  int keyDowns = 0, mouseDowns = 0, offered = 0;
  std::vector<Modifiers> flags;
  window.setEventObserver([&](EventKind kind) {
    if (kind == EventKind::keyDown) ++keyDowns;
    if (kind == EventKind::leftMouseDown) ++mouseDowns;
  });
  window.setKeyEquivalentHandler([&](const KeyEvent&) {
    ++offered;
    return false;
  });
  window.setFlagsChangedHandler([&](const Modifiers& modifiers) { flags.push_back(modifiers); });
  window.orderFront();
  QWidget* labelWidget = widgetOf(*label);

  // Synthesized keys all carry the time 0. The label takes no keys: each
  // press travels up to the window and is still one press.
  QTest::keyPress(labelWidget, Qt::Key_T);
  QTest::keyPress(labelWidget, Qt::Key_T);
  EXPECT_EQ(keyDowns, 2);
  EXPECT_EQ(offered, 2);

  // A press the child takes, then one sent to its parent: the second may be
  // made where the first lay, yet it is a press of its own.
  QTest::keyPress(taker, Qt::Key_T);
  QTest::keyPress(content, Qt::Key_T);
  EXPECT_EQ(taker->presses, 1);
  EXPECT_EQ(keyDowns, 4);
  EXPECT_EQ(offered, 4);

  // Control held down and pressed again is two changes.
  QTest::keyPress(labelWidget, Qt::Key_Control);
  // (A release given the modifier would release Control a second time.)
  QTest::keyRelease(labelWidget, Qt::Key_Control);
  QTest::keyPress(labelWidget, Qt::Key_Control);
  QTest::keyPress(labelWidget, Qt::Key_Control);
  ASSERT_EQ(flags.size(), 4u);
  EXPECT_EQ(flags[0], (Modifiers{.command = true}));
  EXPECT_EQ(flags[1], Modifiers{});
  EXPECT_EQ(flags[3], (Modifiers{.command = true}));

  // A click travels up as a copy for each parent: one press each.
  QTest::mouseClick(labelWidget, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(labelWidget, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(mouseDowns, 2);

  window.setEventObserver(nullptr);
  window.setKeyEquivalentHandler(nullptr);
  window.setFlagsChangedHandler(nullptr);
}

TEST_F(WindowMovesTest, AWindowThatKeepsItsFirstResponderRefusesNone) {
  Window window({200, 100}, WindowStyle::titled);
  auto* field = window.contentView().addSubview(std::make_unique<Label>(Rect{{10, 10}, {100, 20}}, "x", Font{}, Color{}));
  widgetOf(*field)->setFocusPolicy(Qt::StrongFocus);
  window.orderFront();
  ASSERT_TRUE(window.makeFirstResponder(field));
  ASSERT_TRUE(QTest::qWaitFor([&] { return field->isFirstResponder(); }, 1000));

  window.setKeepsFirstResponder(true);
  EXPECT_FALSE(window.makeFirstResponder(nullptr));
  EXPECT_TRUE(field->isFirstResponder());
  window.setKeepsFirstResponder(false);
  EXPECT_TRUE(window.makeFirstResponder(nullptr));
  EXPECT_FALSE(field->isFirstResponder());
}

}  // namespace

namespace {

TEST_F(WindowMovesTest, BecomingKeyIsReported) {
  Window first({200, 100}, WindowStyle::titled);
  Window second({200, 100}, WindowStyle::titled);
  int becameKey = 0;
  first.setBecameKeyHandler([&] { ++becameKey; });
  second.orderFront();
  ASSERT_TRUE(QTest::qWaitFor([&] { return second.isKeyWindow(); }, 1000));
  first.orderFront();
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.isKeyWindow(); }, 1000));
  EXPECT_EQ(becameKey, 1);
  second.orderFront();
  ASSERT_TRUE(QTest::qWaitFor([&] { return second.isKeyWindow(); }, 1000));
  EXPECT_EQ(becameKey, 1);  // losing the keyboard is not reported
}

}  // namespace

// ---- The window under a point ----

namespace {

TEST_F(WindowMovesTest, TheWindowUnderAPointIsTheFrontMostVisibleOneOfOursThere) {
  Window back({300, 200}, WindowStyle::titled);
  Window front({300, 200}, WindowStyle::titled);
  back.setFrameOrigin({100, 100});
  front.setFrameOrigin({250, 150});
  back.orderFront();
  front.orderFront();
  ASSERT_TRUE(landsAt(back, 100, 100));
  ASSERT_TRUE(landsAt(front, 250, 150));
  const Point onlyBack{120, 130};
  const Point onlyFront{520, 330};
  const Point overlap{300, 200};
  EXPECT_EQ(Window::windowAt(onlyBack), &back);
  EXPECT_EQ(Window::windowAt(onlyFront), &front);
  EXPECT_EQ(Window::windowAt({5, 5}), nullptr);

  // The window system decides which of the two is in front where they
  // overlap; once that one is gone the other is found there.
  Window* top = Window::windowAt(overlap);
  ASSERT_TRUE(top == &back || top == &front);
  QCursor::setPos(static_cast<int>(overlap.x), static_cast<int>(overlap.y));
  EXPECT_EQ(Window::windowUnderMouse(), top);
  top->close();
  Window* other = top == &back ? &front : &back;
  EXPECT_EQ(Window::windowAt(overlap), other);
  EXPECT_EQ(Window::windowUnderMouse(), other);

  // A window that is not one of ours counts as none, also in front of ours.
  QWidget foreign;
  foreign.setGeometry(80, 80, 100, 100);
  foreign.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&foreign));
  if (QApplication::topLevelAt(QPoint(120, 130)) == &foreign) {
    EXPECT_EQ(Window::windowAt(onlyBack), nullptr);
  }
  EXPECT_EQ(Window::windowAt({90, 90}), nullptr);
}

}  // namespace
