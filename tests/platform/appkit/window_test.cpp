// Windows: modal runs ended by the window's own events or by a timer of the
// main run loop, pictures and drawn texts, and snapshots.

#include "platform/appkit/window.h"

#include <QApplication>
#include <QTest>

#include "platform/appkit/screen.h"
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

}  // namespace
