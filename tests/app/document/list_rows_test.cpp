// Rows of the region and track lists: children, cell values, edits, icons
// and selection rules.

#include "app/document/list_rows.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/document/doc_data.h"
#include "app/document/undo_records.h"
#include "tests/app/document/test_support.h"

namespace {

// The wave view's region for a marker: the region on the marker's lane whose
// gap or audio holds the time.
class LaneWaveHandler : public SvWaveHandler {
public:
    SvDocData* doc = nullptr;
    bool makeRedBookCompliant() const override { return false; }
    SvRegion* responsabilityRgn_atPos(int64_t discTime, bool atBottom) override {
        for (const auto& region : doc->rgnArray()) {
            if (region->isAtBottom() != atBottom) continue;
            const int64_t from = region->startAbsTime() - std::max<int64_t>(0, region->offsetToPrevRgn());
            if (discTime >= from && discTime < region->stopAbsTime()) return region.get();
        }
        return nullptr;
    }
    float locPixelsFromAudioFrames(int64_t discTime) const override { return discTime / 100.0f; }
};

// Three regions back to back from 88200; track 2 starts at 600000 without a
// pause and has index points 587 and 1000 frames after its start.
class ListRowsTest : public doctest::DocumentTest {
protected:
    static constexpr int64_t kTrack2 = 600000;

    void build(SvDocData& doc) {
        doc.setDocument(&host);
        handler.doc = &doc;
        doc.setWaveHandler(&handler);
        fillDocument(doc, {{1000000, 88200}, {500000, 0}, {500000, 0}});
        SvRegion& first = *doc.rgnArray()[0];
        track2 = first.addNewMarkerAtAbsPos(kTrack2, true);
        track2->setPauseLength(0);
        index2 = first.addNewMarkerAtAbsPos(kTrack2 + 587, false);
        index3 = first.addNewMarkerAtAbsPos(kTrack2 + 1000, false);
        doc.dataChange_structure();
        ASSERT_EQ(doc.numTracks(), 4u);
    }
    SvTrackMarker& trackRow(SvDocData& doc, int number) { return *doc.tracksArray()[number - 1]; }

    doctest::RecordingHost host;
    LaneWaveHandler handler;
    SvRegionMarker* track2 = nullptr;
    SvRegionMarker* index2 = nullptr;
    SvRegionMarker* index3 = nullptr;
};

TEST_F(ListRowsTest, TrackRowsHaveDummyRowsThatFollowThePause) {
    SvDocData doc;
    build(doc);
    // Track 1 always has a pause (it reads 88200); track 2 has none.
    struct Expected {
        int track;
        std::vector<int32_t> dummyTypes;
        std::vector<int> icons;
        std::vector<int64_t> idColumn;
    };
    const Expected cases[] = {
        {1, {SvTrackMarker::kPauseRow, SvTrackMarker::kIndexOneAfterPauseRow}, {0, 1}, {0, 1}},
        {2, {SvTrackMarker::kIndexOneRow}, {3, 2, 2}, {1}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.track);
        SvOutlineRow row(&trackRow(doc, c.track));
        EXPECT_EQ(row.getIcon(), kSvRowIconNone);
        ASSERT_EQ(row.numChildRows(), static_cast<int>(c.icons.size()));
        for (size_t i = 0; i < c.dummyTypes.size(); ++i) {
            SvOutlineRow child = row.dataSourceForChildRow(static_cast<int>(i));
            ASSERT_NE(child.trackRow(), nullptr);
            EXPECT_EQ(child.trackRow()->dummyRowType(), c.dummyTypes[i]);
            EXPECT_EQ(child.numChildRows(), 0);
            EXPECT_EQ(std::get<int64_t>(child.rowObjectForKey("trkCol_id", false)), c.idColumn[i]);
            EXPECT_FALSE(child.rowIsSelectable());
        }
        for (size_t i = 0; i < c.icons.size(); ++i)
            EXPECT_EQ(row.dataSourceForChildRow(static_cast<int>(i)).getIcon(), c.icons[i]);
        EXPECT_TRUE(row.dataSourceForChildRow(static_cast<int>(c.icons.size())).isEmpty());
    }
    SvOutlineRow track2Row(&trackRow(doc, 2));
    EXPECT_EQ(track2Row.dataSourceForChildRow(1).marker(), index2);
    EXPECT_EQ(std::get<int64_t>(track2Row.rowObjectForKey("trkCol_id", false)), 2);

    // The pause row starts where the pause starts; the labels are bold.
    SvOutlineRow pauseRow = SvOutlineRow(&trackRow(doc, 1)).dataSourceForChildRow(0);
    EXPECT_EQ(std::get<int64_t>(pauseRow.rowObjectForKey("ls_TrackStart", false)), 0);
    EXPECT_EQ(std::get<int64_t>(pauseRow.rowObjectForKey("ls_TrackLength", false)), 88200);
    EXPECT_EQ(std::get<SvBoldLabel>(pauseRow.rowObjectForKey("ls_TrackTitle", false)).text, "Pause Start");
    EXPECT_EQ(std::get<SvBoldLabel>(track2Row.dataSourceForChildRow(0).rowObjectForKey("ls_TrackTitle", false)).text,
              "Track Start");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(pauseRow.rowObjectForKey("ls_PauseLength", false)));
    EXPECT_EQ(trackRow(doc, 1).dummyChildRow(0)->getTheOtherPauseBound(), 1);
    EXPECT_EQ(trackRow(doc, 1).dummyChildRow(1)->getTheOtherPauseBound(), -1);

