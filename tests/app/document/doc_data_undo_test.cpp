#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "tests/app/document/test_support.h"

namespace {

using doctest::DocumentTest;

// A document that counts the refreshes it is asked for.
class CountingHost : public SvDocumentHost {
public:
    int structureRefreshes = 0;
    int graphRefreshes = 0;
    SvUndoManager* handedOver = nullptr;
    void dataChange_structure() override { ++structureRefreshes; }
    void dataChange_rgnGraph(bool) override { ++graphRefreshes; }
    void setUndoManager(SvUndoManager* manager) override { handedOver = manager; }
};

class DocumentUndoTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        doc.setDocument(&host);
        ASSERT_NE(doc.undoManager(), nullptr);
        fillDocument(doc, {{441000, 88200}, {441000, 88200}, {441000, 88200}});
    }
    void TearDown() override {
        doc.setDocument(nullptr);
        doc.takeRgnArray();
        DocumentTest::TearDown();
    }
    SvUndoManager& undo() { return *doc.undoManager(); }
    // One user action: what it registers becomes one undo step.
    void edit(const std::function<void()>& action) {
        action();
        undo().endEventGrouping();
    }
    SvRegion& region(size_t i) { return *doc.rgnArray().at(i); }

    CountingHost host;
    SvDocData doc;
};

TEST_F(DocumentUndoTest, TheDocumentGetsTheUndoManagerItsDataMade) {
    EXPECT_EQ(host.handedOver, doc.undoManager());
    doc.setDocument(nullptr);
    EXPECT_EQ(host.handedOver, nullptr);
    EXPECT_EQ(doc.undoManager(), nullptr);
}

