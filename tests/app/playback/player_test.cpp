#include <gtest/gtest.h>

#include "app/playback/player.h"
#include "tests/app/playback/player_fixture.h"

namespace {

using namespace playback_test;
using platform::foundation::ManualRunLoop;
using platform::foundation::Notification;
using platform::foundation::NotificationCenter;
using std::chrono::milliseconds;

// Drops a test's observations when it ends, so that no later player that
// happens to reuse the address posts to a handler of a finished test.
struct ObserverGuard {
  const void* observer;
  ~ObserverGuard() { NotificationCenter::defaultCenter().removeObserver(observer); }
};

// Two tracks: 3 s from the first pause, then 1 s of gap and 2 s.
constexpr int64_t kFirstLength = 132300, kGap = 44100, kSecondLength = 88200;
constexpr int64_t kSecondStart = 88200 + kFirstLength + kGap;
constexpr int64_t kDiscEnd = kSecondStart + kSecondLength;

TEST_F(PlayerTest, PlaysLoopsWindsAndJumpsWithThePositionsOfTheEngineArithmetic) {
  SvDocData doc;
  fill(doc, {{kFirstLength, 0}, {kSecondLength, kGap}});
  doc.rgnArray()[0]->setFadeLength(4410, true);
  doc.rgnArray()[1]->setFadeLength(8820, false);
  FakeController controller;
  auto player = SvPlayer::create(&doc, &controller);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(controller.cursor, 0);

  std::vector<Notification> cursorPosts;
  const int receiver = 0;
  const ObserverGuard guard{&receiver};
  player->addReceiver_updatePlayCursor(&receiver, [&](const Notification& n) { cursorPosts.push_back(n); });

  // Play from the start of the disc.
  player->doPlayStart();
  ASSERT_TRUE(player->isPlaying());
  EXPECT_EQ(SvPlayer::currentPlayer(), player.get());
  EXPECT_EQ(player->playTimeStop(), kDiscEnd);
  EXPECT_EQ(controller.starts, 1);
  play(29400);  // 2/3 s in: still in the pause before track 1
  EXPECT_EQ(controller.cursor, 29400);
  EXPECT_EQ(controller.track, 1);
  EXPECT_EQ(controller.index, 0);
  ASSERT_FALSE(cursorPosts.empty());
  const auto& info = cursorPosts.back().userInfo;
  EXPECT_EQ(*info.at(kSvInfoPlayPosition).asInteger(), 29400);
  EXPECT_EQ(*info.at(kSvInfoTrackNumber).asInteger(), 1);
  EXPECT_EQ(*info.at(kSvInfoIndexNumber).asInteger(), 0);
  EXPECT_FALSE(*info.at(kSvInfoJumpToCenter).asBoolean());
  play(88200 + 44100);
  EXPECT_EQ(controller.track, 1);
  EXPECT_EQ(controller.index, 1);
  EXPECT_EQ(controller.trackStart, 88200);
  EXPECT_EQ(controller.trackStop, 88200 + kFirstLength);

  // A range of one second, played twice and a bit: the position wraps.
  player->setPlayRange(100000, 144100);
  EXPECT_EQ(controller.rangeStart, 100000);
  EXPECT_EQ(controller.rangeStop, 144100);
  play(2 * 44100 + 1000);
  EXPECT_EQ(controller.cursor, 100000 + 1000);
  EXPECT_TRUE(player->isPlaying());

  // Fast forward from there: six times the speed, range dropped.
  player->doFastForward();
  EXPECT_TRUE(player->isPlaying());
  const int64_t windStart = 101000 / 26460 * 4410;  // the device's start frame
  ASSERT_EQ(deviceLog().clocks.back(), windStart);
  openDevice()->SetClock(static_cast<int32_t>(windStart + 2 * 4410));
  player->playCursorUpdater_forFastPlay();
  EXPECT_EQ(controller.cursor, (windStart + 2 * 4410) / 4410 * 26460);
  const int64_t wound = controller.cursor;
  player->doPlayStop_forFastPlay();  // it was playing: plays on from there
  EXPECT_TRUE(player->isPlaying());
  // The window's range still holds the cursor, so play goes on inside it.
  ASSERT_LT(wound, 144100);
  EXPECT_EQ(deviceLog().clocks.back(), wound - 100000);
  play(wound - 100000 + 44100);
  EXPECT_EQ(controller.cursor, wound);

  // The next track starts where the second region does; the range goes.
  player->doNextTrack();
  EXPECT_EQ(controller.rangeStart, 1);
  EXPECT_EQ(deviceLog().clocks.back(), kSecondStart);
  play(kSecondStart + 4410);
  EXPECT_EQ(controller.cursor, kSecondStart + 4410);
  EXPECT_EQ(controller.track, 2);

  // The end of the disc stops the player once.
  const int stopsBefore = controller.stops;
  play(kDiscEnd + 10000);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(controller.stops, stopsBefore + 1);
  EXPECT_EQ(SvPlayer::currentPlayer(), nullptr);
  loop_.advance(milliseconds(200));
  EXPECT_EQ(controller.stops, stopsBefore + 1);
}

// Silence after the last region plays out before the player stops.
TEST_F(PlayerTest, SilenceAtTheEndOfTheDiscPlaysOutAndThenStops) {
  SvDocData doc;
  fill(doc, {{kFirstLength, 0}});
  doc.setSilenceAtEnd(88200);
  doc.dataChange_structure();
  FakeController controller;
  auto player = SvPlayer::create(&doc, &controller);
  ASSERT_NE(player, nullptr);
  player->doPlayStart();
  ASSERT_TRUE(player->isPlaying());
  const int64_t lastRegionEnd = 88200 + kFirstLength;
  ASSERT_EQ(player->playTimeStop(), lastRegionEnd + 88200);
  play(lastRegionEnd + 44100);  // in the silence
  EXPECT_EQ(controller.cursor, lastRegionEnd + 44100);
  EXPECT_TRUE(player->isPlaying());
  play(lastRegionEnd + 88200 + 1000);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(controller.stops, 1);
}

TEST_F(PlayerTest, StartRulesRangesAndOtherPlayers) {
  SvDocData doc;
  fill(doc, {{kFirstLength, 0}, {kSecondLength, kGap}});
  FakeController controller, otherController;
  auto player = SvPlayer::create(&doc, &controller);
  ASSERT_NE(player, nullptr);

  // Cursor at the range stop: moved to the range start; at the start it stays.
  struct Case {
    int64_t cursor, wantStart;
  };
  for (const Case& c : {Case{144100, 100000}, Case{100000, 100000}, Case{120000, 120000}, Case{99999, 100000}}) {
    controller.rangeStart = 100000;
    controller.rangeStop = 144100;
    controller.cursor = c.cursor;
    ASSERT_TRUE(player->doPlayStart_local());
    EXPECT_EQ(controller.cursor, c.wantStart) << c.cursor;
    EXPECT_EQ(deviceLog().clocks.back(), c.wantStart - 100000) << c.cursor;  // offset into the range
    EXPECT_FALSE(player->doPlayStart_local());  // already playing
    EXPECT_TRUE(player->doPlayStop());
  }
  EXPECT_FALSE(player->doPlayStop());

  // Another window's player takes over; the first keeps its cursor.
  SvDocData otherDoc;
  fill(otherDoc, {{kSecondLength, 0}});
  controller.rangeStart = 1;
  controller.rangeStop = 0;
  controller.cursor = 50000;
  player->doPlayStart();
  auto other = SvPlayer::create(&otherDoc, &otherController);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(otherController.cursor, -1);  // a player exists: the new one left its cursor alone
  otherController.cursor = 0;
  other->doPlayStart();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(other->isPlaying());
  EXPECT_EQ(controller.cursor, 50000);
  EXPECT_EQ(SvPlayer::currentPlayer(), other.get());
  SvPlayer::stopPlaying();
  EXPECT_FALSE(other->isPlaying());

  // A bounce holds the engine: toggling changes nothing, fast play is refused.
  ASSERT_TRUE(SvEngine_SetBouncePlaylist(&doc, nullptr, 3, true, false, true, false));
  player->doPlayToggle();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(player->fastPlayAllowed());
  EXPECT_FALSE(player->doPlayStart_local());
  SvEngine_Release();

  // A document without audio does not play.
  SvDocData empty;
  FakeController emptyController;
  auto silent = SvPlayer::create(&empty, &emptyController);
  ASSERT_NE(silent, nullptr);
  EXPECT_FALSE(silent->doPlayStart_local());
  EXPECT_EQ(SvPlayer::create(nullptr, &emptyController), nullptr);
  EXPECT_EQ(SvPlayer::create(&empty, nullptr), nullptr);
}

TEST_F(PlayerTest, RewindFromIdleEndsIdleAndHoldsAtTheDiscStart) {
  SvDocData doc;
  fill(doc, {{kFirstLength, 0}, {kSecondLength, kGap}});
  FakeController controller;
  auto player = SvPlayer::create(&doc, &controller);
  ASSERT_NE(player, nullptr);
  controller.cursor = 200000;
  player->doRewind();
  ASSERT_TRUE(player->isPlaying());
  // Rewind counts down from the playlist length, six times as fast.
  const int64_t deviceStart = (kDiscEnd - 200000) / 26460 * 4410 + 4410;
  ASSERT_EQ(deviceLog().clocks.back(), deviceStart);
  player->playCursorUpdater_forFastPlay();
  EXPECT_EQ(controller.cursor, kDiscEnd - deviceStart / 4410 * 26460);
  // Past the start of the disc the position holds at 0 and the rewind goes on.
  openDevice()->SetClock(static_cast<int32_t>(deviceStart + 100 * 4410));
  player->playCursorUpdater_forFastPlay();
  EXPECT_EQ(controller.cursor, 0);
  loop_.advance(milliseconds(200));
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(controller.starts, 0);  // fast play does not tell the window it starts
  player->doPlayStop_forFastPlay();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(controller.stops, 1);
}

TEST_F(PlayerTest, ChainChangesHandTheDocumentOverAgainAtThePositionReached) {
  SvDocData doc;
  fill(doc, {{kFirstLength, 0}, {kSecondLength, kGap}});
  FakeController controller;
  auto player = SvPlayer::create(&doc, &controller);
  ASSERT_NE(player, nullptr);
  player->doPlayStart();
  play(150000);
  const SvKestinPlaylist* before = SvEngine_CurrentPlaylist();
  player->doPlayUpdate();
  EXPECT_NE(SvEngine_CurrentPlaylist(), before);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(deviceLog().clocks.back(), 150000);

  // The regions are gone: the engine stays stopped and the next tick stops the player.
  doc.setRgnArray({});
  doc.updateMakingCddaCompliantNO();
  const int startsBefore = deviceLog().starts;
  player->doPlayUpdate();
  EXPECT_EQ(deviceLog().starts, startsBefore);
  loop_.advance(milliseconds(67));
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(controller.stops, 1);
}

TEST_F(PlayerTest, JumpsRangesAndCommandsByNotification) {
  SvDocData doc;
  fill(doc, {{kFirstLength, 0}, {kSecondLength, kGap}});
  FakeController controller;
  auto player = SvPlayer::create(&doc, &controller);
  ASSERT_NE(player, nullptr);
  const int view = 0, stranger = 0;
  player->addSender_requestPlayCommand(&view);
  player->addSender_requestPlayRange(&view);
  std::vector<Notification> posts;
  const ObserverGuard guard{&view};
  player->addReceiver_updatePlayCursor(&view, [&](const Notification& n) { posts.push_back(n); });

  // A range request, then jumps inside it, at its stop, and a stop equal to the start.
  SvPlayerCommand_sendPlayRange(&view, 100000, 144100);
  EXPECT_EQ(controller.rangeStart, 100000);
  SvPlayerCommand_sendPlayRange(&view, 120000, 120000);
  EXPECT_EQ(controller.cursor, 120000);
  EXPECT_EQ(controller.rangeStop, 144100);
  ASSERT_FALSE(posts.empty());
  EXPECT_TRUE(*posts.back().userInfo.at(kSvInfoJumpToCenter).asBoolean());
  SvWaveView_SetTimeBarClick(true);
  SvPlayerCommand_sendPlayRange(&view, 144100, 144100);
  SvWaveView_SetTimeBarClick(false);
  EXPECT_FALSE(*posts.back().userInfo.at(kSvInfoJumpToCenter).asBoolean());
  EXPECT_EQ(controller.cursor, 144100);
  EXPECT_EQ(controller.rangeStart, 1);
  EXPECT_EQ(controller.rangeStop, 0);
  EXPECT_EQ(controller.erases, 1);

  // Requests from an object the player was not told about are not heard.
  SvPlayerCommand_sendStartOrStop(&stranger, true);
  EXPECT_FALSE(player->isPlaying());
  NotificationCenter::defaultCenter().post(kSvNotificationRequestPlayCommand, &view,
                                           {{kSvInfoPlayCommand, int64_t{4}}});
  EXPECT_FALSE(player->isPlaying());
  SvPlayerCommand_sendStartOrStop(&view, true);
  EXPECT_TRUE(player->isPlaying());
  SvPlayerCommand_sendToggle(&view);
  EXPECT_FALSE(player->isPlaying());

  // Setting a range while playing restarts at its start.
  controller.cursor = 0;
  SvPlayerCommand_sendToggle(&view);
  ASSERT_TRUE(player->isPlaying());
  player->setPlayRange(200000, 250000);
  EXPECT_EQ(deviceLog().clocks.back(), 0);  // offset 0 in the new range
  play(1000);
  EXPECT_EQ(controller.cursor, 201000);
  player->doPlayStop();

  // Previous track: within 44099 frames of the track start goes to the track before.
  struct Case {
    int64_t cursor, want;
  };
  for (const Case& c : {Case{kSecondStart + 44099, 88200}, Case{kSecondStart + 44100, kSecondStart}}) {
    player->setPlayRange(c.cursor, c.cursor);
    player->doPrevTrack();
    EXPECT_EQ(controller.cursor, c.want) << c.cursor;
  }
  player->setPlayRange(88200, 88200);
  player->doNextTrack();
  EXPECT_EQ(controller.cursor, kSecondStart);
  player->doDiscStart();
  EXPECT_EQ(controller.cursor, 0);
}

}  // namespace
