#include "app/document/region_marker.h"

#include <gtest/gtest.h>

#include "app/document/doc_data.h"
#include "app/document/plist_forms.h"
#include "platform/foundation/string_tables.h"
#include "tests/app/document/test_support.h"

namespace {

using doctest::DocumentTest;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

class RegionMarkerTest : public DocumentTest {};

// One frame per view point, so that x positions are disc times.
class FrameScaleWaveHandler : public SvWaveHandler {
public:
    bool makeRedBookCompliant() const override { return compliant; }
    SvRegion* responsabilityRgn_atPos(int64_t, bool) override { return owner; }
    float locPixelsFromAudioFrames(int64_t discTime) const override { return static_cast<float>(discTime); }
    bool compliant = false;
    SvRegion* owner = nullptr;
};

TEST_F(RegionMarkerTest, PlacingAtOrBeforeTheStartCountsFromTheRegionStart) {
    SvDocData doc;
    fillDocument(doc, {{200000, 88200}, {200000, 1000}});
    SvRegion& region = *doc.rgnArray()[1];
    region.setTrimLength(7000, true);
    doc.dataChange_structure();
    const int64_t start = region.startAbsTime();
    SvRegionMarker* atStart = region.addNewMarkerAtAbsPos(start, false);
    SvRegionMarker* after = region.addNewMarkerAtAbsPos(start + 1, false);
    EXPECT_TRUE(atStart->relativeToRgnStart());
    EXPECT_EQ(atStart->indexPosition(), 0);
    EXPECT_FALSE(after->relativeToRgnStart());
    EXPECT_EQ(after->indexPosition(), 1 + 7000);
    EXPECT_EQ(after->absTime(), start + 1);
}

TEST_F(RegionMarkerTest, MovingAcrossTheRegionStartSwitchesTheMarkerArray) {
    SvDocData doc;
    fillDocument(doc, {{200000, 88200}, {200000, 1000}});
    SvRegion& region = *doc.rgnArray()[1];
    region.setTrimLength(3000, true);
    doc.dataChange_structure();
    SvRegionMarker* marker = region.addNewMarkerAtAbsPos(region.startAbsTime() - 100, true);
    ASSERT_TRUE(marker->relativeToRgnStart());
    marker->setAbsTime(region.startAbsTime() + 1);
    EXPECT_FALSE(marker->relativeToRgnStart());
    EXPECT_EQ(marker->indexPosition(), 1 + 3000);
    EXPECT_EQ(region.audioMarkers().back().get(), marker);
    marker->setAbsTime(region.startAbsTime());
    EXPECT_TRUE(marker->relativeToRgnStart());
    EXPECT_EQ(marker->indexPosition(), 0);
    EXPECT_EQ(region.regionMarkers().back().get(), marker);
}

TEST_F(RegionMarkerTest, FirstTrackStartReadsTheLeadInUntilItsStateIsDisabled) {
    SvDocData doc;
    fillDocument(doc, {{200000, 100000}});
    SvRegionMarker* first = doc.sortedMarkers().front();
    EXPECT_TRUE(first->isFirstTrackStart());
    EXPECT_EQ(first->absTime(), 88200);
    EXPECT_EQ(first->pauseLength(), 88200);
    first->disableFirstTrackState();
    EXPECT_EQ(first->absTime(), 100000);
    EXPECT_EQ(first->pauseLength(), 100000);
}

TEST_F(RegionMarkerTest, IdsComeFromOneCounterAndSurviveUndoDictionaries) {
    SvDocData doc;
    fillDocument(doc, {{200000, 88200}});
    SvRegion& region = *doc.rgnArray()[0];
    SvRegionMarker* a = region.addNewMarkerAtAbsPos(100000, false);
    SvRegionMarker* b = region.addNewMarkerAtAbsPos(150000, false);
    EXPECT_EQ(b->uniqueID_marker(), a->uniqueID_marker() + 1);
    const PropertyList undo = b->docDict_forUndo(true);
    auto copy1 = SvRegionMarker::fileMarkerOnFileRegion(&region, undo, false);
    auto copy2 = SvRegionMarker::fileMarkerOnFileRegion(&region, undo, false);
    EXPECT_EQ(copy1->uniqueID_marker(), b->uniqueID_marker());
    EXPECT_EQ(copy2->uniqueID_marker(), b->uniqueID_marker());
    auto fresh = SvRegionMarker::fileMarkerOnFileRegion(&region, b->docDict_forUndo(false), false);
    EXPECT_GT(fresh->uniqueID_marker(), b->uniqueID_marker());
}

TEST_F(RegionMarkerTest, MarkerDictionariesAreCheckedKeyByKey) {
    SvDocData doc;
    fillDocument(doc, {{200000, 88200}});
    SvRegion& region = *doc.rgnArray()[0];
    auto dict = [](std::initializer_list<std::pair<const char*, PropertyList>> entries) {
        PlistDictionary d;
        for (const auto& [key, value] : entries) d[key] = value;
        return PropertyList(std::move(d));
    };
    auto index = SvRegionMarker::fileMarkerOnFileRegion(
        &region, dict({{"sv_IndexPosition", 10}, {"sv_PauseLength", -1}, {"sv_IsrcCode", "ABCDE1234567"}}), true);
    ASSERT_NE(index, nullptr);
    EXPECT_TRUE(index->isIndexPoint());
    EXPECT_EQ(index->trackData(), nullptr);
    EXPECT_EQ(index->name(), "");

    auto track = SvRegionMarker::fileMarkerOnFileRegion(
        &region, dict({{"sv_IndexPosition", 10}, {"sv_PauseLength", 0}, {"sv_IsrcCode", "ABCDE123456"},
                       {"sv_ScmsState", 7}, {"sv_PreEmphasis", true}}),
        true);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->isrcCode(), std::string());
    EXPECT_EQ(track->scmsValue(), 1);
    EXPECT_TRUE(track->preEmphasis());

