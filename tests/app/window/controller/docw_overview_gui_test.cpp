// A document window whose waveform overviews are still being read: the
// main wave view and the overview draw each region as its overview comes
// in, tick by tick, without any zoom or other input from the user.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/document/files/audio_file.h"
#include "app/document/overview/audio_display.h"
#include "app/document/overview/display_reader.h"
#include "app/document/overview/sample_reading.h"
#include "app/document/region.h"
#include "app/window/wave/region_geometry.h"
#include "app/window/wave/wave_overview.h"
#include "app/window/wave/wave_view.h"
#include "platform/appkit/split_view.h"
#include "platform/appkit/view_impl.h"
#include "tests/app/window/controller/docw_window_fixture.h"

namespace {

using docwtest::DocwWindowGuiTest;
using platform::appkit::widgetOf;

// What the window system last got from a view: the window's backing store
// where the view lies, not a fresh paint of it, so that a view that was not
// asked to redraw shows what it showed before.
QImage shownPixels(QWidget* view) {
  QWidget* top = view->window();
  const QPoint at = view->mapTo(top, QPoint(0, 0));
  const QPixmap shot = top->screen()->grabWindow(top->winId(), at.x(), at.y(), view->width(), view->height());
  return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether a pixel has the waveform's colour: the dark green the views
// stroke waves with (SvWave_WaveColor), also where the overview dims it
// outside its indicator; the regions' lighter green fills and the grey
// background are not.
bool isWaveColour(QRgb pixel) {
  const int red = qRed(pixel), green = qGreen(pixel), blue = qBlue(pixel);
  return green - red > 30 && green - blue > 8 && green < 160;
}

// The share of the columns from x0 to x1 in which the waveform stands out
// of the lane: at least six of its pixels have the wave's colour. A
// full-scale sine's peaks reach across the lane; silence draws its centre
// line alone, a pixel or two high.
double waveColumnShare(const QImage& image, double x0, double x1, double laneTop, double laneHeight) {
  const int top = std::max(0, static_cast<int>(laneTop));
  const int bottom = std::min(image.height(), static_cast<int>(laneTop + laneHeight));
  int drawn = 0;
  int columns = 0;
  for (int x = static_cast<int>(x0) + 3; x < static_cast<int>(x1) - 3 && x < image.width(); ++x, ++columns) {
    int wavePixels = 0;
    for (int y = top; y < bottom; ++y)
      if (isWaveColour(image.pixel(x, y))) ++wavePixels;
    if (wavePixels >= 6) ++drawn;
  }
  return columns > 0 ? static_cast<double>(drawn) / columns : 0.0;
}

class DocwOverviewGuiTest : public DocwWindowGuiTest {
 protected:
  void TearDown() override {
    SvAudioDisplayReader_SetRestAfterEachPiece(std::chrono::milliseconds(0));
    DocwWindowGuiTest::TearDown();
  }

  // The reader rests after each piece it feeds, so that the read of a
  // stereo file of `seconds` takes about `milliseconds`.
  static void restSoThatAReadTakes(int seconds, int64_t milliseconds) {
    const int64_t framesPerPiece = kSvWholeFileReadAreaBytes / 4;
    const int64_t pieces = (seconds * 44100 + framesPerPiece - 1) / framesPerPiece;
    SvAudioDisplayReader_SetRestAfterEachPiece(std::chrono::milliseconds(milliseconds / pieces));
  }
  // A region over a new stereo file of `seconds` seconds at 44100 Hz: a
  // full-scale 440 Hz sine, or silence.
  std::unique_ptr<SvRegion> soundRegion(SvDocData& doc, int seconds, bool silent, int64_t offsetToPrev) {
    const std::string path = (dir_ / ("s" + std::to_string(++files_) + ".wav")).string();
    const std::string signal = silent ? " trim 0 " + std::to_string(seconds)
                                      : " synth " + std::to_string(seconds) + " sine 440";
    const std::string command = "sox -n -r 44100 -b 16 -c 2 " + path + signal + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return SvRegion::fileRegionWithPathArray({path}, &doc, offsetToPrev);
  }
  // A new document of a sine region and, when asked, a silent one after it.
  void openDocument(int seconds, bool withSilence) {
    document = std::make_unique<SvDocument>();
    SvDocData& doc = document->docData();
    std::vector<std::unique_ptr<SvRegion>> regions;
    regions.push_back(soundRegion(doc, seconds, false, 0));
    if (withSilence) regions.push_back(soundRegion(doc, seconds, true, 44100));
    for (const auto& region : regions) ASSERT_NE(region, nullptr);
    doc.setRgnArray(std::move(regions));
    doc.updateMakingCddaCompliantNO();
    showWindow();
  }
  SvRegion& region(size_t index) { return *document->docData().rgnArray()[index]; }
  SvAudioDisplay& overviewOf(size_t index) { return *region(index).audioFile()->audioDisplay(); }

  // How much of a region's first channel shows its waveform on the main view.
  double mainViewShare(size_t index) {
    SvDocWaveHandler& handler = window().waveHandler();
    const SvRegion& r = region(index);
    const YRange& lane = handler.trackYRanges(r.lineIndex()).m_trackChann1[0];
    return waveColumnShare(shownPixels(widgetOf(window().mainWaveView())),
                           handler.locPixelsFromAudioFrames(r.startAbsTime()),
                           handler.locPixelsFromAudioFrames(r.stopAbsTime()), lane.m_minY, lane.m_height);
  }
  // The same on the overview.
  double overviewShare(size_t index) {
    auto* overview = dynamic_cast<SvWaveOverview*>(window().waveSplit().pane(0));
    if (overview == nullptr) return -1;
    const platform::appkit::Rect lane = SvRgn_OverviewBoundsForTrackChannel(region(index), window().waveHandler(), 0);
    return waveColumnShare(shownPixels(widgetOf(*overview)), lane.left(), lane.right(), lane.top(),
                           lane.size.height);
  }
};

TEST_F(DocwOverviewGuiTest, WaveformsAppearOnceTheirOverviewIsReadWithoutAZoom) {
  // Each file's read takes about a second, so that the window is drawn
  // before it ends, as after opening a document of long files.
  restSoThatAReadTakes(6, 1000);
  openDocument(6, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return overviewOf(0).audioDisplayIsValid(); }, 20000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return overviewOf(1).audioDisplayIsValid(); }, 20000));
  // The read's last tick redraws both views: the sine fills its lanes,
  // the silent control shows its centre line alone.
  EXPECT_TRUE(QTest::qWaitFor([&] { return mainViewShare(0) > 0.9; }, 3000)) << mainViewShare(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return overviewShare(0) > 0.9; }, 3000)) << overviewShare(0);
  EXPECT_LT(mainViewShare(1), 0.05);
  EXPECT_LT(overviewShare(1), 0.05);
  screenshot("overview_read_drawn_without_zoom");
}