    // Giving track 2 a pause brings its pause row.
    track2->setPauseLength(44100);
    doc.dataChange_structure();
    EXPECT_EQ(SvOutlineRow(&trackRow(doc, 2)).numChildRows(), 4);
}

// A list keeps its rows across the document's rebuilds, which make every
// track row anew, and across deletions: a row finds its object again, and
// a row whose object is gone shows and takes nothing.
TEST_F(ListRowsTest, RowsFindTheirObjectsAgainOrAnswerNothing) {
    SvDocData doc;
    build(doc);
    SvOutlineRow track(&trackRow(doc, 2));
    SvOutlineRow pause(trackRow(doc, 1).dummyChildRow(0));
    SvOutlineRow point(index3);
    doc.dataChange_structure();
    ASSERT_EQ(track.trackRow(), &trackRow(doc, 2));
    EXPECT_EQ(std::get<int64_t>(track.rowObjectForKey("trkCol_id", false)), 2);
    EXPECT_EQ(std::get<SvBoldLabel>(pause.rowObjectForKey("ls_TrackTitle", false)).text, "Pause Start");
    track.setRowObject(std::string("Second"), "ls_TrackTitle", false);
    EXPECT_EQ(track2->name(), "Second");

    doc.deleteMarkers_noUpdate({index3, track2});
    doc.dataChange_structure();
    ASSERT_EQ(doc.numTracks(), 3u);
    for (SvOutlineRow* gone : {&track, &point}) {
        EXPECT_TRUE(gone->isEmpty());
        EXPECT_TRUE(std::holds_alternative<std::monostate>(gone->rowObjectForKey("ls_TrackTitle", false)));
        EXPECT_EQ(gone->numChildRows(), 0);
        EXPECT_FALSE(gone->rowIsSelectable());
        gone->setRowObject(std::string("late"), "ls_TrackTitle", false);
    }
    for (const SvRegionMarker* m : doc.sortedMarkers()) EXPECT_NE(m->name(), "late");
    // The first track lost no pause: its pause row is still there.
    EXPECT_FALSE(pause.isEmpty());
}

TEST_F(ListRowsTest, IndexPointsInCdFramesForTheBurner) {
    SvDocData doc;
    build(doc);
    EXPECT_EQ(trackRow(doc, 2).indexPoints(), (std::vector<uint32_t>{587 / 588, 1000 / 588}));
    EXPECT_FALSE(trackRow(doc, 1).indexPoints());
    EXPECT_FALSE(SvTrackMarker::trackMarkerWithFileMarker(index2));
    EXPECT_FALSE(SvTrackMarker::dummyRowWithFileMarker(track2, 0));
    EXPECT_FALSE(SvTrackMarker::dummyRowWithFileMarker(track2, 4));
    EXPECT_TRUE(SvTrackMarker::dummyRowWithFileMarker(track2, 2));
}

