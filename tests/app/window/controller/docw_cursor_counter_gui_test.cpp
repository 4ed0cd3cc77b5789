// The transport bar follows the cursor while nothing plays: a click on the
// wave view's time bar or the overview's, or a row chosen in the track or
// region list, moves the cursor, and the track number, index number and
// counter show the new place at once.

#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <string>

#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/window/lists/region_list.h"
#include "app/window/lists/track_list.h"
#include "app/window/wave/wave_overview.h"
#include "app/window/wave/wave_view.h"
#include "app/window/widgets/time_field.h"
#include "platform/appkit/split_view.h"
#include "platform/appkit/tab_view.h"
#include "platform/appkit/view_impl.h"
#include "tests/app/window/controller/docw_window_fixture.h"
#include "tests/app/window/lists/list_fixture.h"

namespace {

using docwtest::DocwWindowGuiTest;
using platform::appkit::widgetOf;

// A frame count as minutes, seconds and CD frames (588 sample frames, ties
// to even), the counter's text in the window's standard time format.
std::string msf75(int64_t frames) {
  const auto cdFrames = static_cast<int64_t>(std::nearbyint(static_cast<double>(frames) / 588.0));
  char text[32];
  std::snprintf(text, sizeof text, " %02lld:%02lld:%02lld", static_cast<long long>(cdFrames / 4500),
                static_cast<long long>(cdFrames / 75 % 60), static_cast<long long>(cdFrames % 75));
  return text;
}

class DocwCursorCounterGuiTest : public DocwWindowGuiTest {
 protected:
  // Two regions of 2 seconds with a second between them: two tracks.
  SvDocwController& open() {
    SvDocwController& w = openWindow({{88200, 0}, {88200, 44100}});
    EXPECT_EQ(document->docData().numTracks(), 2u);
    EXPECT_EQ(w.timeCounter().timeFormat(), 5);
    return w;
  }
  int64_t regionStart(size_t index) { return document->docData().rgnArray()[index]->startAbsTime(); }
  void expectTransport(SvDocwController& w, const std::string& track, const std::string& index, int64_t frame) {
    EXPECT_FALSE(w.player()->isPlaying());
    EXPECT_EQ(w.trackNumberText(), track);
    EXPECT_EQ(w.indexNumberText(), index);
    EXPECT_EQ(w.timeCounter().text(), msf75(frame));
  }
};

TEST_F(DocwCursorCounterGuiTest, AClickOnTheTimeBarsMovesTheCursorAndTheTransportShowsIt) {
  SvDocwController& w = open();
  SvDocWaveHandler& handler = w.waveHandler();
  // The disc starts in the first track's pause.
  expectTransport(w, "1", "0", 0);

  // The whole disc in view; then a quarter second into the second region,
  // on the main view's upper time bar.
  handler.doZoomMax();
  QWidget* main = widgetOf(w.mainWaveView());
  const YRange& bar = handler.mainViewYRanges().m_timeBar[0];
  const int x = static_cast<int>(std::lround(handler.locPixelsFromAudioFrames(regionStart(1) + 11025)));
  ASSERT_LT(x, main->width() - 10);
  QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(x, static_cast<int>(bar.m_minY + bar.m_height / 2)));
  const int64_t clicked = w.playCursorPosition();
  EXPECT_NEAR(static_cast<double>(clicked), regionStart(1) + 11025.0, handler.framesPerPixel_main() + 1);
  expectTransport(w, "2", "1", clicked);
  screenshot("cursor_clicked_in_track_2");

  // Half a second into the first region, on the overview's time bar.
  auto* overview = dynamic_cast<SvWaveOverview*>(w.waveSplit().pane(0));
  ASSERT_NE(overview, nullptr);
  const int ox = static_cast<int>(std::lround(handler.pixelFromAudioFrame_overview(regionStart(0) + 22050)));
  const YRange& overviewBar = handler.overviewYRanges().m_timeBar;
  QTest::mouseClick(widgetOf(*overview), Qt::LeftButton, {},
                    QPoint(ox, static_cast<int>(overviewBar.m_minY + overviewBar.m_height / 2)));
  ASSERT_NE(w.playCursorPosition(), clicked);
  EXPECT_NEAR(static_cast<double>(w.playCursorPosition()), regionStart(0) + 22050.0,
              handler.framesPerPixel_over() + 1);
  expectTransport(w, "1", "1", w.playCursorPosition());
  screenshot("cursor_clicked_on_overview_in_track_1");
}

TEST_F(DocwCursorCounterGuiTest, ChoosingATrackOrRegionRowMovesTheCursorAndTheTransportShowsIt) {
  SvDocwController& w = open();

  // The second track's row: the cursor goes to its start.
  w.selectTab(kSvTabTrks);
  QTreeView* tracks = treeOf(w.trackList());
  ASSERT_NE(tracks, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tracks->isVisible(); }, 2000));
  QTest::mouseClick(tracks->viewport(), Qt::LeftButton, {}, liststest::centerOf(tracks, 1, 1));
  const int64_t track2 = document->docData().tracksArray()[1]->marker()->absTime();
  EXPECT_EQ(w.playCursorPosition(), track2);
  expectTransport(w, "2", "1", track2);
  screenshot("cursor_on_track_2_from_track_list");

  // The first region's row: the cursor goes to the region's start.
  w.selectTab(kSvTabRgns);
  QTreeView* regions = treeOf(w.regionList());
  ASSERT_NE(regions, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return regions->isVisible(); }, 2000));
  QTest::mouseClick(regions->viewport(), Qt::LeftButton, {}, liststest::centerOf(regions, 0, 1));
  EXPECT_EQ(w.playCursorPosition(), regionStart(0));
  expectTransport(w, "1", "1", regionStart(0));
  screenshot("cursor_on_region_1_from_region_list");
}

TEST_F(DocwCursorCounterGuiTest, AClickOnTheTimeBarWhilePlayingMovesPlaybackThere) {
  SvDocwController& w = open();
  SvDocWaveHandler& handler = w.waveHandler();
  handler.doZoomMax();
  QWidget* main = widgetOf(w.mainWaveView());
  ASSERT_TRUE(w.mainWaveView().isFirstResponder());
  QTest::keyClick(main, Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.player()->isPlaying(); }, 2000));

  // Playback goes on from the click, a quarter second into the second track.
  const int64_t target = regionStart(1) + 11025;
  const YRange& bar = handler.mainViewYRanges().m_timeBar[0];
  const int x = static_cast<int>(std::lround(handler.locPixelsFromAudioFrames(target)));
  QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(x, static_cast<int>(bar.m_minY + bar.m_height / 2)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.trackNumberText() == "2"; }, 2000)) << w.trackNumberText();
  EXPECT_TRUE(w.player()->isPlaying());
  EXPECT_GE(w.playCursorPosition(), target - handler.framesPerPixel_main() - 1);
  EXPECT_EQ(w.indexNumberText(), "1");
  screenshot("cursor_clicked_in_track_2_while_playing");
  w.doPlayStop();
}

}  // namespace
