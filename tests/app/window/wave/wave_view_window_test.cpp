#include <gtest/gtest.h>

#include <cmath>

#include "app/document/region.h"
#include "app/document/files/disk_file_engine.h"
#include "app/document/files/engine_disk_files.h"
#include "app/window/wave/region_wave_drawing.h"
#include "app/window/wave/wave_view_drawing.h"
#include "app/window/wave/wave_paint.h"
#include "platform/appkit/screen_location.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "app/window/wave/wave_resources.h"
#include "app/window/wave/wave_tooltip.h"

#include <QTest>
#include "tests/app/window/wave/wave_window_fixture.h"

namespace {

using wavetest::Wave;
using wavetest::WaveWindowTest;

bool sameRgb(const platform::appkit::Color& a, const SvColor& b) {
    auto byte = [](double v) { return static_cast<int>(std::lround(v * 255)); };
    return byte(a.red) == byte(b.red) && byte(a.green) == byte(b.green) && byte(a.blue) == byte(b.blue);
}

TEST_F(WaveWindowTest, ScreenshotsAtThreeZoomLevels) {
    openThreeRegions(Wave::tone);
    handler.doZoomMax();  // the whole disc
    screenshot("wave_whole_disc");
    handler.setScrollZoom_frameRangeStart(88200 + 300000, 441000, 4);
    screenshot("wave_ten_seconds");
    handler.setScrollZoom_frameRangeStart(88200 + 400000, 294000, 4);
    screenshot("wave_294_frames_per_pixel");
    EXPECT_NEAR(handler.framesPerPixel_main(), 294, 1);
}

TEST_F(WaveWindowTest, SampleLevelFromARealFileDrawsThePolyline) {
    // A real file read through the engine: the per-pixel values come from it.
    const std::string path = (folder / "tone.wav").string();
    ASSERT_EQ(std::system(("sox -n -r 44100 -b 16 -c 2 " + path + " synth 1 sine 500 vol 0.9 2>/dev/null").c_str()), 0);
    SvSetDiskFileEngine(&SvEngineDiskFiles());
    doc = std::make_unique<SvDocData>();
    std::vector<std::unique_ptr<SvRegion>> regions;
    regions.push_back(SvRegion::fileRegionWithPathArray({path}, doc.get(), 0));
    ASSERT_NE(regions.back(), nullptr);
    doc->setRgnArray(std::move(regions));
    doc->updateMakingCddaCompliantNO();
    handler.setDocData(doc.get());
    doc->setWaveHandler(&handler);
    handler.awakeFromNib();
    handler.receive_overFrameDidChange();
    handler.waveChange_audioLength();
    handler.setScrollZoom_frameRangeStart(88200 + 1000, 1000, 4);  // one frame per pixel
    ASSERT_NEAR(handler.framesPerPixel_main(), 1.0, 0.01);
    const platform::appkit::Image shot = platform::appkit::Image::fromFile(screenshot("wave_sample_level"));
    // A 500 Hz tone at 0.9 of full scale over 88.2 pixels a period: the
    // polyline passes near the top and near the bottom of the row.
    const YRange& row = handler.trackYRanges(0).m_trackChann1[0];
    const SvColor wave = SvWave_WaveColor(false);
    int top = 10000;
    int bottom = -1;
    for (int x = 100; x < 200; ++x)
        for (int y = static_cast<int>(row.m_minY); y < static_cast<int>(row.bottom()); ++y)
            if (sameRgb(shot.pixelAt(x, static_cast<int>(kOverviewHeight) + y), wave)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const double mid = std::rint(row.m_minY + row.m_height * 0.5);
    const double reach = 0.9 * (mid - row.m_minY - 3);
    EXPECT_NEAR(top, mid - reach, 2);
    EXPECT_NEAR(bottom, mid + reach, 2);
    handler.setDocData(nullptr);
    doc.reset();
    SvSetDiskFileEngine(&engine);
}


TEST_F(WaveWindowTest, FullScaleSquareWaveFillsItsChannelRowsButTheTopRow) {
    openDocument({{441000, 0}});
    wavetest::fillOverview(region(0), Wave::square);
    handler.doZoomMax();
    const platform::appkit::Image shot = platform::appkit::Image::fromFile(screenshot("wave_square_full_scale"));
    ASSERT_FALSE(shot.isNull());
    const SvColor wave = SvWave_WaveColor(false);
    const int minX = static_cast<int>(handler.locPixelsFromAudioFrames(region(0).startAbsTime()));
    const int maxX = static_cast<int>(handler.locPixelsFromAudioFrames(region(0).stopAbsTime()));
    ASSERT_GT(maxX - minX, 100);
    const MainviewTrackYRanges& lane = handler.trackYRanges(0);
    for (int channel = 0; channel < lane.numTrackChanns; ++channel) {
        const YRange& row = lane.m_trackChann1[channel];
        // The stroke's half height from the lane's middle: the loudest value
        // scaled to the middle less one row.
        const double mid = std::rint(row.m_minY + row.m_height * 0.5);
        const double half = std::rint(32767 * (mid - row.m_minY - 1) / 32768.0);
        const int firstWaveRow = static_cast<int>(std::max<double>(mid - half, row.m_minY));
        // A stroke to y ends on row y - 1; the next channel's body starts one
        // row above that channel.
        int lastWaveRow = static_cast<int>(std::min<double>(mid + half, row.bottom())) - 1;
        if (channel < lane.numTrackChanns - 1) lastWaveRow -= 1;
        EXPECT_EQ(firstWaveRow, static_cast<int>(row.m_minY) + 1) << "full scale leaves the top row";
        for (int x : {minX + 10, (minX + maxX) / 2, maxX - 10}) {
            for (int y = firstWaveRow; y <= lastWaveRow; ++y)
                EXPECT_TRUE(sameRgb(shot.pixelAt(x, static_cast<int>(kOverviewHeight) + y), wave))
                    << "channel " << channel << " x " << x << " y " << y;
            EXPECT_FALSE(sameRgb(shot.pixelAt(x, static_cast<int>(kOverviewHeight) + firstWaveRow - 1), wave));
        }
        // Outside the region the row keeps the background.
        EXPECT_FALSE(sameRgb(shot.pixelAt(maxX + 20, static_cast<int>(kOverviewHeight + mid)), wave));
    }
}

// Sends a drag with the left button from `from` through `to` and lets go there.
void drag(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mousePress(widget, Qt::LeftButton, modifiers, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     modifiers);
    QApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, to);
}

TEST_F(WaveWindowTest, OverviewIndicatorJumpsMovesAndZoomsTheMainView) {
    openThreeRegions(Wave::tone);
    handler.setScrollZoom_frameRangeStart(88200 + 300000, 441000, 4);
    const int64_t length = handler.visibleAudioRangeLength();
    QWidget* widget = platform::appkit::widgetOf(*overview);
    // A click left of the indicator near the edge: the main view shows the start.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 60));
    EXPECT_EQ(handler.visibleAudioRangeStart(), 0);
    EXPECT_NEAR(handler.visibleAudioRangeLength(), length, length * 0.01);
    // Grabbed in its middle and dragged 200 pixels up: the whole disc.
    const SvRect indicator = handler.indicatorRect();
    const QPoint middle(static_cast<int>(indicator.left() + indicator.size.width / 2),
                        static_cast<int>(indicator.top() + indicator.size.height / 2));
    drag(widget, middle, middle - QPoint(0, 200));
    EXPECT_GE(handler.visibleAudioRangeLength(), handler.projectLength() - 1000);
    // With Shift the same drag moves only.
    handler.setScrollZoom_frameRangeStart(88200, 441000, 4);
    const SvRect again = handler.indicatorRect();
    const QPoint grab(static_cast<int>(again.left() + again.size.width / 2),
                      static_cast<int>(again.top() + again.size.height / 2));
    drag(widget, grab, grab + QPoint(100, -100), Qt::ShiftModifier);
    EXPECT_NEAR(handler.visibleAudioRangeLength(), 441000, 441000 * 0.02);
    EXPECT_GT(handler.visibleAudioRangeStart(), 88200);
    screenshot("overview_after_indicator_drag");
}

TEST_F(WaveWindowTest, OverviewTimeBarPlacesThePlayCursorAndDoubleClickToggles) {
    openThreeRegions(Wave::tone);
    handler.doZoomMax();
    std::vector<int64_t> placed;
    int toggles = 0;
    overview->setPlayCursorSetter([&](int64_t frame) {
        placed.push_back(frame);
        window.playCursor = frame;
    });
    overview->setPlaybackToggle([&] { ++toggles; });
    QWidget* widget = platform::appkit::widgetOf(*overview);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(400, 5));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0], handler.audioFrameFromPixel_overview(400));
    // Dragging from the cursor mark follows the pointer with the time tooltip.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(401, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(500, 6), widget->mapToGlobal(QPointF(500, 6)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    EXPECT_TRUE(SvTooltip_IsShown());
    EXPECT_EQ(SvTooltip_Text(), handler.timeStringForAudioFrame(handler.audioFrameFromPixel_overview(500)));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(500, 6));
    EXPECT_EQ(placed.back(), handler.audioFrameFromPixel_overview(500));
    EXPECT_FALSE(SvTooltip_IsShown());
    // A double click away from the mark toggles playback and moves nothing.
    const size_t before = placed.size();
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(placed.size(), before);
}

