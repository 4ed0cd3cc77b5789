#include "app/document/region.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/document/doc_data.h"
#include "app/document/plist_forms.h"
#include "tests/app/document/test_support.h"

namespace {

using doctest::DocumentTest;
using platform::foundation::PlistArray;
using platform::foundation::PropertyList;

class RegionTest : public DocumentTest {};

TEST_F(RegionTest, FirstRegionStartsAfterTheLeadIn) {
    SvDocData doc;
    fillDocument(doc, {{100000, 0}});
    SvRegion& first = *doc.rgnArray()[0];
    EXPECT_EQ(first.startAbsTime(), 88200);
    EXPECT_EQ(first.offsetToPrevRgn(), 88200);
    EXPECT_EQ(first.storedOffsetToPrevRgn(), 0);
    first.setOffsetToPrevRgn(1000);
    EXPECT_EQ(first.storedOffsetToPrevRgn(), 88200);
    EXPECT_EQ(doc.audioLength(), 88200 + 100000);
}

TEST_F(RegionTest, RegionsFollowTheirOffsetsOnAlternatingLanes) {
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}, {50000, 44100}, {30000, 0}});
    const auto& r = doc.rgnArray();
    EXPECT_EQ(r[1]->startAbsTime(), 88200 + 100000 + 44100);
    EXPECT_EQ(r[2]->startAbsTime(), r[1]->stopAbsTime());
    EXPECT_EQ(r[2]->regionNumber(), 3);
    EXPECT_FALSE(r[0]->isAtBottom());
    EXPECT_TRUE(r[1]->isAtBottom());
    EXPECT_EQ(r[1]->prevRegion(), r[0].get());
    EXPECT_EQ(r[2]->prevLineRegion(), r[0].get());
    EXPECT_EQ(r[0]->nextLineRegion(), r[2].get());
    EXPECT_EQ(r[2]->nextRegion(), nullptr);
}

TEST_F(RegionTest, OverlapBecomesAnAutomaticCrossfadeAndAGapClearsIt) {
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}, {100000, -10000}});
    const auto& r = doc.rgnArray();
    EXPECT_EQ(r[0]->fadeOutLength(), 10000);
    EXPECT_EQ(r[1]->fadeInLength(), 10000);
    r[1]->setOffsetToPrevRgn(5000);
    doc.dataChange_structure();
    EXPECT_EQ(r[0]->fadeOutLength(), 0);
    EXPECT_EQ(r[1]->fadeInLength(), 0);
}

TEST_F(RegionTest, OverlapIsLimitedToLeaveTheShortPredecessor441Frames) {
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}, {3000, 0}, {100000, -5000}});
    EXPECT_EQ(doc.rgnArray()[2]->storedOffsetToPrevRgn(), -(3000 - 441));
}

TEST_F(RegionTest, OverlapOfAPredecessorThatOverlapsItselfIsLimitedByItsRest) {
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}, {10000, -2000}, {100000, -9000}});
    // The predecessor's own overlap (2000) leaves 8000 frames to overlap.
    EXPECT_EQ(doc.rgnArray()[2]->storedOffsetToPrevRgn(), -(10000 - 2000));
}

TEST_F(RegionTest, TrimsLeaveATenthOfASecondAndFadesShrinkWithTheRegion) {
    SvDocData doc;
    fillDocument(doc, {{10000, 88200}});
    SvRegion& region = *doc.rgnArray()[0];
    region.setFadeLength(4000, true);
    region.setFadeLength(3000, false);
    region.setTrimLength(9000, true);
    EXPECT_EQ(region.trimAtBegin(), 10000 - 4410);
    EXPECT_EQ(region.audioLength(), 4410);
    EXPECT_EQ(region.fadeInLength(), 2205);
    EXPECT_EQ(region.fadeOutLength(), 2205);
    region.setTrimLength(-5, false);
    EXPECT_EQ(region.trimAtEnd(), 0);
    region.setTrimLength(100000, false);
    EXPECT_EQ(region.trimAtEnd(), 0);  // nothing is left to trim
}

