#pragma once
// The player's window-controller side, recorded: what a test hands the
// player in place of a document window.

#include <cstdint>

#include "app/playback/player.h"

namespace playback_test {

// Keeps what the player sets and counts its calls.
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

}  // namespace playback_test
