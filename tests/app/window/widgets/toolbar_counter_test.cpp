// The counter on screen: its pictures, its digits lit where the layout puts
// them, and the player's notification.

#include "app/window/widgets/toolbar_counter.h"

#include <QTest>

#include "app/playback/player.h"
#include "app/window/widgets/counter_layout.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;

class ToolbarCounterTest : public guitest::GuiTest {
 protected:
  // The counter drawn in a window of its own, read back as a picture.
  Image snapshot(std::unique_ptr<SvToolbarCounter> counter, const std::string& name) {
    Window window(counter->boundsSize(), WindowStyle::borderless);
    window.contentView().addSubview(std::move(counter));
    window.orderFront();
    QTest::qWait(20);
    const auto file = guitest::outputFolder("app_window_widgets_tests") / (name + ".png");
    EXPECT_TRUE(window.saveSnapshot(file));
    window.close();
    return Image::fromFile(file);
  }
};

bool isLit(const Color& c) { return c.red > 0.9 && c.green > 0.45 && c.green < 0.7 && c.blue < 0.2; }

// The middle segment of a big digit placed at x: lit for 8, dark for 1.
Point middleOfBigDigitAt(int x, double viewHeight) {
  const double top = viewHeight - 9 - kSvCounterBigHeight;
  return {x + 5.0, top + (kSvCounterBigHeight - 2) / 2 + 0.5};
}

TEST_F(ToolbarCounterTest, AMissingPictureMakesNoCounter) {
  auto withoutSmallDigits = [](const std::string& name) {
    return name == "Count_SmallNum_orange" ? SvRgbaPicture{} : SvCounterArt_Picture(name);
  };
  EXPECT_EQ(SvToolbarCounter::initCounter(withoutSmallDigits), nullptr);
  EXPECT_NE(SvToolbarCounter::initCounter(), nullptr);
}

TEST_F(ToolbarCounterTest, DigitsLightUpWhereTheLayoutPutsThem) {
  auto counter = SvToolbarCounter::initCounter();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->boundsSize().width, kSvCounterBackWidth);
  // Track 18, 8:18 into the disc: the middle segments of 1 stay dark, of 8 light.
  counter->updateCounterTime((8 * 60 + 18) * int64_t{44100}, 18, 2);
  const Image picture = snapshot(std::move(counter), "counter-track18-8m18s");
  const double height = kSvCounterBackHeight;
  auto at = [&](const Point& p) { return picture.pixelAt(static_cast<int>(p.x), static_cast<int>(p.y)); };
  EXPECT_FALSE(isLit(at(middleOfBigDigitAt(42, height))));  // track tens: 1
  EXPECT_TRUE(isLit(at(middleOfBigDigitAt(55, height))));   // track ones: 8
  EXPECT_TRUE(isLit(at(middleOfBigDigitAt(135, height))));  // minutes: 8
  EXPECT_FALSE(isLit(at(middleOfBigDigitAt(152, height)))); // seconds tens: 1
  EXPECT_TRUE(isLit(at(middleOfBigDigitAt(165, height))));  // seconds ones: 8
}

TEST_F(ToolbarCounterTest, FollowsThePlayersCursorNotification) {
  auto counter = SvToolbarCounter::initCounter();
  ASSERT_NE(counter, nullptr);
  auto& center = platform::foundation::NotificationCenter::defaultCenter();
  SvToolbarCounter* raw = counter.get();
  center.addObserver(raw, kSvNotificationUpdatePlayCursor, nullptr,
                     [raw](const platform::foundation::Notification& n) { raw->receive_updatePlayCursor(n); });
  center.post(kSvNotificationUpdatePlayCursor, nullptr,
              {{kSvInfoPlayPosition, int64_t{441000}}, {kSvInfoTrackNumber, int64_t{3}}, {kSvInfoIndexNumber, int64_t{2}}});
  EXPECT_EQ(raw->currentTime(), 441000);
  EXPECT_EQ(raw->trackNumber(), 3);
  EXPECT_EQ(raw->indexNumber(), 2);
  counter.reset();  // takes itself off the centre
  center.post(kSvNotificationUpdatePlayCursor, nullptr, {{kSvInfoPlayPosition, int64_t{1}}});
}

}  // namespace
