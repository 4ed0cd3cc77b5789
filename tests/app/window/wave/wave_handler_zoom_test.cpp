#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/window/wave/wave_fixture.h"

namespace {

using wavetest::WaveTest;

// One 50-minute region after the 2-second lead-in.
class WaveZoomTest : public WaveTest {
protected:
    void SetUp() override {
        WaveTest::SetUp();
        openDocument({{44100 * 3000, 88200}});
        total = handler.projectLength();
        ASSERT_GT(total, 44100 * 3000);
    }
    double visibleFraction() const {
        return static_cast<double>(handler.visibleAudioRangeLength()) / static_cast<double>(total);
    }
    int64_t total = 0;
};

TEST_F(WaveZoomTest, NewProjectShowsWholeAndConversionsRoundToNearest) {
    EXPECT_TRUE(handler.framesPerPixelMainIsDefined());
    EXPECT_DOUBLE_EQ(handler.framesPerPixel_main(), static_cast<double>(total) / 1000.0);
    EXPECT_EQ(handler.offsetPixels(), 0);
    EXPECT_DOUBLE_EQ(views.sliderValue, 1.0);
    EXPECT_DOUBLE_EQ(handler.framesPerPixel_over(), static_cast<double>(total) / 800.0);

    // At 10 frames per pixel with an offset of 7 pixels.
    handler.setFramesPerPixel_main(10.0);
    handler.setOffsetPixels(7);
    struct Case {
        int64_t frames;
        int64_t absPixels;
        float locPixels;
    };
    // The offset is taken before rounding: 1.5 - 7 rounds to -6, 2.5 - 7 to -4.
    for (const Case c : {Case{0, 0, -7}, Case{14, 1, -6}, Case{15, 2, -6}, Case{25, 2, -4}, Case{1000, 100, 93}}) {
        EXPECT_EQ(handler.absPixelsFromAudioFrames(c.frames), c.absPixels) << c.frames;
        EXPECT_FLOAT_EQ(handler.locPixelsFromAudioFrames(c.frames), c.locPixels) << c.frames;
    }
    EXPECT_EQ(handler.audioFramesFromLocPixels(3.0f), 100);
    EXPECT_EQ(handler.audioFramesFromAbsPixels(5), 50);
    EXPECT_EQ(handler.visibleAudioRangeStart(), 70);
    EXPECT_EQ(handler.visibleAudioRangeLength(), 10000);
    // Frames per pixel never drop below one.
    handler.setFramesPerPixel_main(0.25);
    EXPECT_DOUBLE_EQ(handler.framesPerPixel_main(), 1.0);
}

TEST_F(WaveZoomTest, FrameRangesAreWidenedToOnePixelPerFrameAndKeptInsideTheProject) {
    struct Case {
        int64_t start, length;
        double fpp;
        int64_t offset;
    };
    const Case cases[] = {
        // Shorter than the view: widened about its middle to one frame per pixel.
        {50000, 100, 1.0, 49550},
        // Ends past the project end: moved left so it ends there.
        {total - 5000, 20000, 20.0, (total - 20000) / 20},
        // Starts before 0 after widening: starts at 0.
        {0, 10, 1.0, 0},
    };
    for (const Case& c : cases) {
        handler.setScrollZoom_frameRangeStart(c.start, c.length, kSvWaveRangeZoom);
        EXPECT_DOUBLE_EQ(handler.framesPerPixel_main(), c.fpp) << c.start;
        EXPECT_EQ(handler.offsetPixels(), c.offset) << c.start;
    }
}

TEST_F(WaveZoomTest, ZoomStepsFollowSixteenthsOfTheFourthRoot) {
    window.zoomAround = false;
    handler.doZoomIn();
    EXPECT_NEAR(views.sliderValue, std::pow(15.0 / 16.0, 4), 1e-5);
    EXPECT_NEAR(visibleFraction(), std::pow(15.0 / 16.0, 4), 1e-5);
    handler.doZoomOut();
    EXPECT_NEAR(views.sliderValue, 1.0, 1e-9);

    // At 1.0 zooming out does nothing; at 0 zooming in does nothing.
    const int redraws = views.mainRedraws;
    handler.doZoomOut();
    EXPECT_EQ(views.mainRedraws, redraws);
    handler.doZoomMin();
    EXPECT_DOUBLE_EQ(handler.framesPerPixel_main(), 1.0);
    const int64_t offset = handler.offsetPixels();
    handler.zoomSlider_setDoubleValue(0.0);
    handler.doZoomIn();
    EXPECT_EQ(handler.offsetPixels(), offset);
    EXPECT_DOUBLE_EQ(handler.framesPerPixel_main(), 1.0);
    handler.doZoomOut();
    EXPECT_NEAR(visibleFraction(), std::pow(1.0 / 16.0, 4), 1e-5);
}

TEST_F(WaveZoomTest, ZoomAroundThePlayCursorKeepsItsPlaceOrCentresIt) {
    handler.setScrollZoom_frameRangeStart(100000, 100000, kSvWaveRangeZoom);  // 100 frames per pixel
    // In view at x 250: stays at x 250 after zooming in.
    window.playCursor = 125000;
    handler.doZoomMenu(50000.0 / static_cast<double>(total));
    EXPECT_NEAR(handler.locPixelsFromAudioFrames(window.playCursor), 250.0f, 1.0f);
    // Out of view: goes to the middle.
    window.playCursor = 400000;
    handler.doZoomMenu(50000.0 / static_cast<double>(total));
    EXPECT_NEAR(handler.locPixelsFromAudioFrames(window.playCursor), 500.0f, 1.0f);
}

TEST_F(WaveZoomTest, PlaybackFollowingJumpsAQuarterWidthAndStopsAtTheLastScreen) {
    handler.setScrollZoom_frameRangeStart(0, 100000, kSvWaveRangeRestore);  // 100 frames per pixel
    handler.setCursorFollowsPlay(true, false);
    window.playCursor = 50000;  // in view: nothing moves
    handler.updatePlayCursor(false);
    EXPECT_EQ(handler.offsetPixels(), 0);
    window.playCursor = 150000;  // out of view: a quarter of the width from the left
    handler.updatePlayCursor(false);
    EXPECT_EQ(handler.offsetPixels(), 1500 - 250);
    EXPECT_TRUE(handler.cursorFollowsPlay());
    window.playCursor = total - 10;  // never beyond the last full screen
    handler.updatePlayCursor(false);
    EXPECT_EQ(handler.offsetPixels(), handler.numberOfProjectAbsPixels() - 1000);
    // Forced, it centres; without following nothing happens.
    window.playCursor = 150000;
    handler.updatePlayCursor(true);
    EXPECT_EQ(handler.offsetPixels(), 1500 - 500);
    handler.setCursorFollowsPlay(false, false);
    window.playCursor = 400000;
    handler.updatePlayCursor(false);
    EXPECT_EQ(handler.offsetPixels(), 1000);
}

TEST_F(WaveZoomTest, ShowFrameLeavesFramesWellInsideAndCentresOthers) {
    handler.setScrollZoom_frameRangeStart(100000, 100000, kSvWaveRangeRestore);  // offset 1000 px
    struct Case {
        int64_t pixel;
        bool scrolls;
    };
    for (const Case c : {Case{1004, false}, Case{1995, false}, Case{1003, true}, Case{1996, true}}) {
        handler.setOffsetPixels(1000);
        EXPECT_EQ(handler.showAudioFramePosition(c.pixel * 100), c.scrolls) << c.pixel;
        EXPECT_EQ(handler.offsetPixels(), c.scrolls ? c.pixel - 500 : 1000) << c.pixel;
    }
}

TEST_F(WaveZoomTest, DragNearAnEdgeScrollsTwelvePixels) {
    handler.setScrollZoom_frameRangeStart(100000, 100000, kSvWaveRangeRestore);
    handler.dragAndScroll(500.0f);
    EXPECT_EQ(handler.offsetPixels(), 1000);
    handler.dragAndScroll(3.0f);
    EXPECT_EQ(handler.offsetPixels(), 1003 - 12);
    handler.dragAndScroll(995.0f);
    EXPECT_EQ(handler.offsetPixels(), 991 + 12);
}

TEST_F(WaveZoomTest, WheelZoomsOnMostlyVerticalDeltasAndScrollsOtherwise) {
    window.zoomAround = false;
    handler.scrollWheel2(0.0f, -10.0f, false);  // from 1.0: (100 - 10) / 100 on the fourth-root scale
    EXPECT_NEAR(visibleFraction(), std::pow(0.9, 4), 2e-3);
    const int64_t middle = handler.visibleAudioRangeStart() + handler.visibleAudioRangeLength() / 2;
    // Equal deltas scroll: one unit is 1/200 of the project, positive towards the start.
    handler.scrollWheel2(4.0f, 4.0f, false);
    const int64_t moved = handler.visibleAudioRangeStart() + handler.visibleAudioRangeLength() / 2;
    EXPECT_NEAR(static_cast<double>(middle - moved), static_cast<double>(total) * 4.0 / 200.0,
                handler.framesPerPixel_main() * 2);
    // Forced horizontal: the vertical delta scrolls.
    handler.scrollWheel2(0.0f, -4.0f, true);
    const int64_t back = handler.visibleAudioRangeStart() + handler.visibleAudioRangeLength() / 2;
    EXPECT_NEAR(static_cast<double>(back), static_cast<double>(middle), handler.framesPerPixel_main() * 2);
}

TEST_F(WaveZoomTest, ScrollerPartsPageAndLineWithinTheProject) {
    struct Case {
        float value;
        float knob;
        int part;
        double startFraction;
    };
    const Case cases[] = {
        {0.5f, 0.2f, kSvScrollerPageStart, 0.2},  // f = 0.4, minus k
        {0.1f, 0.2f, kSvScrollerPageStart, 0.0},
        {0.5f, 0.2f, kSvScrollerPageEnd, 0.6},
        {0.9f, 0.2f, kSvScrollerPageEnd, 0.8},  // f + 2k beyond 1: the last page
        {0.5f, 0.2f, kSvScrollerLineStart, 0.35},
        {0.5f, 0.2f, kSvScrollerLineEnd, 0.45},
        {0.99f, 0.2f, kSvScrollerLineEnd, 0.8},
        {0.5f, 0.2f, kSvScrollerKnob, 0.4},
    };
    for (const Case& c : cases) {
        handler.doZoomScroller(c.value, c.knob, c.part);
        const double start = static_cast<double>(handler.visibleAudioRangeStart()) / static_cast<double>(total);
        EXPECT_NEAR(start, c.startFraction, 2e-3) << c.part << " " << c.value;
        EXPECT_NEAR(visibleFraction(), c.knob, 2e-3);
    }
}

TEST_F(WaveZoomTest, IndicatorIsAtLeastThreeWideAndStaysInsideTheOverview) {
    handler.setScrollZoom_probPos(0.25, 0.5, kSvWaveRangeScroll);
    platform::appkit::Rect r = handler.indicatorRect();
    EXPECT_NEAR(r.origin.x, 200.0, 1.0);
    EXPECT_NEAR(r.size.width, 400.0, 1.0);
    EXPECT_DOUBLE_EQ(r.origin.y, handler.indicatorYRange().m_minY);
    handler.setScrollZoom_frameRangeStart(total - 1000, 1000, kSvWaveRangeZoom);
    r = handler.indicatorRect();
    EXPECT_DOUBLE_EQ(r.size.width, 3.0);
    EXPECT_DOUBLE_EQ(r.origin.x, 797.0);
}

TEST_F(WaveZoomTest, UserChangesSwitchFollowingOffRestoringAndFollowingDoNot) {
    struct Case {
        int kind;
        bool followsAfter;
    };
    for (const Case c : {Case{kSvWaveRangeZoom, false}, Case{kSvWaveRangeScroll, false}, Case{2, false},
                         Case{kSvWaveRangeRestore, true}}) {
        handler.setCursorFollowsPlay(true, false);
        handler.setScrollZoom_probPos(0.1, 0.3, c.kind);
        EXPECT_EQ(handler.cursorFollowsPlay(), c.followsAfter) << c.kind;
        EXPECT_EQ(views.catchState, c.followsAfter ? 1 : 0) << c.kind;
    }
    handler.setCursorFollowsPlay(true, false);
    handler.doIndicatorDrag_scrollValue(0.5, 0.5);
    EXPECT_FALSE(handler.cursorFollowsPlay());
}

TEST_F(WaveZoomTest, ZoomSurvivesALengthChange) {
    handler.setScrollZoom_frameRangeStart(100000, 100000, kSvWaveRangeZoom);
    doc->setSilenceAtEnd(44100 * 20);
    doc->updateMakingCddaCompliantNO();
    handler.waveChange_audioLength();
    EXPECT_DOUBLE_EQ(handler.framesPerPixel_main(), 100.0);
    EXPECT_EQ(handler.offsetPixels(), 1000);
    EXPECT_LT(views.sliderValue, 100000.0 / static_cast<double>(total));
}

TEST_F(WaveZoomTest, DuringPlaybackRestoringRedrawsOnlyWhileExtraRedrawsArePending) {
    handler.playbackWillStart();
    while (SvDocWaveHandler::pendingExtraRedraws() > 0) handler.setScrollZoom_probPos(0.0, 0.5, 7);
    const int redraws = views.mainRedraws;
    handler.setScrollZoom_probPos(0.0, 0.5, kSvWaveRangeRestore);
    EXPECT_EQ(views.mainRedraws, redraws);
    handler.setScrollZoom_probPos(0.0, 0.5, kSvWaveRangeZoom);
    EXPECT_EQ(views.mainRedraws, redraws + 1);
    handler.playbackWillStop();
}

}  // namespace