    EXPECT_EQ(SvRegionMarker::fileMarkerOnFileRegion(&region, dict({{"sv_PauseLength", 0}}), true), nullptr);
    EXPECT_EQ(SvRegionMarker::fileMarkerOnFileRegion(&region, dict({{"sv_IndexPosition", 0}}), true), nullptr);
    EXPECT_EQ(SvRegionMarker::fileMarkerOnFileRegion(&region, PropertyList(3), true), nullptr);
    EXPECT_EQ(SvRegionMarker::fileMarkerOnFileRegion(nullptr, dict({}), true), nullptr);
}

// A stored ISRC that fails its check is dropped with a note naming the
// track; the marker and the rest of its track data are read as stored.
TEST_F(RegionMarkerTest, AStoredIsrcThatFailsItsCheckIsDroppedWithANote) {
    SvDocData doc;
    fillDocument(doc, {{200000, 88200}});
    SvRegion& region = *doc.rgnArray()[0];
    const struct {
        std::string stored, read;
        bool noted;
    } cases[] = {
        {"ABCDE1234567", "ABCDE1234567", false}, {"", "", false},
        {"ABCDE12\n4567", "", true},              {"ABCDE1234567\n", "", true},
        {"ABCDE123456", "", true},                {"ABCDE12345678", "", true},
        {"abcde1234567", "", true},               {"ABCDE-234567", "", true},
    };
    for (const auto& c : cases) {
        PlistDictionary d;
        d["sv_IndexPosition"] = PropertyList(10);
        d["sv_PauseLength"] = PropertyList(0);
        d["sv_IndexName"] = PropertyList(std::string("Song\nTwo"));
        d["sv_IsrcCode"] = PropertyList(c.stored);
        d["sv_PreEmphasis"] = PropertyList(true);
        testing::internal::CaptureStderr();
        auto track = SvRegionMarker::fileMarkerOnFileRegion(&region, PropertyList(std::move(d)), true);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(track, nullptr) << c.stored;
        EXPECT_EQ(track->isrcCode(), c.read) << c.stored;
        EXPECT_TRUE(track->preEmphasis()) << c.stored;
        EXPECT_EQ(track->name(), "Song\nTwo");
        // One line, naming the track with its line feed shown harmlessly.
        EXPECT_EQ(log, c.noted ? "senvola: the stored ISRC of track \"Song?Two\" is not a valid code; it was dropped\n"
                               : "")
            << c.stored;
    }
}

TEST_F(RegionMarkerTest, ATrackRefusesAnIsrcThatFailsItsCheck) {
    SvTrackData data("Song");
    EXPECT_TRUE(data.setIsrcCode("ABCDE1234567"));
    for (const char* bad : {"ABCDE12\n4567", "ABCDE123456", "ABCDE12345678", "abcde1234567"}) {
        EXPECT_FALSE(data.setIsrcCode(bad)) << bad;
        EXPECT_EQ(data.isrcCode(), "ABCDE1234567") << bad;
    }
    EXPECT_TRUE(data.setIsrcCode(""));
    EXPECT_EQ(data.isrcCode(), "");
}

