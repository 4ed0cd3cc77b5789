// Every edit of a document that goes into its undo history, each made the way
// the program makes it (the list cells, the composite edits, the change
// records the views and dialogs use) on a small document: undo gives back the
// saved document data byte for byte, with the derived disc layout, and redo
// gives back the edited state.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/list_rows.h"
#include "app/document/region_marker.h"
#include "tests/app/document/test_support.h"

namespace {

using doctest::DocumentTest;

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

// A document whose window has the tracks from the second on selected.
class SelectingHost : public SvDocumentHost {
public:
    SvDocData* doc = nullptr;
    std::vector<SvTrackMarker*> selectedTracks() const override {
        std::vector<SvTrackMarker*> rows;
        for (size_t i = 1; doc != nullptr && i < doc->tracksArray().size(); ++i) rows.push_back(doc->tracksArray()[i].get());
        return rows;
    }
};

class EveryEditUndo;

struct EditCase {
    const char* name;
    const char* actionName;
    // Set-up that is not part of the edit; it leaves no undo step.
    std::function<void(EveryEditUndo&)> prepare;
    std::function<void(EveryEditUndo&)> edit;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class EveryEditUndo : public DocumentTest, public ::testing::WithParamInterface<EditCase> {
public:
    SvRegion& region(size_t i) { return *doc.rgnArray().at(i); }
    SvTrackMarker& trackRow(size_t number) { return *doc.tracksArray().at(number - 1); }
    SvRegionMarker& trackStart(size_t number) { return *trackRow(number).marker(); }
    SvRegionMarker* indexPoint() { return doc.markerFromUniqueID(indexPointID); }
    std::string newAudioFile(const std::string& name, int64_t frames) {
        return makeAudioFile(name, doctest::cdFormat(static_cast<uint32_t>(frames)));
    }
    // A value change as the views and dialogs record it.
    void changeRegion(size_t index, int type, const std::function<void(SvRegion&)>& change) {
        const auto record = doc.undoMgr_rgnWillChange(&region(index), type);
        change(region(index));
        doc.undoMgr_rgnDidChange(record);
        doc.dataChange_structure();
    }

    SvDocData doc;
    SelectingHost host;
    LaneWaveHandler lanes;
    int64_t indexPointID = 0;

protected:
    void SetUp() override {
        DocumentTest::SetUp();
        host.doc = &doc;
        lanes.doc = &doc;
        doc.setDocument(&host);
        doc.setWaveHandler(&lanes);
        ASSERT_NE(doc.undoManager(), nullptr);
        // Three ten-second regions two seconds apart; the middle one has an
        // index point three seconds in.
        fillDocument(doc, {{441000, 88200}, {441000, 88200}, {441000, 88200}});
        SvRegionMarker* index = region(1).addNewMarkerAtAbsPos(region(1).startAbsTime() + 132300, false);
        ASSERT_NE(index, nullptr);
        indexPointID = index->uniqueID_marker();
        doc.dataChange_structure();
        ASSERT_EQ(doc.numTracks(), 3u);
        doc.undoManager()->removeAllActions();
    }
    void TearDown() override {
        doc.setWaveHandler(nullptr);
        doc.setDocument(nullptr);
        doc.takeRgnArray();
        DocumentTest::TearDown();
    }

    // The saved document data and the layout the rebuild derives from it.
    std::string state() {
        const auto saved = doc.docDataSaverDict(false);
        std::string error;
        const auto xml = saved ? platform::foundation::toXmlPropertyList(*saved, &error) : std::nullopt;
        std::ostringstream out;
        out << (xml ? *xml : "no document data: " + error);
        out << "length " << doc.audioLength() << ", tracks " << doc.numTracks() << "\n";
        for (const auto& r : doc.rgnArray())
            out << "region at " << r->startAbsTime() << " to " << r->stopAbsTime() << "\n";
        for (const SvRegionMarker* m : doc.sortedMarkers())
            out << "marker " << m->uniqueID_marker() << " at " << m->absTime() << " pause " << m->storedPauseLength()
                << " number " << m->trkNumber() << "." << m->idxNumber() << "\n";
        return out.str();
    }
};

// The first lines where two states part, for a readable failure.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected), b(actual);
    std::string lineA, lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) return "no difference";
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(line) + ": expected [" + (moreA ? lineA : "end") + "] got [" +
                   (moreB ? lineB : "end") + "]";
    }
}