TEST_F(DocwOverviewGuiTest, ARegionFillsInTickByTickWhileItsOverviewIsRead) {
  // Each piece the reader feeds is followed by a rest, so that the read of
  // 20 seconds of stereo audio takes about three and a half seconds: many
  // of the scheduler's half-second ticks.
  restSoThatAReadTakes(20, 3500);
  openDocument(20, false);
  SvAudioDisplay& display = overviewOf(0);
  ASSERT_FALSE(display.audioDisplayIsValid());

  // The drawn shares seen before the read ended, on both views.
  std::vector<double> mainShares;
  std::vector<double> overviewShares;
  auto differs = [](const std::vector<double>& seen, double share) {
    return seen.empty() || std::abs(seen.back() - share) > 0.01;
  };
  bool halfwayShot = false;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        if (display.audioDisplayIsValid()) return true;
        const double main = mainViewShare(0);
        const double over = overviewShare(0);
        if (main > 0.01 && differs(mainShares, main)) mainShares.push_back(main);
        if (over > 0.01 && differs(overviewShares, over)) overviewShares.push_back(over);
        if (!halfwayShot && main > 0.3 && main < 0.7) {
          halfwayShot = true;
          screenshot("overview_read_halfway");
        }
        return false;
      },
      60000));

  // At least two partial drawings, each wider than the one before.
  ASSERT_GE(mainShares.size(), 2u) << ::testing::PrintToString(mainShares);
  ASSERT_GE(overviewShares.size(), 2u) << ::testing::PrintToString(overviewShares);
  std::fprintf(stderr, "Drawn shares while reading: main view %s, overview %s\n",
               ::testing::PrintToString(mainShares).c_str(), ::testing::PrintToString(overviewShares).c_str());
  for (size_t i = 1; i < mainShares.size(); ++i) EXPECT_GT(mainShares[i], mainShares[i - 1]);
  for (size_t i = 1; i < overviewShares.size(); ++i) EXPECT_GT(overviewShares[i], overviewShares[i - 1]);
  EXPECT_LT(mainShares.front(), 0.9);
  EXPECT_LT(overviewShares.front(), 0.9);
  // The tick that finds the read ended draws it whole.
  EXPECT_TRUE(QTest::qWaitFor([&] { return mainViewShare(0) > 0.9; }, 3000)) << mainViewShare(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return overviewShare(0) > 0.9; }, 3000)) << overviewShare(0);
  screenshot("overview_read_complete");
}

}  // namespace