TEST_F(RegionTest, TrimWithoutShiftKeepsTheNextRegionWhereItIsOnTheDisc) {
    struct Case {
        int64_t secondOffset;  // the second region's offset to the first
        int64_t trim;
        bool atBegin;
    } cases[] = {
        {44100, 10000, false},   // a longer gap after the first region
        {44100, 5000, true},     // the first region's start stays at the lead-in
        {-10000, 20000, false},  // an overlap becomes a gap
        {0, 30000, true},
    };
    for (const Case& c : cases) {
        SvDocData doc;
        fillDocument(doc, {{100000, 88200}, {50000, c.secondOffset}});
        const auto& r = doc.rgnArray();
        const int64_t secondStart = 88200 + 100000 + c.secondOffset;
        ASSERT_EQ(r[1]->startAbsTime(), secondStart);
        r[0]->setTrimLength_noShift(c.trim, c.atBegin);
        doc.dataChange_structure();
        EXPECT_EQ(r[0]->audioLength(), 100000 - c.trim);
        EXPECT_EQ(r[0]->startAbsTime(), 88200);
        EXPECT_EQ(r[1]->startAbsTime(), secondStart) << c.trim << (c.atBegin ? " at the begin" : " at the end");
        EXPECT_EQ(r[1]->storedOffsetToPrevRgn(), secondStart - (88200 + 100000 - c.trim));
    }
    // The last region has no follower: a plain trim.
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}, {50000, 44100}});
    SvRegion& last = *doc.rgnArray()[1];
    last.setTrimLength_noShift(1000, true);
    doc.dataChange_structure();
    EXPECT_EQ(last.trimAtBegin(), 1000);
    EXPECT_EQ(last.startAbsTime(), 88200 + 100000 + 44100);
}

TEST_F(RegionTest, FadeOfZeroHandsTheFadeBackToTheCrossfadeOnlyWithoutOverlap) {
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}, {100000, -1000}, {100000, 500}});
    const auto& r = doc.rgnArray();
    r[1]->setAutoFadeIn(false);
    r[1]->setFadeLength(0, true);
    EXPECT_FALSE(r[1]->autoFadeIn());
    r[2]->setAutoFadeIn(false);
    r[2]->setFadeLength(0, true);
    EXPECT_TRUE(r[2]->autoFadeIn());
    r[1]->setAutoFadeOut(false);
    r[1]->setFadeLength(0, false);
    EXPECT_TRUE(r[1]->autoFadeOut());
    r[1]->setFadeLength(200000, true);
    EXPECT_EQ(r[1]->fadeInLength(), 100000);
}

TEST_F(RegionTest, AutomaticTrackStartFollowsTheOffset) {
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}, {100000, 44100}});
    SvRegion& second = *doc.rgnArray()[1];
    SvRegionMarker* autoStart = second.regionMarkers().front().get();
    EXPECT_EQ(autoStart->storedPauseLength(), 44100);
    EXPECT_TRUE(autoStart->isBetweenRgns());
    second.setOffsetToPrevRgn(-10000);
    EXPECT_EQ(autoStart->storedPauseLength(), 0);
    EXPECT_EQ(autoStart->indexPosition(), 5000);
    second.setOffsetToPrevRgn(2000);
    EXPECT_EQ(autoStart->storedPauseLength(), 2000);
    EXPECT_EQ(autoStart->indexPosition(), 0);
}

TEST_F(RegionTest, OffsetAfterACutIsKeptEvenAtIndexZero) {
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}});
    SvRegion& region = *doc.rgnArray()[0];
    region.setOffsetToPrevRgn_afterCut(-300);
    EXPECT_EQ(region.storedOffsetToPrevRgn(), -300);
    EXPECT_EQ(region.rgnIndex(), 0);
}

TEST_F(RegionTest, AudioMarkersMoveWithTheAudioWhenTheBeginIsTrimmed) {
    SvDocData doc;
    fillDocument(doc, {{200000, 88200}});
    SvRegion& region = *doc.rgnArray()[0];
    SvRegionMarker* index = region.addNewMarkerAtAbsPos(88200 + 50000, false);
    ASSERT_NE(index, nullptr);
    EXPECT_FALSE(index->relativeToRgnStart());
    region.setTrimLength(10000, true);
    doc.dataChange_marker();
    EXPECT_EQ(index->absTime(), 88200 + 40000);
    EXPECT_EQ(region.regionMarkers().front()->absTime(), 88200);  // the track start stays
}

