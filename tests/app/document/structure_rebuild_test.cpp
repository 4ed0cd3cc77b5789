#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "tests/app/document/test_support.h"

namespace {

using doctest::DocumentTest;

class StructureRebuildTest : public DocumentTest {
protected:
    // One long region from disc time 88200 on, with track starts and index
    // points added at the given disc times.
    SvRegion& longRegion(SvDocData& doc, int64_t frames = 40000000) {
        fillDocument(doc, {{frames, 88200}});
        return *doc.rgnArray()[0];
    }
    static SvRegionMarker* addTrack(SvRegion& region, int64_t discTime, int64_t pause) {
        SvRegionMarker* marker = region.addNewMarkerAtAbsPos(discTime, true);
        marker->setPauseLength(pause);
        return marker;
    }
    static bool contains(const std::vector<SvRegionMarker*>& list, const SvRegionMarker* marker) {
        return std::find(list.begin(), list.end(), marker) != list.end();
    }
};

TEST_F(StructureRebuildTest, EmptyDocumentHasNoLengthEvenWithSilenceAtTheEnd) {
    SvDocData doc;
    doc.setSilenceAtEnd(44100);
    doc.dataChange_structure();
    EXPECT_EQ(doc.audioLength(), 0);
    EXPECT_TRUE(doc.discHasNoAudio());
    EXPECT_TRUE(doc.sortedMarkers().empty());
    EXPECT_EQ(doc.numTracks(), 0u);
    EXPECT_TRUE(doc.updateMakingCddaCompliantYES().empty());
}

TEST_F(StructureRebuildTest, FirstTrackStartIsPutAtTheLeadIn) {
    SvDocData doc;
    fillDocument(doc, {{500000, 200000}});
    SvRegionMarker* first = doc.rgnArray()[0]->regionMarkers()[0].get();
    doc.updateMakingCddaCompliantYES();
    EXPECT_EQ(first->absTime(), 88200);
    EXPECT_EQ(first->pauseLength(), 88200);
    EXPECT_EQ(first->storedPauseLength(), 88200);
    EXPECT_EQ(first->trkNumber(), 1);
    EXPECT_EQ(first->idxNumber(), 1);
}

TEST_F(StructureRebuildTest, SecondTrackNeedsFourSecondsAfterTheFirst) {
    struct Case {
        int64_t pauseStart;
        bool accepted;
    };
    const Case cases[] = {{264599, false}, {264600, true}};
    for (const auto& c : cases) {
        SvDocData doc;
        SvRegion& region = longRegion(doc);
        SvRegionMarker* second = addTrack(region, 300000, 300000 - c.pauseStart);
        const auto rejected = doc.updateMakingCddaCompliantYES();
        EXPECT_EQ(contains(doc.sortedMarkers(), second), c.accepted) << c.pauseStart;
        EXPECT_EQ(contains(rejected, second), !c.accepted) << c.pauseStart;
    }
}

TEST_F(StructureRebuildTest, LimitsCountFromTheTrackStartRoundedDownToACdFrame) {
    // 300000 rounds down to 299880 (510 CD frames): the next track's pause may
    // start at 299880 + 176400 and the next index at 299880 + 44100.
    const int64_t rounded = 300000 / 588 * 588;
    ASSERT_EQ(rounded, 299880);
    struct Case {
        bool isTrack;
        int64_t discTime;
        bool accepted;
    };
    const Case cases[] = {
        {true, rounded + 176400, true},
        {true, rounded + 176400 - 1, false},
        {false, rounded + 44100, true},
        {false, rounded + 44100 - 1, false},
    };
    for (const auto& c : cases) {
        SvDocData doc;
        SvRegion& region = longRegion(doc);
        addTrack(region, 300000, 0);
        SvRegionMarker* next = c.isTrack ? addTrack(region, c.discTime, 0) : region.addNewMarkerAtAbsPos(c.discTime, false);
        doc.updateMakingCddaCompliantYES();
        EXPECT_EQ(contains(doc.sortedMarkers(), next), c.accepted) << c.isTrack << " " << c.discTime;
    }
}

TEST_F(StructureRebuildTest, IndexPointsNeedASecondBetweenThemAndAFirstTrack) {
    SvDocData doc;
    SvRegion& region = longRegion(doc);
    SvRegionMarker* early = region.addNewMarkerAtAbsPos(132299, false);
    SvRegionMarker* onTime = region.addNewMarkerAtAbsPos(132300, false);
    SvRegionMarker* tooClose = region.addNewMarkerAtAbsPos(132300 / 588 * 588 + 44099, false);
    doc.updateMakingCddaCompliantYES();
    EXPECT_FALSE(contains(doc.sortedMarkers(), early));
    EXPECT_TRUE(contains(doc.sortedMarkers(), onTime));
    EXPECT_FALSE(contains(doc.sortedMarkers(), tooClose));
    EXPECT_EQ(onTime->idxNumber(), 2);
}

TEST_F(StructureRebuildTest, IndexBeforeTheFirstTrackStartIsRejected) {
    SvDocData doc;
    fillDocument(doc, {{500000, 88200}, {500000, 88200}});
    // The only track start left is the second region's; an index on the
    // first region comes before it.
    auto autoStart = doc.rgnArray()[0]->removeMarker(doc.rgnArray()[0]->regionMarkers()[0].get());
    SvRegionMarker* index = doc.rgnArray()[0]->addNewMarkerAtAbsPos(200000, false);
    const auto rejected = doc.updateMakingCddaCompliantYES();
    EXPECT_TRUE(contains(rejected, index));
}

TEST_F(StructureRebuildTest, AtMost99TracksAnd98IndexesPerTrack) {
    SvDocData doc;
    SvRegion& region = longRegion(doc);
    std::vector<SvRegionMarker*> tracks;
    for (int i = 1; i < 100; ++i) tracks.push_back(addTrack(region, 88200 + i * 176400, 0));  // tracks 2..100
    std::vector<SvRegionMarker*> indexes;
    // 99 index points in the last accepted track (track 99), one second apart.
    const int64_t lastTrack = 88200 + 98 * 176400;
    for (int i = 1; i <= 99; ++i) indexes.push_back(region.addNewMarkerAtAbsPos(lastTrack + i * 44100 + 588, false));
    doc.updateMakingCddaCompliantYES();
    EXPECT_EQ(doc.numTracks(), 99u);
    EXPECT_FALSE(contains(doc.sortedMarkers(), tracks.back()));  // the 100th track start
    EXPECT_TRUE(contains(doc.sortedMarkers(), indexes[97]));
    EXPECT_FALSE(contains(doc.sortedMarkers(), indexes[98]));   // the 99th index point
    EXPECT_EQ(indexes[97]->idxNumber(), 99);
}

TEST_F(StructureRebuildTest, RejectedMarkersStayWithTheirRegion) {
    SvDocData doc;
    SvRegion& region = longRegion(doc);
    SvRegionMarker* tooEarly = addTrack(region, 100000, 0);
    const int64_t id = tooEarly->uniqueID_marker();
    const auto rejected = doc.updateMakingCddaCompliantYES();
    ASSERT_TRUE(contains(rejected, tooEarly));
    EXPECT_EQ(doc.markerFromUniqueID(id), tooEarly);
    EXPECT_EQ(region.audioMarkers().size(), 1u);
    const auto saved = region.docDict_forUndo(false);
    ASSERT_TRUE(saved);
    EXPECT_EQ(sv::getArray(*saved, "sv_AudioIndexes")->size(), 1u);
}

TEST_F(StructureRebuildTest, TrackLengthsAndPausesAddUpToTheDisc) {
    SvDocData doc;
    doc.setSilenceAtEnd(10000);
    fillDocument(doc, {{600000, 88200}, {500000, 44100}, {400000, 30000}});
    doc.updateMakingCddaCompliantYES();
    ASSERT_EQ(doc.numTracks(), 3u);
    int64_t total = 0;
    for (const auto& track : doc.tracksArray()) total += track->trackLength();
    total += doc.tracksArray()[1]->trackStart()->pauseLength() + doc.tracksArray()[2]->trackStart()->pauseLength();
    EXPECT_EQ(total, doc.audioLength() - 88200);
    EXPECT_EQ(doc.audioLength(), 88200 + 600000 + 44100 + 500000 + 30000 + 400000 + 10000);
    EXPECT_EQ(doc.tracksArray()[2]->trackStart()->trkNumber(), 3);
}

TEST_F(StructureRebuildTest, ARegionPutInFrontTakesOverTheFirstTrack) {
    SvDocData doc;
    fillDocument(doc, {{300000, 88200}, {300000, 88200}});
    SvRegionMarker* formerFirst = doc.rgnArray()[0]->regionMarkers()[0].get();
    ASSERT_TRUE(formerFirst->isFirstTrackStart());
    auto regions = doc.takeRgnArray();
    regions.insert(regions.begin(), makeRegion(doc, 300000, 100000));
    SvRegionMarker* newFirst = regions.front()->regionMarkers()[0].get();
    doc.setRgnArray(std::move(regions));
    doc.dataChange_structure();
    EXPECT_EQ(newFirst->trkNumber(), 1);
    EXPECT_EQ(formerFirst->trkNumber(), 2);
    EXPECT_EQ(formerFirst->absTime(), 100000 + 300000 + 88200);
    EXPECT_EQ(doc.tracksArray()[1]->trackStart(), formerFirst);
}

TEST_F(StructureRebuildTest, ProvisionalChangeDerivesOffsetsFromStartTimes) {
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}, {100000, 5000}});
    SvRegion& second = *doc.rgnArray()[1];
    second.movePositionByFrames(-15000);  // dragged 10000 frames into the first
    doc.provChange_fromOffsetToPrev();
    EXPECT_EQ(second.storedOffsetToPrevRgn(), -10000);
    EXPECT_EQ(second.fadeInLength(), 10000);
    EXPECT_EQ(doc.rgnArray()[0]->fadeOutLength(), 10000);
}

