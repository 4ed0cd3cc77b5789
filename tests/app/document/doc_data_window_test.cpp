#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "platform/foundation/notification_center.h"
#include "tests/app/document/test_support.h"

namespace {

using doctest::cdFormat;
using doctest::DocumentTest;
using platform::foundation::NotificationCenter;

class RecordingWaveHandler : public SvWaveHandler {
public:
    std::vector<std::string> calls;
    bool makeRedBookCompliant() const override { return false; }
    SvRegion* responsabilityRgn_atPos(int64_t, bool) override { return nullptr; }
    float locPixelsFromAudioFrames(int64_t) const override { return 0.0f; }
    void doSelectRegion(SvRegion*) override { calls.push_back("select region"); }
    void doDeselectRegion(SvRegion*) override { calls.push_back("deselect region"); }
    void selectionDidChange_markers() override { calls.push_back("markers changed"); }
    void invalidateMarkerBars() override { calls.push_back("marker bars"); }
    void resetMainViewCache(SvRegion*) override { calls.push_back("reset cache"); }
};

class RecordingChains : public SvPluginChains {
public:
    std::vector<std::pair<std::string, const void*>> calls;
    void pluginOwnerNameWasChanged(const void* owner) override { calls.push_back({"renamed", owner}); }
    void closeEditors(const void* owner) override { calls.push_back({"close", owner}); }
    void openEditorsIfPending(const void* owner) override { calls.push_back({"open", owner}); }
};

class DocumentWindowTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SvSetPluginChains(&chains);
    }
    void TearDown() override {
        SvSetPluginChains(nullptr);
        DocumentTest::TearDown();
    }
    RecordingChains chains;
};

TEST_F(DocumentWindowTest, InvalidateNotificationsCutWeakReferences) {
    auto doc = std::make_unique<SvDocData>();
    fillDocument(*doc, {{44100, 88200}});
    // A region kept outside the document, as a copy would be.
    std::unique_ptr<SvRegion> loose = makeRegion(*doc, 44100, 0);
    ASSERT_EQ(loose->docData(), doc.get());
    const SvRegion* inside = doc->rgnArray()[0].get();

    std::vector<std::string> order;
    bool told = false;
    doc->addReceiver_invalidateDocDataRef(this, [&] { told = true; });
    NotificationCenter::defaultCenter().addObserver(this, SvNotification_invalidatePiPathRef, nullptr,
                                                    [&](const platform::foundation::Notification& n) {
                                                        order.push_back(n.sender == inside ? "region" : "other");
                                                    });
    const void* docAddress = doc.get();
    NotificationCenter::defaultCenter().addObserver(this, SvNotification_invalidateDocDataRef, docAddress,
                                                    [&](const platform::foundation::Notification&) {
                                                        order.push_back("document data");
                                                    });
    doc.reset();
    NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_TRUE(told);
    EXPECT_EQ(loose->docData(), nullptr);
    // The mix chain's owner goes first, then the document's weak holders,
    // then the regions as they are freed.
    EXPECT_EQ(order, (std::vector<std::string>{"other", "document data", "region"}));
}

TEST_F(DocumentWindowTest, WaveHandlerGoingAwayIsDropped) {
    SvDocData doc;
    RecordingWaveHandler handler;
    RecordingWaveHandler other;
    doc.setWaveHandler(&handler);
    other.send_invalidateWaveHandlerRef();
    EXPECT_EQ(doc.waveHandler(), &handler);
    handler.send_invalidateWaveHandlerRef();
    EXPECT_EQ(doc.waveHandler(), nullptr);
    doc.setWaveHandler(&other);
    doc.setWaveHandler(nullptr);
    EXPECT_EQ(doc.waveHandler(), nullptr);
}

