#include "app/window/wave/marker_drags.h"

#include <gtest/gtest.h>

#include "app/document/region_marker.h"
#include "tests/app/window/wave/edit_fixture.h"

namespace wave_test {
namespace {

class MarkerTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        // Region 0 upper line from 88200, region 1 lower line overlapping it
        // by 20000 frames from 509200, region 2 upper line from 1038400.
        fillDocument(doc, {{441000, 88200}, {441000, -20000}, {441000, 88200}});
        wave.offset = 800;
        index = add(region(0), 188200, -1);          // view x 1082.5
        bare = add(region(0), 300000, 0);            // 2200.5, no pause
        paused = add(region(0), 400000, 20000);      // 3200.5, pause from 3000.5
        lower = add(region(1), 600000, 0);           // 5200.5 on the lower line
        narrow = add(region(2), 1100000, 300);       // 10200.5, pause from 10197.5
        doc.dataChange_marker();
        endAction();
    }
    // A marker at a disc time: an index point for pause -1, else a track
    // start with that pause.
    SvRegionMarker* add(SvRegion& r, int64_t discTime, int64_t pause) {
        SvRegionMarker* m = r.addNewMarkerAtAbsPos(discTime, pause >= 0);
        if (pause >= 0) m->setPauseLength(pause);
        return m;
    }
    template <typename Drag>
    void run(Drag& d, std::initializer_list<double> xs, bool option = false) {
        for (double x : xs) d.dragTo(x, option);
        d.finish();
        endAction();
    }
    SvRegionMarker* index = nullptr;
    SvRegionMarker* bare = nullptr;
    SvRegionMarker* paused = nullptr;
    SvRegionMarker* lower = nullptr;
    SvRegionMarker* narrow = nullptr;
};

TEST_F(MarkerTest, FlagsAreFifteenPixelsHighAtTheFootOfTheirMarkerBar) {
    const Rect upper = SvMarkerFlag_Rect(wave, false, 10, 13);
    EXPECT_DOUBLE_EQ(upper.top(), 40 - 14);
    EXPECT_DOUBLE_EQ(upper.size.height, 15);
    EXPECT_DOUBLE_EQ(SvMarkerFlag_Rect(wave, true, 10, 13).top(), 220 - 13);
}

TEST_F(MarkerTest, FlagsUnderPointsGiveTheirMarkerAndPart) {
    struct Hit {
        const char* what;
        Point p;
        bool command;
        SvRegionMarker* marker;
        int part;
    };
    const Hit hits[] = {
        {"index flag", {1077, 33}, false, index, 1},
        {"index flag right edge", {1089, 33}, false, index, 1},
        {"left of an index flag", {1075, 33}, false, nullptr, 0},
        {"above the flags", {1082, 25}, false, nullptr, 0},
        {"bare track start, left flag", {2196, 33}, false, bare, 2},
        {"bare track start, left flag, Command", {2196, 33}, true, bare, 1},
        {"bare track start, right flag", {2203, 33}, false, bare, 1},
        {"bare track start, right flag, Command", {2203, 33}, true, bare, 3},
        {"pause start flag", {2995, 33}, false, paused, 2},
        {"pause span", {3100, 33}, false, paused, 1},
        {"pause span, Command", {3100, 33}, true, paused, 1},
        {"track start flag after a pause", {3205, 33}, false, paused, 3},
        {"narrow pause, its start", {10194, 33}, false, narrow, 2},
        {"narrow pause, its start, Command", {10194, 33}, true, narrow, 1},
        {"narrow pause, right of the track start", {10205, 33}, false, narrow, 1},
        {"narrow pause, right of the track start, Command", {10205, 33}, true, narrow, 3},
        {"lower line flag", {5202, 221}, false, lower, 1},
        {"lower line, above its flag", {5200, 206}, false, nullptr, 0},
    };
    for (const Hit& h : hits) {
        wave.command = h.command;
        int part = -1;
        // Asked of another region, the owner is still found.
        EXPECT_EQ(SvMarker_UnderPoint(region(2), wave, h.p, &part), h.marker) << h.what;
        EXPECT_EQ(part, h.part) << h.what;
    }
}

TEST_F(MarkerTest, OfTwoOverlappingFlagsTheEarlierWins) {
    SvRegionMarker* next = add(region(0), 188400, -1);  // 2 pixels later
    doc.dataChange_marker();
    int part = 0;
    EXPECT_EQ(SvMarker_UnderPointOneRgn(region(0), wave, {1084, 33}, &part), index);
    EXPECT_EQ(SvMarker_UnderPointOneRgn(region(0), wave, {1090, 33}, &part), next);
}

TEST_F(MarkerTest, AnIndexPointMovesByThePixelsDraggedWhereverItWasGrabbed) {
    SvMarkerMoveDrag drag(region(0), *index, wave, 1085.5);  // 3 pixels off its centre
    run(drag, {1086.5, 1090.5, 1095.5});
    EXPECT_EQ(index->absTime(), 188200 + 10 * 100);
    EXPECT_TRUE(wave.cursors.empty());
    EXPECT_EQ(wave.pops, 1);
    EXPECT_EQ(wave.markersMoved, 1);
    EXPECT_FALSE(wave.tooltipShown);
    undo().undo();
    EXPECT_EQ(index->absTime(), 188200);
}

TEST_F(MarkerTest, APressOfUnderTwoPixelsMovesNothing) {
    SvMarkerMoveDrag drag(region(0), *index, wave, 1082);
    run(drag, {1083, 1081});
    EXPECT_EQ(index->absTime(), 188200);
    EXPECT_EQ(wave.pops, 0);
    EXPECT_FALSE(wave.tooltipShown);
}

TEST_F(MarkerTest, ATrackStartSnapsToTheMiddleOfACrossfadeUnlessOptionIsHeld) {
    // The crossfade of regions 0 and 1 runs from 509200 to 529200: its middle
    // lies at view x 4392.
    SvMarkerMoveDrag snap(region(1), *lower, wave, 5200.5);
    run(snap, {5000, 4394});
    EXPECT_EQ(lower->absTime(), 519200);
    EXPECT_EQ(lower->pauseLength(), 0);
    EXPECT_TRUE(wave.cursors.empty());  // the snap pointer went with the drag
    undo().undo();
    EXPECT_EQ(lower->absTime(), 600000);

    SvMarkerMoveDrag free(region(1), *lower, wave, 5200.5);
    run(free, {5000, 4394}, true);
    EXPECT_EQ(lower->absTime(), (4394 + 800) * 100);
    EXPECT_TRUE(wave.cursors.empty());
}

TEST_F(MarkerTest, PauseDragsNeverGiveANegativePause) {
    // The pause start dragged past its track start: no pause.
    SvPauseDrag start(region(0), *paused, wave, 3000.5, true);
    run(start, {3100, 3300});
    EXPECT_EQ(paused->absTime(), 400000);
    EXPECT_EQ(paused->pauseLength(), 0);
    EXPECT_TRUE(wave.cursors.empty());
    EXPECT_FALSE(wave.tooltipShown);
    undo().undo();
    EXPECT_EQ(paused->pauseLength(), 20000);

    // The track start moved with its pause start held: the pause grows.
    SvPauseDrag track(region(0), *paused, wave, 3200.5, false);
    run(track, {3251});
    EXPECT_EQ(paused->absTime(), 3250 * 100 + 80000);
    EXPECT_EQ(paused->firstAbsTime(), 380000);
    undo().undo();
    EXPECT_EQ(paused->absTime(), 400000);
    EXPECT_EQ(paused->pauseLength(), 20000);
}

}  // namespace
}  // namespace wave_test