TEST_F(ListRowsTest, NumberColumnsAndMarkerCells) {
    SvDocData doc;
    build(doc);
    EXPECT_EQ(std::get<std::string>(SvOutlineRow(doc.rgnArray()[2].get()).rowObjectForKey("rgnCol_id", false)), "[3]");
    SvOutlineRow point(index3);
    EXPECT_EQ(std::get<std::string>(point.rowObjectForKey("rgnCol_id", false)), "2 . 3");
    EXPECT_EQ(std::get<std::string>(point.rowObjectForKey("trkCol_id", false)), "3");
    // As the disc has it: the index lies its whole blocks (1000 frames: one)
    // behind the block its track starts in.
    EXPECT_EQ(std::get<int64_t>(point.rowObjectForKey("ls_TrackStart", true)), 588);
    EXPECT_EQ(std::get<int64_t>(point.rowObjectForKey("ls_TrackStart", false)), kTrack2 / 588 * 588 + 588);
    EXPECT_EQ(std::get<int64_t>(point.rowObjectForKey("ls_RgnStart", true)), kTrack2 + 1000 - 88200);
    EXPECT_EQ(std::get<std::string>(point.rowObjectForKey("ls_PauseLength", false)), "");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(point.rowObjectForKey("ls_TrackISRC", false)));
    EXPECT_EQ(std::get<int64_t>(SvOutlineRow(index2).rowObjectForKey("ls_RgnLength", false)), 1000 - 587);
    EXPECT_EQ(point.getIcon(), kSvRowIconIndexPoint);
    EXPECT_EQ(SvOutlineRow(track2).getIcon(), kSvRowIconTrackStart);
    EXPECT_EQ(std::get<int64_t>(SvOutlineRow(track2).rowObjectForKey("ls_PauseLength", false)), 0);
}

// Both lists that show the ISRC column check a typed code the same way:
// lower case is taken in upper case, anything else that is no ISRC is
// refused with the alert and the track keeps its code.
TEST_F(ListRowsTest, TypedIsrcIsCheckedInEveryList) {
    SvDocData doc;
    build(doc);
    const std::string alert = "The ISRC code entered doesn't conform to the expected format. / "
                              "Please use 12 characters without spaces or separators.";
    const struct {
        const char* typed;
        const char* stored;  // nullptr: refused
    } cases[] = {
        {"ABCDE1234567", "ABCDE1234567"}, {"abcde7654321", "ABCDE7654321"}, {"", ""},
        {"ABCDE123456", nullptr},         {"ABCDE12345678", nullptr},       {"ABCDE12\n4567", nullptr},
        {"ABCDE1234567\n", nullptr},      {"AB-DE1234567", nullptr},         {"ABCDE 234567", nullptr},
    };
    for (SvOutlineRow row : {SvOutlineRow(&trackRow(doc, 2)), SvOutlineRow(track2)}) {
        for (const auto& c : cases) {
            track2->setIsrcCode("OLDOLDOLDOLD");
            alerts.messages.clear();
            host.text = 0;
            row.setRowObject(std::string(c.typed), "ls_TrackISRC", false);
            EXPECT_EQ(track2->isrcCode(), c.stored ? c.stored : "OLDOLDOLDOLD") << c.typed;
            EXPECT_EQ(alerts.messages, c.stored ? std::vector<std::string>{} : std::vector<std::string>{alert})
                << c.typed;
            EXPECT_EQ(host.text, c.stored ? 1 : 0) << c.typed;
        }
    }
}

TEST_F(ListRowsTest, CopyProtectionAndEmphasisEditsAreRemembered) {
    SvDocData doc;
    build(doc);
    SvClearLastTrackListEdit();
    SvOutlineRow row(&trackRow(doc, 2));
    const int current = track2->scmsValue();
    row.setRowObject(int64_t{current}, "ls_TrackCP", false);  // unchanged: no text change, but remembered
    EXPECT_EQ(host.text, 0);
    EXPECT_EQ(SvLastTrackListEdit().column, SvTrackListLastEdit::kCopyProtection);
    EXPECT_EQ(SvLastTrackListEdit().value, current);
    const int other = current == 2 ? 0 : 2;
    row.setRowObject(int64_t{other}, "ls_TrackCP", false);
    EXPECT_EQ(track2->scmsValue(), other);
    EXPECT_EQ(std::get<int64_t>(row.rowObjectForKey("ls_TrackCP", false)), other);
    EXPECT_EQ(host.text, 1);
    row.setRowObject(true, "ls_TrackPE", false);
    EXPECT_TRUE(track2->preEmphasis());
    EXPECT_EQ(SvLastTrackListEdit().column, SvTrackListLastEdit::kPreEmphasis);
    EXPECT_EQ(SvLastTrackListEdit().value, 1);
    EXPECT_EQ(host.text, 2);
    // Dummy rows take no track edits.
    SvOutlineRow dummy = row.dataSourceForChildRow(0);
    dummy.setRowObject(std::string("x"), "ls_TrackTitle", false);
    EXPECT_NE(track2->name(), "x");
    row.setRowObject(std::string("Song"), "ls_TrackTitle", false);
    EXPECT_EQ(track2->name(), "Song");
    EXPECT_EQ(std::get<std::string>(row.rowObjectForKey("ls_TrackTitle", false)), "Song");
    SvClearLastTrackListEdit();
    EXPECT_EQ(SvLastTrackListEdit().column, SvTrackListLastEdit::kNone);
}

