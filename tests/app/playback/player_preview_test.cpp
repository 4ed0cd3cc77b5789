#include <gtest/gtest.h>

#include "app/playback/player_preview.h"
#include "app/prefs/prefs_sv2.h"
#include "platform/foundation/user_defaults.h"
#include "tests/app/playback/player_fixture.h"

namespace {

using namespace playback_test;

constexpr int64_t kSecond = 44100;

// Preferences in a file of their own.
struct PreviewPrefs {
  platform::foundation::UserDefaults defaults{tempPrefsFile()};
  SvPrefsSv2 prefs{&defaults};
  PreviewPrefs(int32_t before, int32_t after) {
    prefs.setLong(before, "sv_PreviewBefore");
    prefs.setLong(after, "sv_PreviewAfter");
  }
};

std::vector<std::pair<int64_t, int64_t>> pieces(const SvPlayerPreview& preview) {
  std::vector<std::pair<int64_t, int64_t>> list;
  for (const auto& piece : preview.previewElems()) list.emplace_back(piece.m_startTime, piece.m_stopTime);
  return list;
}

TEST(PlayerPreview, PiecesAroundTrackStartsAndTheEndOfTheDisc) {
  PreviewPrefs three(3, 3);
  EXPECT_EQ(three.prefs.previewSecsBefore(), 3);
  const int64_t margin = 3 * kSecond + kSecond / 2;

  // A pause from 10 s, its track from 12 s: 6.5 s to 15.5 s.
  const SvPreviewTrack second{10 * kSecond, 12 * kSecond, 30 * kSecond};
  const SvPreviewTrack first{0, 2 * kSecond, 8 * kSecond};  // at the very start of the disc
  int64_t start = 0;
  auto preview = SvPlayerPreview::initWithTracks({first, second}, &start, three.prefs);
  ASSERT_NE(preview, nullptr);
  const std::vector<std::pair<int64_t, int64_t>> tracksOnly{{0, 2 * kSecond + margin},
                                                            {13 * kSecond / 2, 31 * kSecond / 2}};
  EXPECT_EQ(pieces(*preview), tracksOnly);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(preview->currIndex(), 0);

  // Previewing the disc adds the end of the last track up to the disc stop.
  start = 50 * kSecond;
  preview = SvPlayerPreview::initWithTracks({first, second}, &start, three.prefs);
  ASSERT_NE(preview, nullptr);
  auto withEnd = tracksOnly;
  withEnd.emplace_back(42 * kSecond - margin, 50 * kSecond);
  EXPECT_EQ(pieces(*preview), withEnd);
  // An end piece shorter than a second is dropped.
  start = 42 * kSecond - margin + kSecond - 1;
  preview = SvPlayerPreview::initWithTracks({first, second}, &start, three.prefs);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(pieces(*preview), tracksOnly);

  // The preferences count: none before or after leaves half a second each side.
  PreviewPrefs none(0, 0);
  start = 0;
  preview = SvPlayerPreview::initWithTracks({second}, &start, none.prefs);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(pieces(*preview), (std::vector<std::pair<int64_t, int64_t>>{{10 * kSecond - kSecond / 2, 12 * kSecond + kSecond / 2}}));
  EXPECT_EQ(start, 10 * kSecond - kSecond / 2);
  // Negative preferences count as none.
  PreviewPrefs negative(-5, -5);
  start = 0;
  preview = SvPlayerPreview::initWithTracks({second}, &start, negative.prefs);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(pieces(*preview).front().first, 10 * kSecond - kSecond / 2);
}

TEST(PlayerPreview, NothingToPlayStartsNothing) {
  PreviewPrefs none(0, 0);
  int64_t start = 7;
  EXPECT_EQ(SvPlayerPreview::initWithTracks({}, &start, none.prefs), nullptr);
  EXPECT_EQ(SvPlayerPreview::initWithTracks({{0, 0, kSecond}}, nullptr, none.prefs), nullptr);
  // Pieces all shorter than a second: a track at the disc start with no
  // margins but the half seconds.
  EXPECT_EQ(SvPlayerPreview::initWithTracks({{0, 0, kSecond}, {0, 10000, kSecond}}, &start, none.prefs), nullptr);
  EXPECT_EQ(start, 7);
}

TEST(PlayerPreview, PiecesPlayInOrderEachToItsOwnStop) {
  PreviewPrefs three(3, 3);
  // The second piece starts inside the first.
  int64_t start = 0;
  auto preview = SvPlayerPreview::initWithTracks({{10 * kSecond, 12 * kSecond, kSecond}, {14 * kSecond, 15 * kSecond, kSecond}},
                                                 &start, three.prefs);
  ASSERT_NE(preview, nullptr);
  const auto list = pieces(*preview);
  ASSERT_EQ(list.size(), 2u);
  ASSERT_LT(list[1].first, list[0].second);
  EXPECT_EQ(preview->updatePreview(list[1].first), -1);
  EXPECT_EQ(preview->updatePreview(list[0].second - 1), -1);
  EXPECT_EQ(preview->updatePreview(list[0].second), list[1].first);
  EXPECT_EQ(preview->currIndex(), 1);
  EXPECT_EQ(preview->updatePreview(list[1].second - 1), -1);
  EXPECT_EQ(preview->updatePreview(list[1].second), -2);
}

using PlayerPreviewTest = PlayerTest;

TEST_F(PlayerPreviewTest, ThePlayerJumpsFromPieceToPieceAndStopsAfterTheLast) {
  SvDocData doc;
  // Three tracks of 10 s with 2 s pauses between them.
  fill(doc, {{10 * kSecond, 0}, {10 * kSecond, 2 * kSecond}, {10 * kSecond, 2 * kSecond}});
  FakeController controller;
  auto player = SvPlayer::create(&doc, &controller);
  ASSERT_NE(player, nullptr);
  std::vector<SvTrackMarker*> tracks;
  for (const auto& track : doc.tracksArray()) tracks.push_back(track.get());
  ASSERT_EQ(tracks.size(), 3u);
  std::vector<SvTrackMarker*> lastTwo(tracks.begin() + 1, tracks.end());

  // Whatever else plays stops first.
  FakeController otherController;
  auto other = SvPlayer::create(&doc, &otherController);
  other->doPlayStart();
  ASSERT_TRUE(other->isPlaying());

  player->setupPreviewTracks(lastTwo, 0);
  EXPECT_FALSE(other->isPlaying());
  ASSERT_TRUE(player->isPlaying());
  ASSERT_NE(player->playerPreview(), nullptr);
  const auto list = pieces(*player->playerPreview());
  ASSERT_EQ(list.size(), 2u);
  const int64_t margin = 3 * kSecond + kSecond / 2;
  EXPECT_EQ(list[0], std::make_pair(tracks[1]->firstAbsTime() - margin, tracks[1]->absTime() + margin));
  EXPECT_EQ(list[1], std::make_pair(tracks[2]->firstAbsTime() - margin, tracks[2]->absTime() + margin));
  EXPECT_EQ(controller.cursor, list[0].first);
  EXPECT_EQ(deviceLog().clocks.back(), list[0].first);

  play(list[0].second - 100);
  EXPECT_EQ(controller.cursor, list[0].second - 100);
  play(list[0].second);  // the end of the first piece: on to the second
  EXPECT_EQ(deviceLog().clocks.back(), list[1].first);
  EXPECT_EQ(player->playerPreview()->currIndex(), 1);
  play(list[1].second);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->playerPreview(), nullptr);
  EXPECT_EQ(controller.stops, 1);

  // Navigation drops a running preview; the transport plays on.
  player->setupPreviewTracks(tracks, doc.audioLength());
  ASSERT_NE(player->playerPreview(), nullptr);
  EXPECT_EQ(player->playerPreview()->previewElems().size(), 4u);  // with the end of the disc
  player->doNextTrack();
  EXPECT_EQ(player->playerPreview(), nullptr);
  EXPECT_TRUE(player->isPlaying());

  // No tracks: nothing starts.
  player->doPlayStop();
  player->setupPreviewTracks({}, 0);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->playerPreview(), nullptr);
}

}  // namespace