// Records what the document data tells its document.
class RecordingDocument : public SvDocumentHost {
public:
    void dataChange_structure() override { calls.push_back("structure"); }
    void dataChange_marker() override { calls.push_back("marker"); }
    void dataChange_rgnGraph(bool flag) override { calls.push_back(flag ? "rgnGraph YES" : "rgnGraph NO"); }
    void dataChange_text() override { calls.push_back("text"); }
    void refreshPlaylistIfPlaying() override { calls.push_back("playlist"); }
    std::vector<std::string> calls;
};

class OptionWaveHandler : public SvWaveHandler {
public:
    bool makeRedBookCompliant() const override { return compliant; }
    SvRegion* responsabilityRgn_atPos(int64_t, bool) override { return nullptr; }
    float locPixelsFromAudioFrames(int64_t discTime) const override { return static_cast<float>(discTime); }
    bool compliant = false;
};

TEST_F(StructureRebuildTest, CurrentRebuildFollowsTheWaveHandlersRedBookOption) {
    struct Case {
        bool withHandler;
        bool compliant;
        bool secondTrackInToc;
    } cases[] = {{false, false, true}, {true, false, true}, {true, true, false}};
    for (const Case& c : cases) {
        SvDocData doc;
        RecordingDocument document;
        OptionWaveHandler handler;
        handler.compliant = c.compliant;
        doc.setDocument(&document);
        if (c.withHandler) doc.setWaveHandler(&handler);
        SvRegion& region = longRegion(doc);
        // Its pause starts before 264600: against the rules.
        SvRegionMarker* second = addTrack(region, 200000, 0);
        region.setOffsetToPrevRgn(100000);
        document.calls.clear();
        doc.updateMakingCddaCompliantCurrent();
        EXPECT_EQ(region.startAbsTime(), 100000) << "laid out from the offsets";
        EXPECT_EQ(contains(doc.sortedMarkers(), second), c.secondTrackInToc)
            << c.withHandler << c.compliant;
        EXPECT_EQ(document.calls, std::vector<std::string>{"playlist"}) << "no window refresh";
    }
}

TEST_F(StructureRebuildTest, RegionGraphAndTextChangesOnlyTellTheDocument) {
    SvDocData doc;
    RecordingDocument document;
    doc.setDocument(&document);
    SvRegion& region = longRegion(doc);
    region.setOffsetToPrevRgn(100000);
    document.calls.clear();
    doc.dataChange_rgnGraph(true);
    doc.dataChange_rgnGraph(false);
    doc.dataChange_text();
    EXPECT_EQ(document.calls, (std::vector<std::string>{"rgnGraph YES", "rgnGraph NO", "text"}));
    EXPECT_EQ(region.startAbsTime(), 88200) << "nothing was rebuilt";
    doc.setDocument(nullptr);
    doc.dataChange_text();  // without a document nobody is told
}

}  // namespace