TEST_F(WaveWindowTest, OverviewHoverShowsTheTimeOverItsTimeBarOnly) {
    openThreeRegions(Wave::tone);
    handler.doZoomMax();
    QWidget* widget = platform::appkit::widgetOf(*overview);
    auto hover = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    };
    hover(QPoint(300, 5));
    ASSERT_TRUE(SvTooltip_IsShown());
    EXPECT_EQ(SvTooltip_Text(), handler.timeStringForAudioFrame(handler.audioFrameFromPixel_overview(300)));
    hover(QPoint(300, 60));
    EXPECT_FALSE(SvTooltip_IsShown());
}

TEST_F(WaveWindowTest, APointerCoveredByAnotherWindowGetsNoTimeTooltipAndTheArrow) {
    openThreeRegions(Wave::tone);
    handler.doZoomMax();
    QWidget* mainWidget = platform::appkit::widgetOf(*mainView);
    QWidget* overviewWidget = platform::appkit::widgetOf(*overview);
    auto hover = [](QWidget* widget, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    };
    const YRange bar = handler.mainViewYRanges().m_timeBar[0];
    const QPoint onTimeBar(600, static_cast<int>(bar.m_minY + bar.m_height / 2));
    const QPoint onOverviewTimeBar(300, 5);
    auto showsTimeOver = [&](QWidget* widget, QPoint at) {
        SvTooltip_Hide();
        hover(widget, at);
        return SvTooltip_IsShown() && widget->cursor().shape() != Qt::ArrowCursor;
    };
    EXPECT_TRUE(showsTimeOver(mainWidget, onTimeBar));
    EXPECT_TRUE(showsTimeOver(overviewWidget, onOverviewTimeBar));

    // Another window of ours in front, over the whole wave area.
    auto cover = std::make_unique<platform::appkit::Window>(
        platform::appkit::Size{kWidth, kOverviewHeight + kMainHeight}, platform::appkit::WindowStyle::titled);
    cover->setFrameOrigin(appWindow->frame().origin);
    cover->orderFront();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cover->isVisible(); }, 1000));
    const platform::appkit::Point screenPoint = platform::appkit::convertToScreen(*mainView, {600, onTimeBar.y()});
    ASSERT_EQ(platform::appkit::Window::windowAt(screenPoint), cover.get());
    for (auto [widget, at] : {std::pair{mainWidget, onTimeBar}, std::pair{overviewWidget, onOverviewTimeBar}}) {
        hover(widget, at);
        EXPECT_FALSE(SvTooltip_IsShown());
        EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
    }

    cover->close();
    cover.reset();
    EXPECT_TRUE(showsTimeOver(mainWidget, onTimeBar));
    EXPECT_TRUE(showsTimeOver(overviewWidget, onOverviewTimeBar));
}

