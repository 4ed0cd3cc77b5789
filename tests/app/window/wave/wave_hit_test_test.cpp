#include <gtest/gtest.h>

#include "app/window/wave/wave_hit_test.h"
#include "app/window/wave/wave_pointer.h"
#include "tests/app/window/wave/wave_fixture.h"

namespace {

using platform::appkit::Point;
using platform::appkit::Rect;
using wavetest::WaveTest;

// Three 10-second regions 1 s apart: 0 and 2 on the upper lane, 1 on the
// lower; the main view (1000 x 300) at 2000 frames per pixel from frame 0.
class WaveHitTest : public WaveTest {
protected:
    void SetUp() override {
        WaveTest::SetUp();
        openDocument({{441000, 88200}, {441000, 44100}, {441000, 44100}});
        handler.setFramesPerPixel_main(2000.0);
        handler.setOffsetPixels(0);
        handler.setRegionHitQueries([](const SvRegion& r, Point) { return 100 + r.rgnIndex(); },
                                    [](const SvRegion& r, Point) { return 200 + r.rgnIndex(); });
    }
    float xOf(int64_t frame) const { return handler.locPixelsFromAudioFrames(frame); }
    SvWaveHitInfo hitMain(Point p) {
        SvWaveHitInfo info;
        SvWave_HitTestMainView(info, p, view, handler);
        return info;
    }
    const Rect view{{0, 0}, {1000, 300}};
};

TEST_F(WaveHitTest, MainViewStripsInTheirOrder) {
    struct Case {
        double y;
        int area;
        int channel;
    };
    // The 300-point layout: marker bar 0-14, time bar 14-32, separator 32-35,
    // upper rows 35-92-148, middle gap 148-151, lower rows 151-207-263,
    // separator 263-265, time bar 265-283, marker bar 283-297, edge 297-300.
    const Case cases[] = {
        {5, kSvAreaUpperMarkerBar, -1}, {20, kSvAreaUpperTimeBar, -1}, {33, kSvAreaUpperSeparator, -1},
        {50, kSvAreaUpperLane, 0},      {92, kSvAreaUpperLane, 0},     {120, kSvAreaUpperLane, 1},
        {150, kSvAreaMiddleGap, -1},    {180, kSvAreaLowerLane, 0},    {230, kSvAreaLowerLane, 1},
        {264, kSvAreaLowerSeparator, -1}, {270, kSvAreaLowerTimeBar, -1}, {290, kSvAreaLowerMarkerBar, -1},
        {298.5, kSvAreaBottomEdge, -1},
    };
    for (const Case& c : cases) {
        const SvWaveHitInfo info = hitMain({xOf(300000), c.y});
        EXPECT_EQ(info.area, c.area) << c.y;
        EXPECT_EQ(info.channel, c.channel) << c.y;
        EXPECT_EQ(info.frame, 300000) << c.y;
    }
    // Beyond the layout but inside the rectangle: anywhere else.
    SvWaveHitInfo info;
    EXPECT_EQ(SvWave_HitTestMainView(info, {10, 305}, Rect{{0, 0}, {1000, 310}}, handler), kSvAreaElsewhere);
    // Outside the rectangle or with no width: nothing, every field unset.
    EXPECT_EQ(SvWave_HitTestMainView(info, {1200, 50}, view, handler), kSvAreaNone);
    EXPECT_EQ(info.frame, -1);
    EXPECT_EQ(SvWave_HitTestMainView(info, {0, 50}, Rect{{0, 0}, {0, 300}}, handler), kSvAreaNone);
}

TEST_F(WaveHitTest, RegionsOnALaneWithTheirFadeZones) {
    SvRegion& first = region(0);
    first.setFadeLength(10000, true);
    first.setFadeLength(20000, false);
    struct Case {
        int64_t frame;
        int lane;
        int index;
        int zone;
    };
    const int64_t s0 = first.startAbsTime(), e0 = first.stopAbsTime();
    const Case cases[] = {
        {s0, 0, 0, kSvFadeZoneFadeIn},
        {s0 + 9999, 0, 0, kSvFadeZoneFadeIn},
        {s0 + 10000, 0, 0, kSvFadeZoneMiddle},
        {e0 - 20001, 0, 0, kSvFadeZoneMiddle},
        {e0 - 20000, 0, 0, kSvFadeZoneFadeOut},
        {e0, 0, 0, kSvFadeZoneFadeOut},  // the stop itself still belongs to the region
        {e0 + 1, 0, 2, kSvFadeZoneGapBefore},  // in the gap: the next region of the lane
        {region(2).stopAbsTime() + 1, 0, -1, kSvFadeZoneGapBefore},
        {s0, 1, 1, kSvFadeZoneGapBefore},
        {region(1).startAbsTime() + 5, 1, 1, kSvFadeZoneMiddle},
    };
    for (const Case& c : cases) {
        int zone = 99;
        EXPECT_EQ(SvWave_RegionOnLane(c.frame, handler, c.lane, zone), c.index) << c.frame;
        EXPECT_EQ(zone, c.zone) << c.frame;
    }
}

TEST_F(WaveHitTest, LanesAndMarkerBarsReportTheRegionAndItsPart) {
    SvWaveHitInfo info = hitMain({xOf(region(1).startAbsTime() + 100000), 180});
    EXPECT_EQ(info.regionIndex, 1);
    EXPECT_EQ(info.fadeZone, kSvFadeZoneMiddle);
    EXPECT_EQ(info.hitType, 101);

    info = hitMain({xOf(region(0).startAbsTime() + 100000), 5});
    EXPECT_EQ(info.regionIndex, 0);
    EXPECT_EQ(info.hitType, 200);

    // Lower marker bar past the last lower region: 0 when the upper lane has
    // a region there, -1 when neither has.
    info = hitMain({xOf(region(2).startAbsTime() + 100000), 290});
    EXPECT_EQ(info.regionIndex, -1);
    EXPECT_EQ(info.hitType, 0);
    info = hitMain({xOf(region(2).stopAbsTime() + 20000), 290});
    EXPECT_EQ(info.hitType, -1);
}

TEST_F(WaveHitTest, OverviewAreasAndIndicatorParts) {
    const Rect over{{0, 0}, {800, 100}};
    const int64_t total = handler.projectLength();
    // A 200-pixel indicator from x 200.
    handler.setScrollZoom_probPos(0.25, 0.25, kSvWaveRangeRestore);
    const Rect ind = handler.indicatorRect();
    ASSERT_NEAR(ind.size.width, 200, 1);
    ASSERT_GE(ind.size.height, 24);
    const double top = ind.top() + 1, height = ind.size.height - 2, mid = ind.left() + ind.size.width / 2;
    struct Case {
        Point p;
        int area;
        int part;
    };
    const Case cases[] = {
        {{mid, 5}, kSvAreaOverviewTimeBar, kSvIndicatorOutside},
        {{mid, 13.5}, kSvAreaOverviewTimeBar, kSvIndicatorOutside},  // the bar is one point taller
        {{ind.left() + 4, top + height / 3}, kSvAreaOverviewUpperLane, kSvIndicatorLeftEdge},
        {{ind.right() - 4, top + height / 3}, kSvAreaOverviewUpperLane, kSvIndicatorRightEdge},
        {{mid, top + height / 2}, kSvAreaElsewhere, kSvIndicatorInside},  // between the lanes
        {{mid, top + height / 2 - 5}, kSvAreaOverviewUpperLane, kSvIndicatorInside},
        {{mid, top + height / 10}, kSvAreaOverviewUpperLane, kSvIndicatorEdgeBand},
        {{mid, top + height * 0.95}, kSvAreaOverviewLowerLane, kSvIndicatorEdgeBand},
        {{ind.left() - 20, top + height / 3}, kSvAreaOverviewUpperLane, kSvIndicatorOutside},
    };
    for (const Case& c : cases) {
        SvWaveHitInfo info;
        EXPECT_EQ(SvWave_HitTestOverview(info, c.p, over, handler), c.area) << c.p.x << "," << c.p.y;
        EXPECT_EQ(info.hitType, c.part) << c.p.x << "," << c.p.y;
        EXPECT_EQ(info.regionIndex, -1);
        EXPECT_EQ(info.frame, handler.audioFrameFromPixel_overview(static_cast<float>(c.p.x)));
    }

    // An indicator 31 points wide has no edge strips.
    handler.setScrollZoom_frameRangeStart(total / 2, total * 31 / 800, kSvWaveRangeRestore);
    const Rect narrow = handler.indicatorRect();
    ASSERT_EQ(narrow.size.width, 31);
    SvWaveHitInfo info;
    SvWave_HitTestOverview(info, {narrow.left() + 2, narrow.top() + narrow.size.height / 2}, over, handler);
    EXPECT_EQ(info.hitType, kSvIndicatorInside);
    SvWave_HitTestOverview(info, {narrow.left() + 2, narrow.top() + 3}, over, handler);
    EXPECT_EQ(info.hitType, kSvIndicatorEdgeBand);
}

TEST_F(WaveHitTest, OverviewPointerShowsTheTimeOverTheTimeBar) {
    handler.setScrollZoom_probPos(0.25, 0.25, kSvWaveRangeRestore);
    const SvOverviewPointer overBar = SvWave_OverviewPointerAt(handler, {400, 5}, false);
    EXPECT_EQ(overBar.kind, SvOverviewPointer::Kind::crosshair);
    EXPECT_EQ(overBar.timeText, handler.timeStringForAudioFrame(handler.audioFrameFromPixel_overview(400)));
    EXPECT_FALSE(overBar.timeText.empty());
    const Rect ind = handler.indicatorRect();
    const SvOverviewPointer overEdge =
        SvWave_OverviewPointerAt(handler, {ind.left() + 2, ind.top() + ind.size.height / 3}, false);
    EXPECT_EQ(overEdge.cursorName, "cursor_trimAtBegin0");
    EXPECT_TRUE(overEdge.timeText.empty());
}

TEST(WaveHitEdgeBand, NeedsAtLeast24PointsAndAFifthFromTopOrBottom) {
    struct Case {
        double height;
        double below;
        bool band;
    };
    for (const Case c : {Case{24, 4.7, true}, Case{24, 4.8, false}, Case{24, 19.3, true}, Case{24, 12, false},
                         Case{23, 1, false}}) {
        EXPECT_EQ(SvWave_IsOnIndicatorEdgeBand(Rect{{0, 10}, {50, c.height}}, {5, 10 + c.below}), c.band)
            << c.height << " " << c.below;
    }
}

}  // namespace
