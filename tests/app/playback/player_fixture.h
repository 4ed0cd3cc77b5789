#pragma once
// A player over a recorded window controller, on a main run loop that the
// test moves by hand.

#include <gtest/gtest.h>

#include "app/playback/player.h"
#include "platform/foundation/run_loop.h"
#include "tests/app/playback/doc_fixture.h"

namespace playback_test {

// The window controller's side, recorded.
struct FakeController : SvPlayerController {
  int64_t cursor = -1, rangeStart = 1, rangeStop = 0;
  int32_t track = 0, index = 0;
  int64_t trackStart = 0, trackStop = 0, discStop = 0;
  int starts = 0, stops = 0, erases = 0;
  int64_t playCursorPosition() const override { return cursor; }
  void setPlayCursorPosition(int64_t p) override { cursor = p; }
  int64_t playRangeStart() const override { return rangeStart; }
  int64_t playRangeStop() const override { return rangeStop; }
  void setPlayRangeStart(int64_t s) override { rangeStart = s; }
  void setPlayRangeStop(int64_t s) override { rangeStop = s; }
  void doErasePlayRange() override { ++erases; }
  void setTrackNumber(int32_t n) override { track = n; }
  void setIndexNumber(int32_t n) override { index = n; }
  int32_t trackNumber() const override { return track; }
  int32_t indexNumber() const override { return index; }
  void setTrackStartTime(int64_t f) override { trackStart = f; }
  void setTrackStopTime(int64_t f) override { trackStop = f; }
  void setDiscStopTime(int64_t f) override { discStop = f; }
  int64_t playCursorPosition_withCounterMode2() const override { return cursor; }
  void playbackWillStart() override { ++starts; }
  void playbackWillStop() override { ++stops; }
};

class PlayerTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    platform::foundation::setMainRunLoop(&loop_);
  }
  void TearDown() override {
    SvPlayer::stopPlaying();
    platform::foundation::setMainRunLoop(nullptr);
    DocTest::TearDown();
  }
  // The device plays `frames` more, then one cursor tick passes.
  void play(int64_t deviceClock) {
    ASSERT_NE(openDevice(), nullptr);
    openDevice()->SetClock(static_cast<int32_t>(deviceClock));
    loop_.advance(std::chrono::milliseconds(67));
  }
  platform::foundation::ManualRunLoop loop_;
};

}  // namespace playback_test