namespace {

TEST_F(WaveTest, ProjectNarrowerThanTheViewShowsOneFramePerPixelFromTheStart) {
    views.width = 1000000.0f;
    openDocument({{44100, 88200}});
    ASSERT_LT(handler.projectLength(), 1000000);
    EXPECT_DOUBLE_EQ(handler.framesPerPixel_main(), 1.0);
    EXPECT_EQ(handler.offsetPixels(), 0);
    EXPECT_EQ(handler.visibleAudioRangeStart(), 0);
    // The controls show the whole project: the zoom value is capped at 1.
    EXPECT_DOUBLE_EQ(views.sliderValue, 1.0);
    EXPECT_FLOAT_EQ(views.scrollerValue, 0.0f);
}

TEST_F(WaveTest, EmptyOrZeroWidthViewsLeaveTheZoomAlone) {
    openDocument({{441000, 88200}});
    const double fpp = handler.framesPerPixel_main();
    views.width = 0.5f;
    handler.setScrollZoom_frameRangeStart(0, 1000, kSvWaveRangeZoom);
    EXPECT_DOUBLE_EQ(handler.framesPerPixel_main(), fpp);
    views.width = 1000.0f;
    doc->setRgnArray({});
    doc->updateMakingCddaCompliantNO();
    handler.waveChange_audioLength();
    EXPECT_FALSE(handler.framesPerPixelMainIsDefined());
    EXPECT_EQ(handler.offsetPixels(), 0);
    EXPECT_EQ(handler.indicatorRect().size.width, 0.0);
}

}  // namespace
