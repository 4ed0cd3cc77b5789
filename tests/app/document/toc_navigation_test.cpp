// Navigation over the table of contents: track and index positions around a
// disc time, the range that contains a frame and track-relative times.

#include <gtest/gtest.h>

#include "app/document/doc_data.h"
#include "tests/app/document/test_support.h"

namespace {

// Two regions: 88200..1088200 and, after a gap of 100000, 1188200..2188200.
// Track 1 at 88200 (its pause reads 88200), track 2 at 600000 with a pause of
// three seconds, an index point at 800000, track 3 at the second region's start without pause.
class TocNavigationTest : public doctest::DocumentTest {
protected:
    static constexpr int64_t kTrack2 = 600000;
    static constexpr int64_t kTrack2Pause = 132300;
    static constexpr int64_t kIndex = 800000;
    static constexpr int64_t kTrack3 = 1188200;
    static constexpr int64_t kSilence = 44100;
    static constexpr int64_t kLastStop = 2188200;

    void build(SvDocData& doc) {
        fillDocument(doc, {{1000000, 88200}, {1000000, 100000}});
        SvRegion& first = *doc.rgnArray()[0];
        first.addNewMarkerAtAbsPos(kTrack2, true)->setPauseLength(kTrack2Pause);
        first.addNewMarkerAtAbsPos(kIndex, false);
        // The second region's own track start is track 3.
        doc.rgnArray()[1]->regionMarkers()[0]->setPauseLength(0);
        doc.setSilenceAtEnd(kSilence);
        doc.dataChange_structure();
        ASSERT_EQ(doc.numTracks(), 3u);
        ASSERT_EQ(doc.audioLength(), kLastStop + kSilence);
    }
};

TEST_F(TocNavigationTest, TrackStartsAfterAndBefore) {
    SvDocData doc;
    build(doc);
    const int64_t end = doc.audioLength();
    struct Case {
        int64_t time;
        int64_t next;
        int64_t prev;
    };
    const Case cases[] = {
        {-5, 88200, end},         {0, 88200, end},         {88200, kTrack2, 0},
        {88201, kTrack2, 88200},  {kTrack2, kTrack3, 88200}, {kTrack3, end, kTrack2},
        {kTrack3 + 1, end, kTrack3}, {end, 0, kTrack3},    {end + 1, 0, end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(doc.next_index1_pos(c.time), c.next);
        EXPECT_EQ(doc.prev_index1_pos(c.time), c.prev);
    }
}

TEST_F(TocNavigationTest, IndexPositionsStopAtPauseStartsFirst) {
    SvDocData doc;
    build(doc);
    const int64_t end = doc.audioLength();
    const int64_t pauseStart = kTrack2 - kTrack2Pause;
    struct Case {
        int64_t time;
        int64_t next;
        int64_t prev;
    };
    // Track 1's pause starts at 0, so 0 itself is an index position.
    const Case cases[] = {
        {-1, 88200, end},           {300000, pauseStart, 88200}, {pauseStart, kTrack2, 88200},
        {kTrack2, kIndex, pauseStart}, {kIndex, kTrack3, kTrack2}, {kTrack3, end, kIndex},
        {end, 0, kTrack3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(doc.next_indexN_pos(c.time), c.next);
        EXPECT_EQ(doc.prev_indexN_pos(c.time), c.prev);
    }
}

TEST_F(TocNavigationTest, RegionStartsAfterAndBefore) {
    SvDocData empty;
    EXPECT_EQ(empty.next_region_pos(100), 0);
    EXPECT_EQ(empty.prev_region_pos(100), 0);
    SvDocData doc;
    build(doc);
    EXPECT_EQ(doc.next_region_pos(0), 88200);
    EXPECT_EQ(doc.next_region_pos(88200), 1188200);
    EXPECT_EQ(doc.next_region_pos(1188200), kLastStop);
    EXPECT_EQ(doc.prev_region_pos(1188200), 88200);
    EXPECT_EQ(doc.prev_region_pos(1188201), 1188200);
    EXPECT_EQ(doc.prev_region_pos(88200), 88200);
}

TEST_F(TocNavigationTest, TrackTimeAndTrackStart) {
    SvDocData doc;
    build(doc);
    const int64_t oneSecondIntoPause = kTrack2 - kTrack2Pause + 44100;
    EXPECT_EQ(doc.discTimeToTrackTime(oneSecondIntoPause), -2 * 44100);
    EXPECT_EQ(doc.discTimeToTrackTime(kIndex), kIndex - kTrack2);
    EXPECT_EQ(doc.discTimeToTrackTime(0), -88200);
    int64_t start = -1;
    EXPECT_TRUE(doc.getTrackStart(&start, kTrack3 - 1));
    EXPECT_EQ(start, kTrack2);
    SvDocData empty;
    EXPECT_TRUE(empty.getTrackStart(&start, 5));
    EXPECT_EQ(start, 88200);
}

TEST_F(TocNavigationTest, RangeThatContainsAFrame) {
    SvDocData doc;
    build(doc);
    const int64_t end = doc.audioLength();
    struct Case {
        int64_t frame;
        SvTocRange expected;
    };
    const Case cases[] = {
        {10, {0, 88200, 88200, kTrack2 - kTrack2Pause, 1, 0}},
        {88200, {88200, kTrack2 - kTrack2Pause, 88200, kTrack2 - kTrack2Pause, 1, 1}},
        {500000, {kTrack2 - kTrack2Pause, kTrack2, kTrack2, kTrack3, 2, 0}},
        {kTrack2, {kTrack2, kIndex, kTrack2, kTrack3, 2, 1}},
        {900000, {kIndex, kTrack3, kTrack2, kTrack3, 2, 2}},
        // In the silence after the last region the last track still plays.
        {end - 1, {kTrack3, end, kTrack3, end, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        SvTocRange range;
        ASSERT_TRUE(doc.getCurrTocPoint(&range, c.frame));
        EXPECT_EQ(range.m_indexStart, c.expected.m_indexStart);
        EXPECT_EQ(range.m_indexStop, c.expected.m_indexStop);
        EXPECT_EQ(range.m_index1_pos, c.expected.m_index1_pos);
        EXPECT_EQ(range.m_trackStop, c.expected.m_trackStop);
        EXPECT_EQ(range.m_trackNum, c.expected.m_trackNum);
        EXPECT_EQ(range.m_indexNum, c.expected.m_indexNum);
    }
    SvTocRange range;
    EXPECT_FALSE(doc.getCurrTocPoint(&range, end));
    EXPECT_FALSE(doc.getCurrTocPoint(&range, -1));
}

}  // namespace