TEST_F(RegionTest, GainsInTheDictionaryForm) {
    SvDocData doc;
    fillDocument(doc, {{10000, 88200}});
    SvRegion& region = *doc.rgnArray()[0];
    PlistArray eight;
    for (int i = 0; i < 8; ++i) eight.emplace_back(0.5 + i);
    EXPECT_TRUE(region.setGainDocArr(eight));
    for (int c = 0; c < 6; ++c) EXPECT_DOUBLE_EQ(region.gainForChannel(c), 0.5 + c);
    EXPECT_EQ(region.gainForChannel(6), 0.0);
    EXPECT_EQ(region.gainForChannel(-1), 0.0);
    region.setGainDocArr(PlistArray{PropertyList(2.0)});
    EXPECT_DOUBLE_EQ(region.gainForChannel(0), 2.0);
    EXPECT_DOUBLE_EQ(region.gainForChannel(1), 1.5);
    EXPECT_EQ(region.gainDocArr(), (PlistArray{PropertyList(2.0), PropertyList(1.5)}));
    EXPECT_FALSE(region.setGainDocDict(nullptr));
    region.setGainToAvoidClipping(2.0f);
    EXPECT_DOUBLE_EQ(region.gainForChannel(0), 0.5);
    EXPECT_DOUBLE_EQ(region.gainForChannel(2), 2.5);  // the file has two channels only
    for (float unmeasured : {0.0f, -1.0f, NAN, INFINITY}) {
        region.setGainToAvoidClipping(unmeasured);
        EXPECT_DOUBLE_EQ(region.gainForChannel(0), 0.5) << unmeasured;
        EXPECT_DOUBLE_EQ(region.gainForChannel(1), 1.0 / 2.0) << unmeasured;
    }
}

// An overview that knows one peak and answers for every range holding it.
class OnePeakOverview : public SvPeakSource {
public:
    int32_t value = -20000;
    int64_t offset = 30000;
    int64_t validUpTo = 0;  // frames read so far
    mutable std::vector<std::pair<int64_t, int64_t>> asked;
    bool getRangePeakValue(int32_t* v, int64_t* o, int64_t start, int64_t stop) const override {
        asked.emplace_back(start, stop);
        if (stop > validUpTo || offset < start || offset >= stop) return false;
        *v = value;
        *o = offset;
        return true;
    }
};

TEST_F(RegionTest, PeakOfTheUsedRangeComesFromTheOverviewOnceItIsRead) {
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}});
    SvRegion& region = *doc.rgnArray()[0];
    OnePeakOverview overview;
    region.audioFile()->setPeakSource(&overview);
    region.setTrimLength(1000, false);
    overview.asked.clear();
    // Not read yet: undefined, and asked again next time.
    EXPECT_EQ(region.peakRgnOffset(), -1);
    EXPECT_EQ(region.peakRgnOffset(), -1);
    ASSERT_EQ(overview.asked.size(), 2u);
    EXPECT_EQ(overview.asked.back(), std::make_pair(int64_t{0}, int64_t{99000}));

    overview.validUpTo = 100000;
    EXPECT_EQ(region.peakRgnOffset(), 30000);
    EXPECT_EQ(region.peakRgnValue(), -20000);
    EXPECT_EQ(region.peakRgnOffset(), 30000);
    EXPECT_EQ(overview.asked.size(), 3u) << "the same range is measured once";
    // The peak is counted from the region start.
    region.setTrimLength(10000, true);
    EXPECT_EQ(region.peakRgnOffset(), 20000);
    EXPECT_EQ(overview.asked.back(), std::make_pair(int64_t{10000}, int64_t{99000}));
    // Trimmed off: the overview cannot answer and the last peak stays.
    region.setTrimLength(40000, true);
    EXPECT_EQ(overview.asked.back(), std::make_pair(int64_t{40000}, int64_t{99000}));
    EXPECT_EQ(region.peakRgnValue(), -20000);
    region.audioFile()->setPeakSource(nullptr);
}

TEST(RangePeak, IsUndefinedUntilMeasuredAndKeepsTheFirstOfEqualPeaks) {
    SvRangePeak peak;
    EXPECT_EQ(peak.peakOffset(), -1);
    EXPECT_TRUE(peak.isUndefined());
    peak.setIfMax(-1000, 10, 0, 100);
    peak.setIfMax(-1000, 20, 0, 100);
    EXPECT_EQ(peak.peakOffset(), 10);
    peak.setIfMax(-2000, 30, 0, 100);
    EXPECT_EQ(peak.peakOffset(), 30);
    EXPECT_EQ(peak.peakValue(), -2000);
    peak.setUndefined();
    EXPECT_EQ(peak.peakOffset(), -1);
}

}  // namespace