TEST_F(ListRowsTest, RegionRows) {
    SvDocData doc;
    build(doc);
    SvRegion* second = doc.rgnArray()[1].get();
    SvOutlineRow row(second);
    EXPECT_EQ(std::get<int64_t>(row.rowObjectForKey("ls_RgnStart", false)), second->startAbsTime());
    EXPECT_EQ(std::get<int64_t>(row.rowObjectForKey("ls_RgnLength", false)), 500000);
    EXPECT_EQ(std::get<double>(row.rowObjectForKey("ls_RgnGainRight", false)), 1.0);
    EXPECT_EQ(std::get<std::string>(row.rowObjectForKey("ls_RgnFileName", false)), second->audioFilePath());
    // No overview has measured the file: the peak cells stay empty.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(row.rowObjectForKey("ls_RgnPeakVal", false)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(row.rowObjectForKey("ls_RgnPeakTime", false)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(row.rowObjectForKey("ls_RgnIndexPause", false)));
    EXPECT_EQ(row.numChildRows(), static_cast<int>(second->sortedMarkers().size()));
    EXPECT_EQ(row.dataSourceForChildRow(0).marker(), second->sortedMarkers()[0]);
    EXPECT_EQ(row.getIcon(), kSvRowIconAudioFile);
    ASSERT_TRUE(row.pboardData());
    EXPECT_EQ(*row.pboardData(), *second->docDict_forUndo(false));
    EXPECT_FALSE(SvOutlineRow(track2).pboardData());

    row.setRowObject(std::string("Intro"), "ls_RgnTitle", false);
    row.setRowObject(std::string("note"), "ls_RgnComm", false);
    row.setRowObject(int64_t{5}, "ls_RgnLength", false);  // not editable
    EXPECT_EQ(second->name(), "Intro");
    EXPECT_EQ(second->comm(), "note");
    EXPECT_EQ(second->audioLength(), 500000);
    EXPECT_EQ(host.text, 2);
}

TEST_F(ListRowsTest, SelectionRules) {
    SvDocData doc;
    build(doc);
    struct Case {
        SvOutlineRow row;
        bool regionSelection;
        bool markerSelection;
    };
    const Case cases[] = {
        {SvOutlineRow(doc.rgnArray()[0].get()), true, false},
        {SvOutlineRow(index2), false, true},
        {SvOutlineRow(&trackRow(doc, 2)), false, true},
        {SvOutlineRow(trackRow(doc, 2).dummyChildRow(0)), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.row.rowIsSelectableForSelectionType(kSvRegionSelection), c.regionSelection);
        EXPECT_EQ(c.row.rowIsSelectableForSelectionType(kSvMarkerSelection), c.markerSelection);
        EXPECT_FALSE(c.row.wantsToBeSelected1());
    }
}

TEST_F(ListRowsTest, PauseCellOfTheRegionListNeverGoesNegative) {
    SvDocData doc;
    build(doc);
    SvOutlineRow(track2).setRowObject(int64_t{-500}, "ls_RgnIndexPause", false);
    EXPECT_EQ(track2->storedPauseLength(), 0);
    SvOutlineRow(track2).setRowObject(int64_t{44100}, "ls_RgnIndexPause", false);
    EXPECT_EQ(track2->storedPauseLength(), 44100);
    SvOutlineRow(index2).setRowObject(int64_t{44100}, "ls_RgnIndexPause", false);
    EXPECT_TRUE(index2->isIndexPoint());
    EXPECT_EQ(host.marker, 2);
    // Values typed as text or reals are taken as frame counts; others are ignored.
    struct Case {
        SvCellValue typed;
        int64_t expected;
    };
    const Case cases[] = {{std::string("22050"), 22050}, {1000.4, 1000}, {1e300, 1000},
                          {std::string("abc"), 1000},    {std::monostate{}, 1000}};
    for (const Case& c : cases) {
        SvOutlineRow(track2).setRowObject(c.typed, "ls_RgnIndexPause", false);
        EXPECT_EQ(track2->storedPauseLength(), c.expected);
    }
}