TEST_F(RegionMarkerTest, TrackDataKeepsEditedTitlesAndValidScmsValues) {
    SvDocData doc;
    fillDocument(doc, {{200000, 88200}});
    SvRegionMarker* track = doc.rgnArray()[0]->addNewMarkerAtAbsPos(200000, true);
    EXPECT_EQ(track->trackData()->cdTextInfo().title, track->name());
    track->setName("Intro");
    EXPECT_EQ(track->trackData()->cdTextInfo().title, "Intro");
    track->trackData()->cdTextInfo().title = "Typed by the user";
    track->setName("Overture");
    EXPECT_EQ(track->trackData()->cdTextInfo().title, "Typed by the user");
    track->setScmsValue(3);
    EXPECT_EQ(track->scmsValue(), 1);
    track->setScmsValue(2);
    EXPECT_EQ(track->scmsValue(), 2);

    SvRegionMarker* index = doc.rgnArray()[0]->addNewMarkerAtAbsPos(250000, false);
    index->setScmsValue(2);
    EXPECT_EQ(index->scmsValue(), 0);
    EXPECT_FALSE(index->isrcCode().has_value());
}

TEST_F(RegionMarkerTest, NeighboursWalkTheSortedList) {
    SvDocData doc;
    fillDocument(doc, {{2000000, 88200}});
    SvRegion& region = *doc.rgnArray()[0];
    SvRegionMarker* index = region.addNewMarkerAtAbsPos(300000, false);
    SvRegionMarker* track = region.addNewMarkerAtAbsPos(600000, true);
    doc.dataChange_marker();
    SvRegionMarker* first = doc.sortedMarkers().front();
    EXPECT_EQ(first->nextIndex(), index);
    EXPECT_EQ(first->nextTrack(), track);
    EXPECT_EQ(track->nextTrack(), nullptr);
    EXPECT_EQ(track->prevTrack(), first);
    EXPECT_EQ(index->trackMarker(), doc.tracksArray()[0].get());
    index->disableFirstTrackState();
    EXPECT_EQ(index->trackMarker(), nullptr);
}

TEST_F(RegionMarkerTest, BounceReplacementCopiesTheUsedMarkers) {
    SvDocData doc;
    fillDocument(doc, {{400000, 88200}, {200000, 88200}});
    SvRegion& old = *doc.rgnArray()[0];
    old.setTrimLength(50000, true);
    doc.dataChange_structure();
    SvRegionMarker* inside = old.addNewMarkerAtAbsPos(old.startAbsTime() + 1000, false);
    old.addOldMarker_noUpdate1(SvRegionMarker::indexPointOnFileRegion(&old, 100, false), 100, false);  // in the trim
    SvRegion& replacement = *doc.rgnArray()[1];
    replacement.setMarkersForBounceReplacementFromRgn(old);
    ASSERT_EQ(replacement.audioMarkers().size(), 1u);
    EXPECT_EQ(replacement.audioMarkers()[0]->indexPosition(), 1000);
    EXPECT_EQ(replacement.audioMarkers()[0]->uniqueID_marker(), inside->uniqueID_marker());
    ASSERT_EQ(replacement.regionMarkers().size(), 1u);
    EXPECT_EQ(replacement.regionMarkers()[0]->storedPauseLength(), old.regionMarkers()[0]->storedPauseLength());
}

TEST_F(RegionMarkerTest, RemovingAnotherRegionsMarkerChangesNothing) {
    SvDocData doc;
    fillDocument(doc, {{200000, 88200}, {200000, 88200}});
    SvRegion& a = *doc.rgnArray()[0];
    SvRegion& b = *doc.rgnArray()[1];
    EXPECT_EQ(a.removeMarker(b.regionMarkers()[0].get()), nullptr);
    EXPECT_EQ(b.regionMarkers().size(), 1u);
}

TEST_F(RegionMarkerTest, CutCleanUpKeepsTheMarkersOfEachHalf) {
    SvDocData doc;
    fillDocument(doc, {{400000, 88200}});
    SvRegion& region = *doc.rgnArray()[0];
    region.addNewMarkerAtAbsPos(150000, false);
    region.addNewMarkerAtAbsPos(300000, false);
    region.deleteAllMarkersAfterEnd(200000);
    EXPECT_EQ(region.audioMarkers().size(), 1u);
    EXPECT_EQ(region.regionMarkers().size(), 1u);
    region.deleteAllMarkersBeforeBegin(100000);
    EXPECT_EQ(region.regionMarkers().size(), 0u);
    EXPECT_EQ(region.audioMarkers().size(), 1u);
}

TEST_F(RegionMarkerTest, RedBookPassHandsTheFirstTrackStartToTheRegionAtTheLeadIn) {
    SvDocData doc;
    FrameScaleWaveHandler handler;
    handler.compliant = true;
    fillDocument(doc, {{300000, 88200}, {300000, 88200}});
    SvRegion& first = *doc.rgnArray()[0];
    SvRegion& second = *doc.rgnArray()[1];
    auto removed = first.removeMarker(first.regionMarkers()[0].get());
    SvRegionMarker* moving = second.regionMarkers()[0].get();
    handler.owner = &first;
    doc.setWaveHandler(&handler);
    doc.dataChange_marker();  // the window's Red Book option is on
    EXPECT_EQ(moving->rgn(), &first);
    EXPECT_TRUE(moving->relativeToRgnStart());
    EXPECT_EQ(moving->indexPosition(), 0);
    EXPECT_EQ(moving->storedPauseLength(), 88200);
    EXPECT_TRUE(second.regionMarkers().empty());
    doc.setWaveHandler(nullptr);
}

