#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/region_marker.h"
#include "platform/foundation/run_loop.h"
#include "tests/app/document/test_support.h"

namespace {

using doctest::cdFormat;
using doctest::DocumentTest;

// Alerts that also answer the import-limit question.
class ImportAlerts : public doctest::RecordingAlerts {
public:
    std::vector<std::string> limitQuestions;
    bool acceptLimit = true;
    bool askImportOnlyFirst(const std::string& message, const std::string&) override {
        limitQuestions.push_back(message);
        return acceptLimit;
    }
};

class EditingTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SvSetAlerts(&importAlerts);
        doc.setupUndo(&undo);
    }
    void TearDown() override {
        doc.cleanupUndo();
        doc.takeRgnArray();
        DocumentTest::TearDown();
    }
    SvRegion& region(size_t i) { return *doc.rgnArray().at(i); }
    std::vector<std::string> makeFiles(const std::string& folderName, int count) {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i)
            paths.push_back(makeAudioFile(folderName + "/f" + std::to_string(i) + ".wav", cdFormat(44100)));
        return paths;
    }

    ImportAlerts importAlerts;
    SvUndoManager undo;
    SvDocData doc;
};

TEST_F(EditingTest, CutNeedsDistanceFromBothEnds) {
    fillDocument(doc, {{100000, 88200}});
    const int64_t start = region(0).startAbsTime();
    const int64_t stop = region(0).stopAbsTime();
    const struct {
        int64_t time;
        bool possible;
    } cases[] = {
        {start + 4410, false}, {start + 4411, true}, {stop - 4411, true}, {stop - 4410, false},
        {start - 1, false},    {stop + 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time - start);
        EXPECT_EQ(doc.cutIsPossibleForRegion(&region(0), c.time), c.possible);
    }
    EXPECT_FALSE(doc.cutIsPossibleForRegion(nullptr, start + 50000));
    EXPECT_FALSE(doc.cutRegion(&region(0), start + 4410, false));
    EXPECT_EQ(doc.rgnArray().size(), 1u);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(EditingTest, CutSplitsRegionFadesAndMarkers) {
    fillDocument(doc, {{100000, 88200}, {50000, 0}});
    SvRegion& r = region(0);
    r.setAutoFadeIn(false);
    r.setAutoFadeOut(false);
    r.setFadeLength(20000, true);
    r.setFadeLength(30000, false);
    const int64_t start = r.startAbsTime();
    SvRegionMarker* early = r.addNewMarkerAtAbsPos(start + 10000, false);
    SvRegionMarker* late = r.addNewMarkerAtAbsPos(start + 70000, false);
    const int64_t earlyID = early->uniqueID_marker(), lateID = late->uniqueID_marker();
    doc.dataChange_structure();

    ASSERT_TRUE(doc.cutRegion(&r, start + 60000, true));
    ASSERT_EQ(doc.rgnArray().size(), 3u);
    SvRegion& left = region(0);
    SvRegion& right = region(1);
    EXPECT_EQ(left.startAbsTime(), start);
    EXPECT_EQ(left.audioLength(), 60000);
    EXPECT_EQ(left.fadeInLength(), 20000);  // shorter than the left half: kept
    EXPECT_EQ(left.fadeOutLength(), 0);
    EXPECT_EQ(right.startAbsTime(), start + 60000);
    EXPECT_EQ(right.audioLength(), 40000);
    EXPECT_EQ(right.fadeInLength(), 0);
    EXPECT_EQ(right.fadeOutLength(), 30000);
    EXPECT_EQ(right.name(), left.name() + ".1");
    EXPECT_EQ(region(2).startAbsTime(), start + 100000);
    EXPECT_EQ(doc.markerFromUniqueID(earlyID)->rgn(), &left);
    EXPECT_EQ(doc.markerFromUniqueID(lateID)->rgn(), &right);
    // The new track start sits at the cut.
    bool trackAtCut = false;
    for (SvRegionMarker* m : doc.sortedMarkers())
        if (m->isTrackStart() && m->absTime() == start + 60000) trackAtCut = m->rgn() == &right;
    EXPECT_TRUE(trackAtCut);
    EXPECT_EQ(doc.numTracks(), 3u);
}

// A track start made by a cut or added by the user is named after the
// number the disc gives it, and its CD-Text title with it.
TEST_F(EditingTest, NewTrackStartsAreNamedAfterTheirTrackNumber) {
    fillDocument(doc, {{100000, 88200}, {100000, 0}, {100000, 0}});
    const int64_t cutAt = region(0).startAbsTime() + 50000;
    ASSERT_TRUE(doc.cutRegion(&region(0), cutAt, true));
    // The second region, now the third, gets a track start after its own.
    SvRegion& second = region(2);
    const int64_t addedAt = second.startAbsTime() + 50000;
    ASSERT_NE(second.addNewMarkerAtAbsPos(addedAt, true, true), nullptr);

    const struct {
        int64_t at;
        int number;
    } cases[] = {{cutAt, 2}, {addedAt, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const SvRegionMarker* track = nullptr;
        for (const SvRegionMarker* m : doc.sortedMarkers())
            if (m->isTrackStart() && m->absTime() == c.at) track = m;
        ASSERT_NE(track, nullptr);
        ASSERT_EQ(track->trkNumber(), c.number);
        EXPECT_EQ(track->name(), "Untitled Track " + std::to_string(c.number));
        ASSERT_NE(track->trackData(), nullptr);
        EXPECT_EQ(track->trackData()->cdTextInfo().title, track->name());
    }
}

TEST_F(EditingTest, CutFadesLongerThanTheirHalfAreDropped) {
    fillDocument(doc, {{100000, 88200}});
    SvRegion& r = region(0);
    r.setAutoFadeIn(false);
    r.setFadeLength(60000, true);
    r.setFadeLength(40000, false);
    ASSERT_TRUE(doc.cutRegion(&r, r.startAbsTime() + 60000, false));
    EXPECT_EQ(region(0).fadeInLength(), 0);
    EXPECT_EQ(region(1).fadeOutLength(), 0);
    EXPECT_EQ(doc.numTracks(), 1u);
}

TEST_F(EditingTest, UniqueRegionNames) {
    fillDocument(doc, {{50000, 88200}, {50000, 0}, {50000, 0}});
    region(0).setName("Take");
    region(1).setName("Take.1");
    region(2).setName("Other");
    const struct {
        std::optional<std::string> name;
        std::optional<std::string> unique;
    } cases[] = {{"Take", "Take.2"}, {"Take.1", "Take.1.1"}, {"Fresh", "Fresh"}, {std::nullopt, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(doc.makeRgnNameUnique(c.name), c.unique);

    // The unique-name flag of reading a region dictionary goes through it.
    const auto dict = region(0).docDict_forUndo(false);
    ASSERT_TRUE(dict.has_value());
    auto plain = SvRegion::fileRegionWithDocDict(*dict, &doc, false, nullptr);
    auto unique = SvRegion::fileRegionWithDocDict(*dict, &doc, true, nullptr);
    EXPECT_EQ(plain->name(), "Take");
    EXPECT_EQ(unique->name(), "Take.2");
}

TEST_F(EditingTest, DeletingOnlyTheFirstTrackStartDoesNothing) {
    fillDocument(doc, {{441000, 88200}});
    SvRegionMarker* index = region(0).addNewMarkerAtAbsPos(region(0).startAbsTime() + 5000, false);
    const int64_t indexID = index->uniqueID_marker();
    doc.dataChange_structure();
    SvRegionMarker* first = doc.sortedMarkers().front();
    doc.selectMarkers({first});
    doc.deleteSelectedMarkers_updateData();
    EXPECT_EQ(doc.sortedMarkers().size(), 2u);
    EXPECT_FALSE(undo.canUndo());

    doc.selectMarkers({first, doc.markerFromUniqueID(indexID)});
    doc.deleteSelectedMarkers_updateData();
    ASSERT_EQ(doc.sortedMarkers().size(), 1u);
    EXPECT_EQ(doc.sortedMarkers().front(), first);
    EXPECT_EQ(undo.undoActionName(), "Delete Marker");
}

TEST_F(EditingTest, ReplacingByBounceKeepsPlaceOffsetAndMarkers) {
    fillDocument(doc, {{100000, 88200}, {100000, 30000}, {100000, 0}});
    SvRegion& middle = region(1);
    middle.addNewMarkerAtAbsPos(middle.startAbsTime() + 40000, false);
    doc.dataChange_structure();
    const int64_t start = middle.startAbsTime();
    const size_t markersBefore = doc.sortedMarkers().size();
    const std::string bounce = makeAudioFile("bounce.wav", cdFormat(100000));

    EXPECT_TRUE(doc.replaceRgnWithBounce(&middle, {bounce}));
    SvRegion& replaced = region(1);
    EXPECT_EQ(replaced.audioFilePath(), bounce);
    EXPECT_EQ(replaced.offsetToPrevRgn(), 30000);
    EXPECT_EQ(replaced.startAbsTime(), start);
    EXPECT_FALSE(replaced.autoFadeIn());
    EXPECT_FALSE(replaced.autoFadeOut());
    EXPECT_EQ(doc.sortedMarkers().size(), markersBefore);
    EXPECT_EQ(replaced.sortedMarkers().back()->absTime(), start + 40000);
    EXPECT_EQ(undo.undoActionName(), "Replace Region with Bounce");
    undo.undo();
    EXPECT_NE(region(1).audioFilePath(), bounce);

    EXPECT_FALSE(doc.replaceRgnWithBounce(&region(1), {(folder / "missing.wav").string()}));
    EXPECT_EQ(doc.rgnArray().size(), 3u);
}

TEST_F(EditingTest, AutomaticFadesComeBackWhereRegionsDoNotOverlap) {
    fillDocument(doc, {{100000, 88200}, {100000, -10000}, {100000, 0}});
    for (const auto& r : doc.rgnArray()) {
        r->setAutoFadeIn(false);
        r->setAutoFadeOut(false);
    }
    // Regions 0 and 1 overlap and keep the crossfade the layout gave them.
    ASSERT_EQ(region(1).fadeInLength(), 10000);
    doc.setAutoFadeIfNotIntersecting();
    const struct {
        bool in, out;
    } expected[] = {{true, false}, {false, true}, {true, false}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(region(i).autoFadeIn(), expected[i].in);
        EXPECT_EQ(region(i).autoFadeOut(), expected[i].out);
    }
}

TEST_F(EditingTest, AddingFilesSortsThemAndAsksAboveTheLimit) {
    fillDocument(doc, {{44100, 88200}});
    const std::vector<std::string> few = {makeAudioFile("b/Track 10.wav", cdFormat(44100)),
                                          makeAudioFile("b/Track 9.wav", cdFormat(44100))};
    EXPECT_EQ(doc.addRgnsAtIndex_withSinglePaths(0, few), 2u);
    EXPECT_EQ(region(0).name(), "Track 9");  // file-name order, not byte order
    EXPECT_EQ(region(1).name(), "Track 10");
    EXPECT_EQ(undo.undoActionName(), "Add Regions");
    EXPECT_EQ(doc.numTracks(), 3u);
    EXPECT_TRUE(importAlerts.limitQuestions.empty());

    const std::vector<std::string> many = makeFiles("many", 250);
    importAlerts.acceptLimit = false;
    EXPECT_EQ(doc.addRgnsAtEnd_withSinglePaths(many), 0u);
    EXPECT_EQ(importAlerts.limitQuestions.size(), 1u);
    EXPECT_EQ(importAlerts.limitQuestions.front(), "Only the first 200 audio files will be imported");
    EXPECT_EQ(doc.rgnArray().size(), 3u);
    importAlerts.acceptLimit = true;
    EXPECT_EQ(doc.addRgnsAtEnd_withSinglePaths(many), 200u);
    EXPECT_EQ(doc.rgnArray().size(), 203u);
    EXPECT_EQ(doc.addOneRgnAtEnd_withSinglePath((folder / "none.wav").string()), 0u);
}

TEST_F(EditingTest, DroppedFoldersAreWalkedUpToTheLimit) {
    const std::vector<std::string> files = makeFiles("drop/deep/er", 1500);
    const std::string loose = makeAudioFile("loose.wav", cdFormat(44100));
    importAlerts.acceptLimit = false;
    EXPECT_TRUE(SvDocData::audioImportAllowed());
    EXPECT_EQ(doc.waveView_acceptArrayOfPaths_local({(folder / "drop").string(), (folder / "gone").string()}), 0u);
    // More than 1000 paths collected, so the 200-file question came up.
    EXPECT_EQ(importAlerts.limitQuestions.size(), 1u);
    EXPECT_TRUE(SvDocData::audioImportAllowed());

    EXPECT_EQ(doc.waveView_acceptArrayOfPaths_local({loose, (folder / "gone").string()}), 1u);
    EXPECT_EQ(doc.rgnArray().size(), 1u);
}

TEST_F(EditingTest, DropImportsAfterTheDragHasEnded) {
    fillDocument(doc, {{44100, 88200}, {44100, 0}});
    const std::string path = makeAudioFile("dropped.wav", cdFormat(44100));
    platform::foundation::ManualRunLoop loop;
    platform::foundation::setMainRunLoop(&loop);
    doc.waveView_acceptArrayOfPaths({path}, 1);
    EXPECT_EQ(doc.rgnArray().size(), 2u);
    loop.advance(std::chrono::milliseconds(399));
    EXPECT_EQ(doc.rgnArray().size(), 2u);
    loop.advance(std::chrono::milliseconds(1));
    ASSERT_EQ(doc.rgnArray().size(), 3u);
    EXPECT_EQ(region(1).audioFilePath(), path);
    platform::foundation::setMainRunLoop(nullptr);
}

}  // namespace