TEST_F(ListRowsTest, PositionAndPauseEditsFollowTheRulesAndUndo) {
    SvDocData doc;
    build(doc);
    SvUndoManager& undo = *doc.undoManager();
    // Each edit is its own event, as it would be from the list.
    const auto edit = [&undo](SvOutlineRow r, int64_t value, const char* key, bool relative) {
        r.setRowObject(value, key, relative);
        undo.endEventGrouping();
    };

    // The first track's pause cannot reach before disc time 0.
    edit(SvOutlineRow(&trackRow(doc, 1)), 200000, "ls_PauseLength", false);
    EXPECT_EQ(trackRow(doc, 1).marker()->storedPauseLength(), 88200);

    // Track rows are made anew by every rebuild: fetch them for each edit.
    const auto row = [&] { return SvOutlineRow(&trackRow(doc, 2)); };
    edit(row(), 30000, "ls_PauseLength", false);
    EXPECT_EQ(track2->pauseLength(), 30000);
    EXPECT_EQ(undo.undoActionName(), "Change Pause Length");
    undo.undo();
    EXPECT_EQ(track2->pauseLength(), 0);

    // The region list's pause column of a track start: never negative, undoable.
    edit(SvOutlineRow(track2), -5, "ls_PauseLength", false);
    EXPECT_EQ(track2->storedPauseLength(), 0);
    edit(SvOutlineRow(track2), 22050, "ls_PauseLength", false);
    EXPECT_EQ(track2->pauseLength(), 22050);
    EXPECT_EQ(undo.undoActionName(), "Change Pause Length");
    undo.undo();
    EXPECT_EQ(track2->pauseLength(), 0);
    edit(SvOutlineRow(index2), 22050, "ls_PauseLength", false);  // index points have no pause
    EXPECT_TRUE(index2->isIndexPoint());

    // Moving the track start by its row; the same time again is no edit.
    edit(row(), 650000, "ls_TrackStart", false);
    EXPECT_EQ(track2->absTime(), 650000);
    undo.undo();
    EXPECT_EQ(track2->absTime(), kTrack2);
    undo.removeAllActions();
    edit(row(), kTrack2, "ls_TrackStart", false);
    EXPECT_FALSE(undo.canUndo());

    // An index point moved in track time and in region time.
    SvOutlineRow point(index3);
    edit(point, 2000, "ls_TrackStart", true);
    EXPECT_EQ(index3->absTime(), kTrack2 + 2000);
    edit(point, kTrack2 + 3000 - 88200, "ls_RgnStart", true);
    EXPECT_EQ(index3->absTime(), kTrack2 + 3000);
    edit(point, kTrack2 + 4000, "ls_RgnStart", false);
    EXPECT_EQ(index3->absTime(), kTrack2 + 4000);
    undo.undo();
    EXPECT_EQ(index3->absTime(), kTrack2 + 3000);
    // A track start's own row ignores the track-time column.
    edit(SvOutlineRow(track2), 1, "ls_TrackStart", true);
    EXPECT_EQ(track2->absTime(), kTrack2);

    // A region moved by its start cell, then undone.
    SvRegion* second = doc.rgnArray()[1].get();
    const int64_t before = second->startAbsTime();
    edit(SvOutlineRow(second), before + 44100, "ls_RgnStart", false);
    EXPECT_EQ(second->startAbsTime(), before + 44100);
    undo.undo();
    EXPECT_EQ(second->startAbsTime(), before);
}

TEST(PeakDecibels, FromTheNegativeStoredPeak) {
    struct Case {
        int32_t peak;
        double dB;
    };
    const Case cases[] = {
        {-32768, 0.0}, {-16384, 20 * std::log10(0.5)}, {-1, 20 * std::log10(1.0 / 32768)}, {0, -96.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(SvPeakDecibels(c.peak), c.dB, 1e-9) << c.peak;
    EXPECT_NEAR(SvPeakDecibels(-16384), -6.02, 0.005);
}

}  // namespace