TEST_F(WaveWindowTest, PointerCursorFollowsWhatLiesUnderTheMouse) {
    openThreeRegions(Wave::tone);
    handler.setScrollZoom_frameRangeStart(88200 - 4410, 44100 * 4, 4);  // the first region from x 25
    const float startX = handler.locPixelsFromAudioFrames(region(0).startAbsTime());
    handler.setRegionHitQueries([](const SvRegion&, platform::appkit::Point) { return 19; },
                                [](const SvRegion&, platform::appkit::Point) { return 0; });
    auto cursorAt = [&](double x, double y, bool option = false) {
        SvWaveMouseEvent event;
        event.location = {x, y};
        event.modifiers.option = option;
        bool set = false;
        mainView->mouseMovedOnMainWaveView(&event, false, &set);
        return set ? SvCursor_Current() : -1;
    };
    const double laneY = handler.trackYRanges(0).m_trackChann1[0].m_minY + 10;
    EXPECT_EQ(cursorAt(startX + 2, laneY), kSvCursor_TrimAtBegin0);   // left edge strip (code 19)
    EXPECT_EQ(cursorAt(startX + 2, laneY, true), kSvCursor_ResizeRight);
    handler.setRegionCutModeOn(true);
    EXPECT_EQ(cursorAt(startX + 50, laneY), kSvCursor_CutRegion);
    handler.setRegionCutModeOn(false);
    EXPECT_EQ(cursorAt(startX - 10, laneY), kSvCursor_Background);      // in the gap before the region
    EXPECT_FALSE(SvTooltip_IsShown());
    EXPECT_EQ(cursorAt(startX + 50, 5), kSvCursor_InsertTrackT);          // empty upper marker bar
    EXPECT_TRUE(SvTooltip_IsShown());
    // Without a play range the start handle shows the single time.
    window.playCursor = region(0).startAbsTime();
    const SvPlayRangeRects rects = SvWave_GetSplAndCycleRects(handler, kWidth, true);
    EXPECT_EQ(cursorAt(rects.startHandle.left() + 2, rects.startHandle.top() + 2), kSvCursor_NavigateRight);
    EXPECT_EQ(SvTooltip_Text().find('\n'), std::string::npos);
    EXPECT_EQ(cursorAt(500, 149), kSvCursor_Background);                  // the middle gap
    EXPECT_FALSE(SvTooltip_IsShown());
    EXPECT_EQ(cursorAt(500, 1000), -1);                                   // outside the view
}

}  // namespace
