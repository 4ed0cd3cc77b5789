// A document played in real time through the null audio device: the cursor
// follows the clock and the player stops itself at the end of the disc.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/playback/player.h"
#include "engine/playlist/playlist_net.h"
#include "platform/coreaudio/device_list.h"
#include "tests/app/playback/doc_fixture.h"

namespace {

using namespace playback_test;

struct Controller : SvPlayerController {
  int64_t cursor = 0;
  int stops = 0;
  int32_t track = 0;
  int64_t playCursorPosition() const override { return cursor; }
  void setPlayCursorPosition(int64_t p) override { cursor = p; }
  int64_t playRangeStart() const override { return 1; }
  int64_t playRangeStop() const override { return 0; }
  void setPlayRangeStart(int64_t) override {}
  void setPlayRangeStop(int64_t) override {}
  void doErasePlayRange() override {}
  void setTrackNumber(int32_t n) override { track = n; }
  void setIndexNumber(int32_t) override {}
  int32_t trackNumber() const override { return track; }
  int32_t indexNumber() const override { return 0; }
  void setTrackStartTime(int64_t) override {}
  void setTrackStopTime(int64_t) override {}
  void setDiscStopTime(int64_t) override {}
  int64_t playCursorPosition_withCounterMode2() const override { return cursor; }
  void playbackWillStart() override {}
  void playbackWillStop() override { ++stops; }
};

class NullDevicePlayerTest : public DocTest {
 protected:
  void SetUp() override {
    setUpOnTheNullDevice();
    platform::foundation::setMainRunLoop(&loop_);
  }
  void TearDown() override {
    SvPlayer::stopPlaying();
    platform::foundation::setMainRunLoop(nullptr);
    DocTest::TearDown();
  }
  platform::foundation::ManualRunLoop loop_;
};

TEST_F(NullDevicePlayerTest, CursorFollowsRealTimeAndTheDiscEndStopsThePlayer) {
  SvDocData doc;
  fill(doc, {{88200, 0}});
  doc.rgnArray()[0]->setFadeLength(4410, true);
  const int64_t discEnd = 88200 + 88200;
  Controller controller;
  auto player = SvPlayer::create(&doc, &controller);
  ASSERT_NE(player, nullptr);
  const int64_t from = discEnd - 44100;  // one second before the end
  controller.cursor = from;
  player->doPlayStart();
  ASSERT_TRUE(player->isPlaying());

  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  int64_t last = from;
  while (Clock::now() - started < std::chrono::milliseconds(1600)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(67));
    loop_.advance(std::chrono::milliseconds(67));
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    ASSERT_GE(controller.cursor, last);
    last = controller.cursor;
    if (elapsed < 0.8) {
      // Real time within the device's buffers and scheduling: 0.2 s either way.
      EXPECT_NEAR(static_cast<double>(controller.cursor - from), elapsed * 44100, 0.2 * 44100) << elapsed;
      EXPECT_TRUE(player->isPlaying());
      EXPECT_EQ(controller.track, 1);
    }
  }
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(controller.cursor, discEnd);
  EXPECT_EQ(controller.stops, 1);
}

}  // namespace