TEST_F(DocumentWindowTest, SelectionAndEditorsGoThroughTheWindow) {
    SvDocData doc;
    RecordingWaveHandler handler;
    doc.setWaveHandler(&handler);
    fillDocument(doc, {{441000, 88200}, {441000, 0}});
    doc.doSelectRegion1(doc.rgnArray()[0].get());
    doc.doDeselectAllRegions1();
    doc.doSelectMarker1(doc.sortedMarkers()[1]);
    EXPECT_TRUE(doc.sortedMarkers()[1]->markerIsSelected());
    doc.doDeselectAllMarkers1();
    EXPECT_FALSE(doc.sortedMarkers()[1]->markerIsSelected());
    doc.selectMarkers({doc.sortedMarkers()[0]});
    doc.unselectAllMarkers();
    doc.resetMainViewCache();
    EXPECT_EQ(handler.calls,
              (std::vector<std::string>{"select region", "deselect region", "deselect region", "markers changed",
                                        "markers changed", "marker bars", "marker bars", "reset cache",
                                        "reset cache"}));

    doc.closeAllEditors();
    doc.openPendingEditors();
    const void* first = doc.rgnArray()[0].get();
    const void* second = doc.rgnArray()[1].get();
    using Call = std::pair<std::string, const void*>;
    EXPECT_EQ(chains.calls, (std::vector<Call>{{"close", first}, {"close", second}, {"close", &doc},
                                               {"open", first}, {"open", second}, {"open", &doc}}));
    doc.takeRgnArray();
}

TEST_F(DocumentWindowTest, RegionRenameFilterAndFileChange) {
    SvDocData doc;
    fillDocument(doc, {{441000, 88200}});
    SvRegion& region = *doc.rgnArray()[0];
    region.setName(region.name());
    EXPECT_TRUE(chains.calls.empty());
    region.setName("Encore");
    ASSERT_EQ(chains.calls.size(), 1u);
    EXPECT_EQ(chains.calls[0].second, &region);

    // The sorted list: nothing keeps it, a filter keeps the given markers.
    SvRegionMarker* index = region.addNewMarkerAtAbsPos(200000, false);
    doc.dataChange_structure();
    ASSERT_EQ(region.sortedMarkers().size(), 2u);
    region.setSortedMarkers(std::nullopt);
    EXPECT_EQ(region.sortedMarkers().size(), 2u);
    region.filterMarkers({index});
    EXPECT_EQ(region.sortedMarkers(), (std::vector<SvRegionMarker*>{index}));

    // Another file: trims and markers stay; a missing file changes nothing.
    region.setTrimLength(1000, false);
    const std::string other = makeAudioFile("other.wav", cdFormat(500000));
    SvAudioFile* before = region.audioFile();
    EXPECT_FALSE(region.changeAudioFileTo((folder / "missing.wav").string()));
    EXPECT_EQ(region.audioFile(), before);
    EXPECT_TRUE(region.changeAudioFileTo(other));
    EXPECT_EQ(region.audioFilePath(), other);
    EXPECT_EQ(region.trimAtEnd(), 1000);
    EXPECT_EQ(region.audioLength(), 499000);
    EXPECT_EQ(region.markerFromUniqueID(index->uniqueID_marker()), index);
    EXPECT_EQ(region.audioFile()->numUserRgns(), 1);
    EXPECT_TRUE(region.changeAudioFileTo(other));
    EXPECT_EQ(region.audioFile()->numUserRgns(), 1);
    doc.takeRgnArray();
}

TEST_F(DocumentWindowTest, MarkerExtentAndDeletion) {
    SvDocData doc;
    SvUndoManager undo;
    doc.setupUndo(&undo);
    fillDocument(doc, {{441000, 88200}});
    doc.setSilenceAtEnd(1000);
    SvRegion& region = *doc.rgnArray()[0];
    SvRegionMarker* a = region.addNewMarkerAtAbsPos(200000, false, true);
    undo.endEventGrouping();
    EXPECT_EQ(undo.undoActionName(), "Add Marker");
    SvRegionMarker* b = region.addNewMarkerAtAbsPos(300000, false);
    doc.dataChange_structure();
    EXPECT_EQ(a->trkIndexStart(), 200000);
    EXPECT_EQ(a->rgnIndexLength(), 100000);
    EXPECT_EQ(b->rgnIndexLength(), 88200 + 441000 + 1000 - 300000);

    b->doDelete();
    EXPECT_EQ(region.audioMarkers().size(), 1u);
    undo.undo();  // the recorded addition of a
    EXPECT_TRUE(region.audioMarkers().empty());
    doc.cleanupUndo();
    doc.takeRgnArray();
}

}  // namespace
