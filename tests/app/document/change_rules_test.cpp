#include <gtest/gtest.h>

#include <string>

#include "app/document/doc_data.h"
#include "tests/app/document/test_support.h"

namespace {

using doctest::DocumentTest;

// The wave view's answer to "which region takes a marker here": the region
// on the marker's lane whose pause or audio holds the time.
class LaneWaveHandler : public SvWaveHandler {
public:
    explicit LaneWaveHandler(SvDocData& doc) : m_doc(doc) {}
    bool makeRedBookCompliant() const override { return false; }
    SvRegion* responsabilityRgn_atPos(int64_t discTime, bool atBottom) override {
        for (const auto& region : m_doc.rgnArray()) {
            if (region->isAtBottom() != atBottom) continue;
            const int64_t from = region->startAbsTime() - std::max<int64_t>(0, region->offsetToPrevRgn());
            if (discTime >= from && discTime < region->stopAbsTime()) return region.get();
        }
        return nullptr;
    }
    float locPixelsFromAudioFrames(int64_t discTime) const override { return discTime / 100.0f; }

private:
    SvDocData& m_doc;
};

constexpr int64_t kLength = 441000;

// Three regions of 10 s, 2 s apart: 88200-529200, 617400-1058400,
// 1146600-1587600; regions 0 and 2 share the top lane.
class ChangeRulesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        doc.setWaveHandler(&handler);
        fillDocument(doc, {{kLength, 88200}, {kLength, 88200}, {kLength, 88200}});
        ASSERT_EQ(region(1).startAbsTime(), 617400);
    }
    void TearDown() override {
        doc.takeRgnArray();
        DocumentTest::TearDown();
    }
    SvRegion& region(size_t i) { return *doc.rgnArray().at(i); }

    SvDocData doc;
    LaneWaveHandler handler{doc};
};

TEST_F(ChangeRulesTest, RegionChecks) {
    const int64_t prevStart = 88200, prevStop = 529200;
    const struct {
        const char* what;
        size_t region;
        int64_t trimAtBegin, trimAtEnd, gap;
        int code;
        int64_t length;
    } cases[] = {
        {"unchanged", 1, 0, 0, 88200, 0, kLength},
        {"negative trim", 1, -1, 0, 88200, 1, 0},
        {"exactly 4410 left", 1, 0, kLength - 4410, 88200, 0, 4410},
        {"4409 left", 1, 0, kLength - 4409, 88200, 2, 0},
        {"440 after the predecessor's start", 1, 0, 0, prevStart + 440 - prevStop, 5, kLength},
        {"441 after the predecessor's start", 1, 0, 0, prevStart + 441 - prevStop, 0, kLength},
        {"stop 440 after the predecessor's stop", 1, 0, 560, prevStart + 1000 - prevStop, 7, kLength - 560},
        {"first region with gap 0", 0, 0, 0, 0, 0, kLength},
        {"first region before the disc start", 0, 0, 0, -1, 8, kLength},
        {"over the line predecessor", 2, 0, 0, -(1058400 - prevStop) - 1, 3, kLength},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int64_t length = -1;
        EXPECT_EQ(region(c.region).regionChangeError_wouldBeValid(c.trimAtBegin, c.trimAtEnd, c.gap, length), c.code);
        EXPECT_EQ(length, c.length);
    }
}

TEST_F(ChangeRulesTest, RegionChecksAgainstTheSuccessor) {
    int64_t length = 0;
    // The successor overlaps as far as the layout allows; one frame less of
    // this region would let it start just 440 frames after this one.
    region(2).setOffsetToPrevRgn(-(kLength - 441));
    doc.dataChange_structure();
    EXPECT_EQ(region(1).regionChangeError_wouldBeValid(0, 0, 88200, length), 0);
    EXPECT_EQ(region(1).regionChangeError_wouldBeValid(0, 1, 88200, length), 6);
    // The successor would start before the predecessor stops.
    region(2).setOffsetToPrevRgn(-400000);
    doc.dataChange_structure();
    EXPECT_EQ(region(1).regionChangeError_wouldBeValid(0, 0, -300000, length), 4);
}

TEST_F(ChangeRulesTest, StartCorrection) {
    region(0).setRgnAbsTime_withCorrection(0);
    EXPECT_EQ(region(0).offsetToPrevRgn(), 88200);

    region(1).setRgnAbsTime_withCorrection(region(0).startAbsTime());
    doc.dataChange_structure();
    EXPECT_EQ(region(1).startAbsTime(), 88200 + 441);
    int64_t length = 0;
    EXPECT_EQ(region(1).regionChangeError_wouldBeValid(0, 0, region(1).offsetToPrevRgn(), length), 0);

    // Dropped onto its line predecessor: it starts where that one stops.
    region(2).setRgnAbsTime_withCorrection(400000);
    doc.dataChange_structure();
    EXPECT_EQ(region(2).startAbsTime(), 529200);
    EXPECT_EQ(region(2).regionChangeError_wouldBeValid(0, 0, region(2).offsetToPrevRgn(), length), 0);

    // A proposal that needs no correction is taken as it is.
    region(2).setRgnAbsTime_withCorrection(1200000);
    doc.dataChange_structure();
    EXPECT_EQ(region(2).startAbsTime(), 1200000);
}