// Every kind of region change, undone and redone, with its action name.
TEST_F(DocumentUndoTest, RegionChangesUndoAndRedoWithTheirNames) {
    using Read = std::function<std::vector<double>(SvRegion&)>;
    using Change = std::function<void(SvRegion&)>;
    struct Case {
        int type;
        const char* actionName;
        Change change;
        Read read;
        bool structural;
    };
    const Read offset = [](SvRegion& r) { return std::vector<double>{double(r.offsetToPrevRgn())}; };
    const Read trimBegin = [](SvRegion& r) { return std::vector<double>{double(r.trimAtBegin())}; };
    const Read trimEnd = [](SvRegion& r) { return std::vector<double>{double(r.trimAtEnd())}; };
    // A fade edit switches the automatic fade off; undo gives it back.
    const Read fadeIn = [](SvRegion& r) {
        return std::vector<double>{double(r.fadeInLength()), double(r.autoFadeIn())};
    };
    const Read fadeOut = [](SvRegion& r) {
        return std::vector<double>{double(r.fadeOutLength()), double(r.autoFadeOut())};
    };
    const auto curve = [](const SvFadeCurve& c) { return std::vector<double>{c.x1(), c.y1(), c.x2(), c.y2()}; };
    const Case cases[] = {
        {1, "Shift Region", [](SvRegion& r) { r.setOffsetToPrevRgn(44100); }, offset, true},
        {2, "Trim Start", [](SvRegion& r) { r.setTrimLength(1000, true); }, trimBegin, true},
        {3, "Trim End", [](SvRegion& r) { r.setTrimLength(2000, false); }, trimEnd, true},
        {4, "Trim Start", [](SvRegion& r) { r.setTrimLength_noShift(3000, true); }, trimBegin, true},
        {5, "Trim End", [](SvRegion& r) { r.setTrimLength_noShift(4000, false); }, trimEnd, true},
        {6, "Change Fade-in Length", [](SvRegion& r) {
             r.setAutoFadeIn(false);
             r.setFadeLength(22050, true);
         }, fadeIn, false},
        {7, "Change Fade-out Length", [](SvRegion& r) {
             r.setAutoFadeOut(false);
             r.setFadeLength(11025, false);
         }, fadeOut, false},
        {8, "Change Fade-in Curve", [](SvRegion& r) { r.fadeInCurve().set2pntsParam(0.1, 0.2, 0.3, 0.4); },
         [&](SvRegion& r) { return curve(r.fadeInCurve()); }, false},
        {9, "Change Fade-out Curve", [](SvRegion& r) { r.fadeOutCurve().set2pntsParam(0.6, 0.7, 0.8, 0.9); },
         [&](SvRegion& r) { return curve(r.fadeOutCurve()); }, false},
        {10, "Change Region Gain", [](SvRegion& r) { r.setGain(0.5, 1); },
         [](SvRegion& r) { return std::vector<double>{r.gainForChannel(0), r.gainForChannel(1)}; }, false},
        {11, "Trim Start",
         [](SvRegion& r) {
             r.setTrimLength(5000, true);
             r.setOffsetToPrevRgn(0);
         },
         [](SvRegion& r) { return std::vector<double>{double(r.trimAtBegin()), double(r.offsetToPrevRgn())}; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::vector<double> before = c.read(region(1));
        edit([&] {
            const auto record = doc.undoMgr_rgnWillChange(&region(1), c.type);
            ASSERT_TRUE(record.has_value());
            c.change(region(1));
            doc.undoMgr_rgnDidChange(record);
            doc.dataChange_structure();
        });
        const std::vector<double> after = c.read(region(1));
        ASSERT_NE(before, after);
        EXPECT_EQ(undo().undoActionName(), c.actionName);

        const int structureBefore = host.structureRefreshes;
        const int graphBefore = host.graphRefreshes;
        undo().undo();
        EXPECT_EQ(c.read(region(1)), before);
        EXPECT_EQ(undo().redoActionName(), c.actionName);
        EXPECT_EQ(host.structureRefreshes > structureBefore, c.structural);
        EXPECT_EQ(host.graphRefreshes > graphBefore, !c.structural);
        undo().redo();
        EXPECT_EQ(c.read(region(1)), after);
        undo().undo();
        EXPECT_EQ(c.read(region(1)), before);
        undo().removeAllActions();
    }
}

TEST_F(DocumentUndoTest, UnchangedOrUnknownEditsRegisterNothing) {
    edit([&] {
        auto record = doc.undoMgr_rgnWillChange(&region(0), kSvRgnChange_fadeInLength);
        region(0).setFadeLength(region(0).fadeInLength(), true);
        doc.undoMgr_rgnDidChange(record);
        record = doc.undoMgr_rgnWillChange(&region(0), kSvRgnChange_gain);
        region(0).setGain(region(0).gainForChannel(0), 0);
        doc.undoMgr_rgnDidChange(record);
        doc.undoMgr_rgnsWillMove();
        doc.undoMgr_rgnsDidMove();
        doc.undoMgr_markersPositionDidMove(doc.undoMgr_markersWillChange({}));
    });
    EXPECT_FALSE(undo().canUndo());
    EXPECT_FALSE(doc.undoMgr_rgnWillChange(&region(0), 0).has_value());
    EXPECT_FALSE(doc.undoMgr_rgnWillChange(&region(0), 12).has_value());
    EXPECT_FALSE(doc.undoMgr_rgnWillChange(nullptr, 1).has_value());
    // A record whose region index is gone does nothing.
    SvRgnChangeRecord stale{kSvRgnChange_trimAtBegin, 7, int64_t{0}, std::nullopt};
    doc.undoMgr_rgnChange_undo(stale);
    doc.undoMgr_rgnDidChange(stale);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(DocumentUndoTest, MovesOfSeveralRegionsAreOneStep) {
    edit([&] {
        doc.undoMgr_rgnsWillMove();
        region(1).setOffsetToPrevRgn(10000);
        region(2).setOffsetToPrevRgn(-20000);
        doc.dataChange_structure();
        doc.undoMgr_rgnsDidMove();
    });
    EXPECT_EQ(undo().undoActionName(), "Move Regions");
    const int64_t movedStart = region(2).startAbsTime();
    undo().undo();
    EXPECT_EQ(region(1).offsetToPrevRgn(), 88200);
    EXPECT_EQ(region(2).offsetToPrevRgn(), 88200);
    EXPECT_EQ(region(2).startAbsTime(), 88200 + 441000 + 88200 + 441000 + 88200);
    undo().redo();
    EXPECT_EQ(region(2).startAbsTime(), movedStart);

    edit([&] {
        doc.undoMgr_rgnsWillMove();
        region(0).setOffsetToPrevRgn(100000);
        doc.dataChange_structure();
        doc.undoMgr_rgnsDidMove();
    });
    EXPECT_EQ(undo().undoActionName(), "Move Region");
}

TEST_F(DocumentUndoTest, DeletedRegionComesBackAtItsIndexWithMarkersAndPlugIns) {
    SvRegion& middle = region(1);
    middle.setName("Middle");
    middle.setPiSpecs({platform::foundation::PropertyList(platform::foundation::PlistDictionary{})});
    SvRegionMarker* index = middle.addNewMarkerAtAbsPos(middle.startAbsTime() + 50000, false);
    const int64_t indexID = index->uniqueID_marker();
    doc.dataChange_structure();
    middle.setSelected(true);
    edit([&] { doc.deleteSelectedRgns_updateData(); });
    ASSERT_EQ(doc.rgnArray().size(), 2u);
    EXPECT_EQ(undo().undoActionName(), "Delete Region");

    undo().undo();
    ASSERT_EQ(doc.rgnArray().size(), 3u);
    EXPECT_EQ(region(1).name(), "Middle");
    EXPECT_EQ(region(1).piSpecs().size(), 1u);
    SvRegionMarker* back = doc.markerFromUniqueID(indexID);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->rgn(), &region(1));
    EXPECT_EQ(back->absTime(), region(1).startAbsTime() + 50000);
    undo().redo();
    EXPECT_EQ(doc.rgnArray().size(), 2u);
    EXPECT_EQ(doc.markerFromUniqueID(indexID), nullptr);
}

TEST_F(DocumentUndoTest, CutIsUndoneAsOneStepAndRedoneAgain) {
    const int64_t start = region(1).startAbsTime();
    const std::string name = region(1).name();
    edit([&] { ASSERT_TRUE(doc.cutRegion(&region(1), start + 100000, true)); });
    ASSERT_EQ(doc.rgnArray().size(), 4u);
    EXPECT_EQ(undo().undoActionName(), "Cut Region");
    undo().undo();
    ASSERT_EQ(doc.rgnArray().size(), 3u);
    EXPECT_EQ(region(1).name(), name);
    EXPECT_EQ(region(1).startAbsTime(), start);
    EXPECT_EQ(region(1).audioLength(), 441000);
    EXPECT_EQ(region(1).trimAtBegin(), 0);
    undo().redo();
    ASSERT_EQ(doc.rgnArray().size(), 4u);
    EXPECT_EQ(region(1).audioLength(), 100000);
    EXPECT_EQ(region(2).startAbsTime(), start + 100000);
    EXPECT_EQ(region(2).name(), name + ".1");
}

TEST_F(DocumentUndoTest, UndoingSeveralInsertionsRebuildsOnceAfterTheGroup) {
    const std::vector<std::string> paths = {makeAudioFile("a.wav", doctest::cdFormat(44100 * 3)),
                                            makeAudioFile("b.wav", doctest::cdFormat(44100 * 3)),
                                            makeAudioFile("c.wav", doctest::cdFormat(44100 * 3))};
    edit([&] { EXPECT_EQ(doc.addRgnsAtEnd_withSinglePaths(paths), 3u); });
    EXPECT_EQ(undo().undoActionName(), "Add Regions");
    EXPECT_EQ(doc.rgnArray().size(), 6u);
    const int before = host.structureRefreshes;
    undo().undo();
    EXPECT_EQ(doc.rgnArray().size(), 3u);
    EXPECT_EQ(host.structureRefreshes - before, 1);
    EXPECT_FALSE(SvDocData::atUndoOrRedo());
    undo().redo();
    EXPECT_EQ(doc.rgnArray().size(), 6u);
}

TEST_F(DocumentUndoTest, DeletedMarkersReturnWithTheirIdentifiers) {
    std::vector<int64_t> ids;
    for (int64_t offset : {30000, 60000, 90000}) {
        SvRegionMarker* m = region(1).addNewMarkerAtAbsPos(region(1).startAbsTime() + offset, false);
        ids.push_back(m->uniqueID_marker());
    }
    doc.dataChange_structure();
    std::vector<SvRegionMarker*> chosen;
    for (int64_t id : ids) chosen.push_back(doc.markerFromUniqueID(id));
    // The first track start is chosen too, but never deleted nor recorded.
    SvRegionMarker* first = doc.sortedMarkers().front();
    ASSERT_TRUE(first->isFirstTrackStart());
    chosen.push_back(first);
    doc.selectMarkers(chosen);
    edit([&] { doc.deleteSelectedMarkers_updateData(); });
    EXPECT_EQ(undo().undoActionName(), "Delete Markers");
    for (int64_t id : ids) EXPECT_EQ(doc.markerFromUniqueID(id), nullptr);
    EXPECT_EQ(doc.sortedMarkers().front(), first);

    undo().undo();
    for (size_t i = 0; i < ids.size(); ++i) {
        SvRegionMarker* m = doc.markerFromUniqueID(ids[i]);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->absTime(), region(1).startAbsTime() + 30000 * int64_t(i + 1));
    }
    undo().redo();
    for (int64_t id : ids) EXPECT_EQ(doc.markerFromUniqueID(id), nullptr);
    EXPECT_EQ(doc.markerFromUniqueID(first->uniqueID_marker()), first);
}

TEST_F(DocumentUndoTest, MarkerMovesPausesAndAdditions) {
    SvRegionMarker* index = region(1).addNewMarkerAtAbsPos(region(1).startAbsTime() + 30000, false);
    const int64_t id = index->uniqueID_marker();
    edit([&] {
        doc.dataChange_marker();
        doc.undoMgr_markerWasAdded(index);
    });
    EXPECT_EQ(undo().undoActionName(), "Add Marker");

    // Move it into the next region.
    edit([&] {
        const auto records = doc.undoMgr_oneMarkerWillChange(index);
        index->updateRgnOwnership_noUpdate_toRgn(&region(2), 1234, false);
        doc.dataChange_marker();
        doc.undoMgr_markersPositionDidMove(records);
    });
    EXPECT_EQ(undo().undoActionName(), "Move Marker");
    SvRegionMarker* track = doc.sortedMarkers().at(1);
    ASSERT_TRUE(track->isTrackStart());
    const int64_t pause = track->storedPauseLength();
    edit([&] {
        const auto records = doc.undoMgr_oneMarkerWillChange(track);
        track->setPauseLength(pause + 588);
        doc.dataChange_marker();
        doc.undoMgr_markersPauseLenDidChange(records);
    });
    EXPECT_EQ(undo().undoActionName(), "Change Pause Length");

    undo().undo();
    EXPECT_EQ(track->storedPauseLength(), pause);
    undo().undo();
    index = doc.markerFromUniqueID(id);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->rgn(), &region(1));
    EXPECT_EQ(index->absTime(), region(1).startAbsTime() + 30000);
    undo().undo();
    EXPECT_EQ(doc.markerFromUniqueID(id), nullptr);
    undo().redo();
    undo().redo();
    index = doc.markerFromUniqueID(id);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->rgn(), &region(2));
    EXPECT_EQ(index->indexPosition(), 1234);
}

TEST_F(DocumentUndoTest, SavingEmptiesTheHistory) {
    edit([&] {
        doc.undoMgr_rgnsWillMove();
        region(1).setOffsetToPrevRgn(0);
        doc.undoMgr_rgnsDidMove();
    });
    ASSERT_TRUE(undo().canUndo());
    doc.undoMgr_documentWasSaved();
    EXPECT_FALSE(undo().canUndo());
    EXPECT_FALSE(undo().canRedo());
}

}  // namespace
