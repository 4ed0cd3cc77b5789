#include <gtest/gtest.h>

#include "app/window/wave/region_geometry.h"
#include "app/window/wave/region_trim.h"
#include "tests/app/window/wave/wave_fixture.h"

namespace {

using wavetest::WaveTest;

class RegionTrimTest : public WaveTest {
protected:
    // Shows the whole project at 100 frames per pixel from frame 0.
    void zoomTo100() { handler.setScrollZoom_frameRangeStart(0, 100000, kSvWaveRangeRestore); }
    // Main-view x of a frame.
    float x(int64_t frame) const { return handler.locPixelsFromAudioFrames(frame); }
};

// The trim limits for each combination of overlaps, as the definitions give
// them: A is the untrimmed length, Z the untrimmed end.
TEST_F(RegionTrimTest, LargestTrimFollowsTheOverlapsOnEitherSide) {
    struct Case {
        const char* name;
        int64_t offsetR, offsetN;  // offsets of the middle region and its follower
    };
    const Case cases[] = {
        {"no overlaps", 10000, 10000},
        {"small overlap before", -1000, 10000},
        {"large overlap before", -10000, 10000},
        {"large overlap after", 10000, -20000},
        {"small overlaps both sides", -1000, -2000},
        {"large overlaps both sides", -10000, -20000},
    };
    for (const Case& c : cases) {
        openDocument({{441000, 88200}, {441000, c.offsetR}, {441000, c.offsetN}});
        const SvRegion& r = region(1);
        ASSERT_EQ(r.offsetToPrevRgn(), c.offsetR) << c.name;
        const bool p = c.offsetR < 0, n = c.offsetN < 0;
        const int64_t ovR = -c.offsetR, ovN = -c.offsetN;
        const int64_t a = r.stopAbsTime() - r.startAbsTime() + r.trimAtBegin();
        const int64_t z = r.stopAbsTime() + r.trimAtEnd();
        const int64_t ps = region(0).stopAbsTime();
        const int64_t s = r.startAbsTime();
        auto keep = [&](int64_t ov) { return 441 + ov <= 4410 ? a - 4410 : a - ov - 441; };

        int64_t beginMove = a - 4410;
        if (p && n) beginMove = ovR + ovN <= 4410 ? a - 4410 : a - (ovR + ovN) - 4;
        else if (p) beginMove = keep(ovR);
        else if (n) beginMove = keep(ovN);
        const int64_t beginStay = p ? keep(ovR) : a - 4410;
        int64_t endMove = z - s - 441;
        if (p && n) endMove = z - ps + c.offsetN - 4;
        else if (p) endMove = z - ps - 441;
        else if (n) endMove = z - s + c.offsetN - 441;
        const int64_t endStay = p ? z - ps - 441 : z - s - 441;

        EXPECT_EQ(SvRgn_GetMaxTrim(r, true, true), beginMove) << c.name;
        EXPECT_EQ(SvRgn_GetMaxTrim(r, true, false), beginStay) << c.name;
        EXPECT_EQ(SvRgn_GetMaxTrim(r, false, true), endMove) << c.name;
        EXPECT_EQ(SvRgn_GetMaxTrim(r, false, false), endStay) << c.name;
        handler.setDocData(nullptr);
        doc->setDocument(nullptr);
        doc->takeRgnArray();
        doc.reset();
    }
}

TEST_F(RegionTrimTest, ClickWithoutMovingChangesAndRecordsNothing) {
    openDocument({{441000, 88200}, {441000, 44100}});
    zoomTo100();
    SvRegion& r = region(0);
    int shown = 0, hidden = 0;
    SvRegionTrimDrag drag(r, handler, true, x(r.startAbsTime()), false,
                          {[&](bool, int64_t) { ++shown; }, [&] { ++hidden; }});
    drag.mouseDragged(x(r.startAbsTime()) + 1.5f);
    EXPECT_FALSE(drag.hasStarted());
    EXPECT_FALSE(drag.mouseUp());
    endAction();
    EXPECT_EQ(r.trimAtBegin(), 0);
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(RegionTrimTest, TrimAtBeginMovesFollowersAndUndoes) {
    openDocument({{441000, 88200}, {441000, 44100}, {441000, 44100}});
    zoomTo100();
    SvRegion& r = region(0);
    const int64_t stopBefore = r.stopAbsTime();
    const int64_t nextStartBefore = region(1).startAbsTime();
    const float x0 = x(r.startAbsTime()) + 1.0f;  // grabbed 1 px inside the edge
    SvRegionTrimDrag drag(r, handler, true, x0, false);
    drag.mouseDragged(x0 + 100.0f);
    EXPECT_TRUE(drag.mouseUp());
    endAction();
    EXPECT_EQ(r.trimAtBegin(), 10000);
    // The region keeps its start and gets shorter; the followers move with its end.
    EXPECT_EQ(r.startAbsTime(), 88200);
    EXPECT_EQ(r.stopAbsTime(), stopBefore - 10000);
    EXPECT_EQ(region(1).startAbsTime(), nextStartBefore - 10000);

    undo().undo();
    EXPECT_EQ(region(0).trimAtBegin(), 0);
    EXPECT_EQ(region(1).startAbsTime(), nextStartBefore);
}

TEST_F(RegionTrimTest, TrimsStopAtTheAudioFileEdges) {
    openDocument({{441000, 88200}, {441000, 44100}});
    zoomTo100();
    SvRegion& r = region(0);
    r.setTrimLength(20000, true);
    r.setTrimLength(20000, false);
    doc->updateMakingCddaCompliantNO();
    // Dragged far left of the file's first frame: trim 0, never negative.
    {
        const float x0 = x(r.startAbsTime());
        SvRegionTrimDrag drag(r, handler, true, x0, false);
        drag.mouseDragged(x0 - 600.0f);
        drag.mouseUp();
    }
    EXPECT_EQ(r.trimAtBegin(), 0);
    // Dragged far right of the file's last frame: the edge stops there.
    {
        const float x0 = x(r.stopAbsTime());
        SvRegionTrimDrag drag(r, handler, false, x0, false);
        drag.mouseDragged(x0 + 900.0f);
        drag.mouseUp();
    }
    EXPECT_EQ(r.trimAtEnd(), 0);
    EXPECT_EQ(r.audioLength(), 441000);
}

TEST_F(RegionTrimTest, KeptInPlaceFollowersLimitHowFarTheEndGrows) {
    // R (lane 0) with 20000 frames trimmed off its end; its follower on the
    // other lane ends 12000 after R's end; the next region on R's lane
    // starts 5000 after R's end.
    openDocument({{441000, 88200}, {10000, 2000}, {441000, -7000}});
    SvRegion& r = region(0);
    r.setTrimLength(20000, false);
    doc->updateMakingCddaCompliantNO();
    zoomTo100();
    const int64_t rStop = r.stopAbsTime();
    ASSERT_EQ(region(2).startAbsTime(), rStop + 5000);
    ASSERT_GT(region(1).stopAbsTime(), rStop + 5441);
    const int64_t followerStart = region(1).startAbsTime();

    const float x0 = x(rStop);
    SvRegionTrimDrag drag(r, handler, false, x0, true);
    EXPECT_FALSE(drag.followingRegionsMove());
    EXPECT_EQ(drag.minTrim(), 20000 - 4900);
    drag.mouseDragged(x0 + 300.0f);
    EXPECT_TRUE(drag.mouseUp());
    endAction();
    EXPECT_EQ(r.stopAbsTime(), rStop + 4900);
    EXPECT_EQ(region(1).startAbsTime(), followerStart);
    undo().undo();
    EXPECT_EQ(region(0).trimAtEnd(), 20000);
    EXPECT_EQ(region(1).startAbsTime(), followerStart);
}

}  // namespace
