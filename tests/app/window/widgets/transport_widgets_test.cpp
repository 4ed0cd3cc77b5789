// The transport bar's widgets: fast play while a button is held, the
// counter-mode menu, the time field and the bar's painted background.

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "app/document/time_format.h"
#include "app/window/widgets/control_bar_art.h"
#include "app/window/widgets/counter_mode.h"
#include "app/window/widgets/fast_play_button.h"
#include "app/window/widgets/time_counter_button.h"
#include "app/window/widgets/time_field.h"
#include "app/window/widgets/transport_views.h"
#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;

class TransportWidgetsTest : public guitest::GuiTest {
 protected:
  void TearDown() override { SvSetCounterMode(3); }
};

struct RecordingPlayer final : SvFastPlayTarget {
  bool allowed = true;
  std::vector<std::string> calls;
  int updates = 0;
  bool fastPlayAllowed() override { return allowed; }
  void doRewind() override { calls.push_back("rewind"); }
  void doFastForward() override { calls.push_back("forward"); }
  void playCursorUpdater_forFastPlay() override { ++updates; }
  void doPlayStop_forFastPlay() override { calls.push_back("stop"); }
};

TEST_F(TransportWidgetsTest, HoldingFastForwardMovesTheCursorWithoutMovingTheMouse) {
  Window window({200, 40}, WindowStyle::borderless);
  auto* rewind = window.contentView().addSubview(std::make_unique<SvFastPlayButton>(Rect{{0, 0}, {40, 30}}, true));
  auto* forward = window.contentView().addSubview(std::make_unique<SvFastPlayButton>(Rect{{50, 0}, {40, 30}}, false));
  RecordingPlayer player;
  rewind->setPlayer(&player, true);
  forward->setPlayer(&player, false);
  window.orderFront();
  QTest::qWait(20);

  QTest::mousePress(widgetOf(*forward), Qt::LeftButton, {}, QPoint(20, 15));
  EXPECT_TRUE(forward->isHighlighted());
  guitest::saveScreenshot(widgetOf(window), "app_window_widgets_tests", "fast-forward-held");
  QTest::qWait(600);  // ticks at once, then every quarter second
  QTest::mouseRelease(widgetOf(*forward), Qt::LeftButton, {}, QPoint(20, 15));
  EXPECT_GE(player.updates, 2);
  EXPECT_FALSE(forward->isHighlighted());
  EXPECT_EQ(player.calls, (std::vector<std::string>{"forward", "stop"}));
  const int afterRelease = player.updates;
  QTest::qWait(300);
  EXPECT_EQ(player.updates, afterRelease);  // no tick after the release

  // A disc without audio: the click is ignored and nothing lights up.
  player.allowed = false;
  player.calls.clear();
  QTest::mousePress(widgetOf(*rewind), Qt::LeftButton, {}, QPoint(20, 15));
  EXPECT_FALSE(rewind->isHighlighted());
  QTest::mouseRelease(widgetOf(*rewind), Qt::LeftButton, {}, QPoint(20, 15));
  EXPECT_TRUE(player.calls.empty());
  window.close();
}

TEST_F(TransportWidgetsTest, CounterModesAreSharedAndClamped) {
  struct {
    int set, stored;
  } const modes[] = {{1, 1}, {4, 4}, {0, 3}, {5, 3}, {-2, 3}};
  for (const auto& m : modes) {
    SvSetCounterMode(m.set);
    EXPECT_EQ(SvCounterMode(), m.stored) << m.set;
  }
  // cursor 500, track 100..400, disc end 1000
  EXPECT_EQ(SvCounterPosition(1, 500, 100, 400, 1000), 400);
  EXPECT_EQ(SvCounterPosition(2, 500, 100, 400, 1000), -100);
  EXPECT_EQ(SvCounterPosition(3, 500, 100, 400, 1000), 500);
  EXPECT_EQ(SvCounterPosition(4, 500, 100, 400, 1000), 500);
}

TEST_F(TransportWidgetsTest, TheCounterMenuChecksTheModeAndTheChoiceReachesEveryWindow) {
  SvSetCounterMode(2);
  int redraws = 0;
  auto menu = SvTimeCounterButton_Menu([&] { ++redraws; });
  ASSERT_EQ(menu->itemCount(), 4u);
  const char* titles[] = {"Track Time Elapsed", "Track Time Remaining", "Disc Time Elapsed", "Disc Time Remaining"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(menu->itemAt(i)->title(), titles[i]);
    EXPECT_EQ(menu->itemAt(i)->tag(), static_cast<int>(i + 1));
    EXPECT_EQ(menu->itemAt(i)->state(), i == 1 ? MenuItem::kStateOn : MenuItem::kStateOff);
  }

  Window window({120, 40}, WindowStyle::titled);
  auto* button = window.contentView().addSubview(
      std::make_unique<SvTimeCounterButton>(Rect{{10, 5}, {90, 26}}, [&] { ++redraws; }));
  window.orderFront();
  QTest::qWait(20);
  QTimer::singleShot(50, [] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    guitest::saveScreenshot(popup, "app_window_widgets_tests", "counter-mode-menu");
    popup->actions().at(3)->trigger();
    popup->close();
  });
  QTest::mouseClick(widgetOf(*button), Qt::LeftButton);
  EXPECT_EQ(SvCounterMode(), 4);
  EXPECT_EQ(redraws, 1);
  window.close();
}

TEST_F(TransportWidgetsTest, TimeFieldsReadWhatTheyShowAndAnEmptyOneIsZero) {
  Window window({200, 40}, WindowStyle::titled);
  auto* field = window.contentView().addSubview(std::make_unique<SvTimeField>(Rect{{10, 5}, {180, 26}}));
  EXPECT_EQ(field->timeFormat(), SvSharedTimeFormat());
  EXPECT_EQ(field->audioFrames(), 0);
  field->setAudioFrames(88200 + 588);
  EXPECT_EQ(field->text(), SvSharedFormatter().stringForAudioFrames(88200 + 588).value());
  EXPECT_EQ(field->audioFrames(), 88200 + 588);
  window.close();
}

TEST_F(TransportWidgetsTest, TheControlBarTilesItsSidePictureAtLeastOnce) {
  struct {
    double frame, image;
    std::vector<double> origins;
  } const cases[] = {{10, 16, {0}}, {16, 16, {0}}, {40, 16, {0, 16, 32}}, {40, 0, {}}};
  for (const auto& c : cases) EXPECT_EQ(SvControlBar_TileOrigins(c.frame, c.image), c.origins) << c.frame;

  Window window({300, kSvControlBarHeight}, WindowStyle::borderless);
  window.contentView().addSubview(std::make_unique<SvControlBar>(Rect{{0, 0}, {300, kSvControlBarHeight}}));
  window.contentView().addSubview(std::make_unique<SvTransportView>(
      Rect{{30, 0}, {kSvControlBarCenterWidth, kSvControlBarHeight}}));
  window.orderFront();
  QTest::qWait(20);
  const auto file = guitest::outputFolder("app_window_widgets_tests") / "transport-bar.png";
  ASSERT_TRUE(window.saveSnapshot(file));
  const Image picture = Image::fromFile(file);
  EXPECT_GT(picture.pixelAt(290, 16).red, picture.pixelAt(60, 16).red);  // the bar is lighter than the recess
  window.close();
}

}  // namespace
