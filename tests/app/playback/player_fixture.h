#pragma once
// A player over a recorded window controller, on a main run loop that the
// test moves by hand.

#include <gtest/gtest.h>

#include "app/playback/player.h"
#include "platform/foundation/run_loop.h"
#include "tests/app/playback/doc_fixture.h"
#include "tests/app/playback/fake_player_controller.h"

namespace playback_test {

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