TEST_P(EveryEditUndo, UndoGivesBackTheDocumentAndRedoTheEdit) {
    const EditCase& c = GetParam();
    if (c.prepare) c.prepare(*this);
    doc.undoManager()->removeAllActions();
    const std::string before = state();

    c.edit(*this);
    doc.undoManager()->endEventGrouping();
    const std::string edited = state();
    ASSERT_TRUE(edited != before) << "the edit changed nothing";
    ASSERT_TRUE(doc.undoManager()->canUndo()) << "the edit left nothing to undo";
    EXPECT_EQ(doc.undoManager()->undoActionName(), c.actionName);

    // Twice round, so that the redo's own record is tried as well.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        doc.undoManager()->undo();
        EXPECT_TRUE(state() == before) << "undo: " << firstDifference(before, state());
        EXPECT_FALSE(doc.undoManager()->canUndo()) << "one edit, one undo step";
        ASSERT_TRUE(doc.undoManager()->canRedo());
        EXPECT_EQ(doc.undoManager()->redoActionName(), c.actionName);
        doc.undoManager()->redo();
        EXPECT_TRUE(state() == edited) << "redo: " << firstDifference(edited, state());
    }
}

const EditCase kEdits[] = {
    {"AddAudioFiles", "Add Regions", nullptr,
     [](EveryEditUndo& t) {
         t.doc.addRgnsAtEnd_withSinglePaths({t.newAudioFile("added1.wav", 220500), t.newAudioFile("added2.wav", 176400)});
     }},
    {"DropAudioFile", "Add Region", nullptr,
     [](EveryEditUndo& t) { t.doc.waveView_acceptArrayOfPaths_local({t.newAudioFile("dropped.wav", 220500)}); }},
    {"DeleteRegion", "Delete Region", [](EveryEditUndo& t) { t.region(1).setSelected(true); },
     [](EveryEditUndo& t) { t.doc.deleteSelectedRgns_updateData(); }},
    {"CutRegionWithTrack", "Cut Region", nullptr,
     [](EveryEditUndo& t) { t.doc.cutRegion(&t.region(1), t.region(1).startAbsTime() + 220500, true); }},
    {"CutRegionWithoutTrack", "Cut Region", nullptr,
     [](EveryEditUndo& t) { t.doc.cutRegion(&t.region(2), t.region(2).startAbsTime() + 100000, false); }},
    {"ReplaceRegionWithBounce", "Replace Region with Bounce", nullptr,
     [](EveryEditUndo& t) { t.doc.replaceRgnWithBounce(&t.region(1), {t.newAudioFile("bounce.wav", 441000)}); }},
    {"MoveRegionInTheList", "Move Region", nullptr,
     [](EveryEditUndo& t) {
         SvOutlineRow(&t.region(2)).setRowObject(t.region(2).startAbsTime() + 44100, "ls_RgnStart", false);
     }},
    {"ShiftRegion", "Shift Region", nullptr,
     [](EveryEditUndo& t) {
         t.changeRegion(1, kSvRgnChange_offsetToPrev, [](SvRegion& r) { r.setOffsetToPrevRgn(44100); });
     }},
    {"TrimStart", "Trim Start", nullptr,
     [](EveryEditUndo& t) {
         t.changeRegion(1, kSvRgnChange_trimAtBegin, [](SvRegion& r) { r.setTrimLength(44100, true); });
     }},
    {"TrimEnd", "Trim End", nullptr,
     [](EveryEditUndo& t) {
         t.changeRegion(1, kSvRgnChange_trimAtEnd, [](SvRegion& r) { r.setTrimLength(44100, false); });
     }},
    {"TrimStartInPlace", "Trim Start", nullptr,
     [](EveryEditUndo& t) {
         t.changeRegion(1, kSvRgnChange_trimAtBeginNoShift, [](SvRegion& r) { r.setTrimLength_noShift(44100, true); });
     }},
    {"TrimEndInPlace", "Trim End", nullptr,
     [](EveryEditUndo& t) {
         t.changeRegion(1, kSvRgnChange_trimAtEndNoShift, [](SvRegion& r) { r.setTrimLength_noShift(44100, false); });
     }},
    {"TrimStartAndOffset", "Trim Start", nullptr,
     [](EveryEditUndo& t) {
         t.changeRegion(1, kSvRgnChange_trimAtBeginAndOffset, [](SvRegion& r) {
             r.setTrimLength(22050, true);
             r.setOffsetToPrevRgn(0);
         });
     }},
    {"FadeInLength", "Change Fade-in Length", nullptr,
     [](EveryEditUndo& t) {
         t.changeRegion(1, kSvRgnChange_fadeInLength, [](SvRegion& r) {
             r.setAutoFadeIn(false);
             r.setFadeLength(44100, true);
         });
     }},
    {"FadeOutLength", "Change Fade-out Length", nullptr,
     [](EveryEditUndo& t) {
         t.changeRegion(1, kSvRgnChange_fadeOutLength, [](SvRegion& r) {
             r.setAutoFadeOut(false);
             r.setFadeLength(22050, false);
         });
     }},
    {"FadeInCurve", "Change Fade-in Curve", nullptr,
     [](EveryEditUndo& t) {
         t.changeRegion(1, kSvRgnChange_fadeInCurve, [](SvRegion& r) { r.fadeInCurve().set2pntsParam(0.1, 0.2, 0.3, 0.4); });
     }},
    {"FadeOutCurve", "Change Fade-out Curve", nullptr,
     [](EveryEditUndo& t) {
         t.changeRegion(1, kSvRgnChange_fadeOutCurve, [](SvRegion& r) { r.fadeOutCurve().set2pntsParam(0.6, 0.7, 0.8, 0.9); });
     }},
    {"RegionGain", "Change Region Gain", nullptr,
     [](EveryEditUndo& t) {
         t.changeRegion(1, kSvRgnChange_gain, [](SvRegion& r) {
             r.setGain(0.5, 0);
             r.setGain(0.25, 1);
         });
     }},
    {"AddTrackStart", "Add Marker", nullptr,
     [](EveryEditUndo& t) { t.region(2).addNewMarkerAtAbsPos(t.region(2).startAbsTime() + 264600, true, true); }},
    {"AddIndexPoint", "Add Marker", nullptr,
     [](EveryEditUndo& t) { t.region(0).addNewMarkerAtAbsPos(t.region(0).startAbsTime() + 176400, false, true); }},
    {"DeleteMarker", "Delete Marker", [](EveryEditUndo& t) { t.doc.selectMarkers({t.indexPoint()}); },
     [](EveryEditUndo& t) { t.doc.deleteSelectedMarkers_updateData(); }},
    {"MoveMarkerInTheRegionList", "Move Marker", nullptr,
     [](EveryEditUndo& t) { SvOutlineRow(t.indexPoint()).setRowObject(int64_t{176400}, "ls_RgnStart", true); }},
    {"MoveIndexPointInTheTrackList", "Move Marker", nullptr,
     [](EveryEditUndo& t) { SvOutlineRow(t.indexPoint()).setRowObject(int64_t{220500}, "ls_TrackStart", true); }},
    {"MoveTrackStartInTheTrackList", "Move Marker", nullptr,
     [](EveryEditUndo& t) {
         SvOutlineRow(&t.trackRow(3)).setRowObject(t.trackStart(3).absTime() + 44100, "ls_TrackStart", false);
     }},
    {"PauseInTheTrackList", "Change Pause Length", nullptr,
     [](EveryEditUndo& t) { SvOutlineRow(&t.trackRow(2)).setRowObject(int64_t{58800}, "ls_PauseLength", false); }},
    {"PauseInTheRegionList", "Change Pause Length", nullptr,
     [](EveryEditUndo& t) { SvOutlineRow(&t.trackStart(3)).setRowObject(int64_t{58800}, "ls_RgnIndexPause", false); }},
    {"AllPauses", "Change Pause Length", nullptr,
     [](EveryEditUndo& t) { t.doc.setAllPausesTo(132300, false, false); }},
    {"AllPausesShiftingRegions", "Change Pause Length", nullptr,
     [](EveryEditUndo& t) { t.doc.setAllPausesTo(132300, false, true); }},
};

// An edit that could not be made leaves the history as it was, names too.
TEST_F(EveryEditUndo, AnEditThatFailsLeavesTheLastStepAndItsName) {
    region(1).setSelected(true);
    doc.deleteSelectedRgns_updateData();
    doc.undoManager()->endEventGrouping();
    ASSERT_EQ(doc.undoManager()->undoActionName(), "Delete Region");
    const std::string before = state();
    EXPECT_FALSE(doc.replaceRgnWithBounce(&region(0), {(folder / "no-such-bounce.wav").string()}));
    EXPECT_FALSE(doc.cutRegion(&region(0), region(0).startAbsTime() + 10, true));
    doc.undoManager()->endEventGrouping();
    EXPECT_EQ(doc.undoManager()->undoCount(), 1u);
    EXPECT_EQ(doc.undoManager()->undoActionName(), "Delete Region");
    EXPECT_TRUE(state() == before) << firstDifference(before, state());
}

INSTANTIATE_TEST_SUITE_P(Edits, EveryEditUndo, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

}  // namespace