TEST_F(RegionMarkerTest, MarkersChangeRegionAndWalkTheirLane) {
    SvDocData doc;
    fillDocument(doc, {{300000, 88200}, {300000, 88200}, {300000, 88200}});
    SvRegion& a = *doc.rgnArray()[0];
    SvRegion& c = *doc.rgnArray()[2];
    SvRegionMarker* index = a.addNewMarkerAtAbsPos(a.startAbsTime() + 1000, false);
    doc.dataChange_marker();
    EXPECT_EQ(index->nextLineMarker(), c.sortedMarkers().front());  // skips the other lane
    index->updateRgnOwnership_noUpdate_toRgn(&c, 777, false);
    EXPECT_EQ(index->rgn(), &c);
    EXPECT_EQ(c.markerAtPosition(777, false), index);
    EXPECT_EQ(a.audioMarkers().size(), 0u);
    auto taken = c.removeMarker(index);
    a.addOldMarker(std::move(taken), a.startAbsTime() + 5000);
    EXPECT_EQ(index->rgn(), &a);
    EXPECT_EQ(index->absTime(), a.startAbsTime() + 5000);
    EXPECT_EQ(doc.sortedMarkers()[1], index);  // the document rebuilt its markers
}

TEST_F(RegionMarkerTest, AddedFileBecomesOneRegionAfterTheDefaultPause) {
    SvDocData doc(33075);
    const std::string path = makeAudioFile("added.wav", doctest::cdFormat(100000));
    auto regions = SvRegion::rgnArrayWithPathArray({path}, &doc);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0]->storedOffsetToPrevRgn(), 33075);
    EXPECT_EQ(regions[0]->regionMarkers()[0]->storedPauseLength(), 33075);
    EXPECT_EQ(regions[0]->name(), "added");
    EXPECT_TRUE(SvRegion::rgnArrayWithPathArray({(folder / "missing.wav").string()}, &doc).empty());
}

TEST_F(RegionMarkerTest, NewMarkersAreNamedFromTheLabelTableWithTheDocumentsCounters) {
    SvDocData doc;
    fillDocument(doc, {{400000, 88200}});
    SvRegion& region = *doc.rgnArray()[0];
    EXPECT_EQ(region.regionMarkers()[0]->name(), region.name());  // the automatic track start
    EXPECT_EQ(region.addNewMarkerAtAbsPos(150000, false)->name(), "Untitled Index Point 1");
    EXPECT_EQ(region.addNewMarkerAtAbsPos(250000, true)->name(), "Untitled Track 2");
    auto& tables = platform::foundation::StringTables::shared();
    ASSERT_TRUE(tables.loadTable(platform::foundation::kStrLocalized, "\"Untitled Index Point %d\" = \"Indexpunkt %d\";"));
    EXPECT_EQ(region.addNewMarkerAtAbsPos(300000, false)->name(), "Indexpunkt 2");
    ASSERT_TRUE(tables.loadTable(platform::foundation::kStrLocalized, ""));
}

TEST_F(RegionMarkerTest, DraggedTrackStartSnapsToTheAutomaticTrackStart) {
    SvDocData doc;
    FrameScaleWaveHandler handler;
    doc.setWaveHandler(&handler);
    fillDocument(doc, {{200000, 88200}, {200000, -10000}, {200000, 44100}});
    const SvRegion& overlapping = *doc.rgnArray()[1];
    int64_t position = 0;
    int64_t pause = 123;
    const float middle = static_cast<float>(overlapping.startAbsTime() + 5000);
    EXPECT_TRUE(overlapping.inAutoTrackStartArea(middle + 2.5f, true, position, pause));
    EXPECT_EQ(position, overlapping.startAbsTime() + 5000);
    EXPECT_EQ(pause, 0);
    EXPECT_FALSE(overlapping.inAutoTrackStartArea(middle + 3.0f, true, position, pause));

    const SvRegion& afterGap = *doc.rgnArray()[2];
    const float start = static_cast<float>(afterGap.startAbsTime());
    pause = 0;
    EXPECT_TRUE(afterGap.inAutoTrackStartArea(start, false, position, pause));  // pause start dragged
    EXPECT_EQ(position, afterGap.startAbsTime());
    EXPECT_EQ(pause, 44100);
    pause = 10;
    EXPECT_FALSE(afterGap.inAutoTrackStartArea(start, false, position, pause));
    doc.setWaveHandler(nullptr);
}

}  // namespace