TEST_F(ChangeRulesTest, TrackStartChecksAndMove) {
    SvRegionMarker* first = doc.sortedMarkers().front();
    ASSERT_TRUE(first->isFirstTrackStart());
    const struct {
        int64_t time, pause;
        int code;
    } cases[] = {
        {88200, 88200, 0}, {88200, 88201, 2}, {88199, 0, 3}, {100000, -1, 1}, {700000, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + "/" + std::to_string(c.pause));
        EXPECT_EQ(first->trackChangeError_wouldBeValid(c.time, c.pause, nullptr, nullptr), c.code);
    }

    SvRegionMarker* third = doc.tracksArray().at(2)->trackStart();
    int64_t trackLength = 0;
    int trackNumber = 0;
    EXPECT_EQ(third->trackChangeError_wouldBeValid(300000, 0, &trackLength, &trackNumber), 0);
    EXPECT_EQ(trackNumber, 2);
    EXPECT_EQ(trackLength, (617400 - 88200) - 300000);  // up to the pause of track 2
    EXPECT_FALSE(third->trackChange_doChangeData_forDiscTime_local(700000, 0));
    EXPECT_EQ(third->rgn(), &region(2));

    EXPECT_TRUE(third->trackChange_doChangeData_forDiscTime_local(300000, 588));
    doc.dataChange_structure();
    EXPECT_EQ(third->rgn(), &region(0));
    EXPECT_EQ(third->absTime(), 300000);
    EXPECT_EQ(third->pauseLength(), 588);
    EXPECT_EQ(third->trkNumber(), 2);
}

TEST_F(ChangeRulesTest, IndexPointChecksAndMove) {
    SvRegionMarker* a = region(0).addNewMarkerAtAbsPos(200000, false);
    SvRegionMarker* b = region(0).addNewMarkerAtAbsPos(250000, false);
    doc.dataChange_structure();
    ASSERT_EQ(a->idxNumber(), 2);
    ASSERT_EQ(b->idxNumber(), 3);

    int64_t trackTime = 0;
    int track = 0, index = 0;
    EXPECT_EQ(a->indexChangeError_wouldBeValid(260000, &trackTime, &track, &index), 0);
    EXPECT_EQ(trackTime, 260000 - 88200);
    EXPECT_EQ(track, 1);
    EXPECT_EQ(index, 3);  // past b
    EXPECT_EQ(a->indexChangeError_wouldBeValid(240000, nullptr, nullptr, &index), 0);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(a->indexChangeError_wouldBeValid(88199, nullptr, nullptr, nullptr), 3);
    EXPECT_EQ(a->indexChangeError_wouldBeValid(700000, nullptr, nullptr, nullptr), 4);
    // In region 1's track, on region 2's lane.
    EXPECT_EQ(a->indexChangeError_wouldBeValid(1100000, nullptr, &track, nullptr), 0);
    EXPECT_EQ(track, 2);

    EXPECT_TRUE(a->indexChange_doChangeData_forDiscTime_local(260000));
    doc.dataChange_structure();
    EXPECT_EQ(a->absTime(), 260000);
    EXPECT_EQ(a->idxNumber(), 3);
    EXPECT_EQ(b->idxNumber(), 2);
    EXPECT_FALSE(a->indexChange_doChangeData_forDiscTime_local(700000));
    EXPECT_EQ(a->absTime(), 260000);
}

TEST_F(ChangeRulesTest, MarkersOutsideADocumentAreInvalid) {
    SvDocData lonely;  // no wave handler
    fillDocument(lonely, {{kLength, 88200}});
    SvRegionMarker* marker = lonely.sortedMarkers().front();
    EXPECT_EQ(marker->trackChangeError_wouldBeValid(100000, 0, nullptr, nullptr), 1);
    EXPECT_EQ(marker->indexChangeError_wouldBeValid(100000, nullptr, nullptr, nullptr), 1);
    EXPECT_FALSE(marker->trackChange_doChangeData_forDiscTime_local(100000, 0));
    lonely.takeRgnArray();
}

TEST_F(ChangeRulesTest, NumberingAtAProposedTime) {
    SvRegionMarker* second = doc.tracksArray().at(1)->trackStart();
    const struct {
        int64_t time;
        int number;
    } cases[] = {{88199, 1}, {88200, 2}, {100000, 2}, {617400, 2}, {1146599, 2}, {1146600, 3}, {2000000, 3}};
    for (const auto& c : cases) EXPECT_EQ(doc.trackNumber_ifChangingMarker(second, c.time), c.number) << c.time;
    EXPECT_EQ(doc.trackMarkerWithStartBeforeAbsTime(617399), doc.sortedMarkers().front());
    EXPECT_EQ(doc.trackMarkerWithStartBeforeAbsTime(617400), second);
    EXPECT_EQ(doc.trackMarkerWithStartAfterAbsTime(88200), second);
    EXPECT_EQ(doc.trackMarkerWithStartAfterAbsTime(1146600), nullptr);
    EXPECT_EQ(doc.indexNumber_ifChangingMarker(nullptr, nullptr, 0), 2);
}

}  // namespace
