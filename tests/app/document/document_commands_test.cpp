// Document commands: the enabling rules, what performing starts, the pause
// setter and the disc-image save panel's refusal of open documents.

#include "app/document/document_commands.h"

#include <gtest/gtest.h>

#include "app/document/undo_records.h"
#include "tests/app/document/document_fixture.h"

namespace {

using platform::documents::SaveOperation;

class RecordingCommandServices : public SvDocCommandServices {
public:
    bool free = true;
    bool burnRunning = false;
    std::vector<std::string> calls;
    std::optional<SvPauseSetting> pauseSetting;
    std::vector<std::string> filesToAdd;
    std::vector<SvTrackMarker*> previewTracks;
    int64_t previewUntil = -1;

    bool engineIsFree() override { return free; }
    bool burnIsRunning() override { return burnRunning; }
    void bounceDisc(SvDocument&) override { calls.push_back("bounceDisc"); }
    void bounceRegions(SvDocument&, const std::vector<SvRegion*>& r) override {
        calls.push_back("bounceRegions " + std::to_string(r.size()));
    }
    void showRegionInfo(SvDocument&, SvRegion& region) override { calls.push_back("regionInfo " + region.name()); }
    void showDiscInfo(SvDocument&, bool cdText) override { calls.push_back(cdText ? "cdText" : "discInfo"); }
    std::optional<SvPauseSetting> runPauseSetter(SvDocument&) override { return pauseSetting; }
    void setupPreviewTracks(SvDocument&, const std::vector<SvTrackMarker*>& tracks, int64_t until) override {
        previewTracks = tracks;
        previewUntil = until;
    }
    std::vector<std::string> chooseFilesToImport() override { return filesToAdd; }
};

// Three regions of ten seconds: the second after a gap of two seconds, the
// third right after the second. Each starts a track.
class DocCommandsTest : public doctest::DocumentObjectTest {
protected:
    void SetUp() override {
        DocumentObjectTest::SetUp();
        SvSetDocCommandServices(&services);
        document = std::make_unique<SvDocument>();
        fillDocument(document->docData(), {{441000, 88200}, {441000, 88200}, {441000, 0}});
        document->docData().rgnArray()[1]->regionMarkers()[0]->setPauseLength(88200);
        document->docData().rgnArray()[2]->regionMarkers()[0]->setPauseLength(0);
        document->docData().dataChange_structure();
        document->makeWindowControllers();
        window = windows.back();
        ASSERT_EQ(document->docData().numTracks(), 3u);
    }
    void TearDown() override {
        document.reset();
        SvSetDocCommandServices(nullptr);
        DocumentObjectTest::TearDown();
    }
    SvTrackMarker* track(int number) { return document->docData().tracksArray()[number - 1].get(); }
    void selectRegions(std::initializer_list<int> indexes) {
        for (int i : indexes) document->docData().rgnArray()[i]->setSelected(true);
    }

    RecordingCommandServices services;
    std::unique_ptr<SvDocument> document;
    doctest::RecordingWindow* window = nullptr;
};

TEST_F(DocCommandsTest, EngineCommandsAreDisabledWhileTheEngineIsBusy) {
    selectRegions({0});
    window->tracks = {track(2)};
    SvDocCommands commands(*document);
    using Command = bool (SvDocCommands::*)(bool);
    struct Case {
        const char* name;
        Command command;
        bool whenFree;
        bool whenBusy;
    };
    const Case cases[] = {
        {"burn", &SvDocCommands::docCommand_burnDisc, true, false},
        {"normalize", &SvDocCommands::docCommand_normalizeRegion, true, false},
        {"bounce disc", &SvDocCommands::docCommand_bounceDisc, true, false},
        {"bounce region", &SvDocCommands::docCommand_bounceRegion, true, false},
        {"bounce track", &SvDocCommands::docCommand_bounceTrack, true, false},
        {"disc image", &SvDocCommands::docCommand_saveDiscImage, true, false},
        {"check disc", &SvDocCommands::docCommand_checkDiscClipping, true, false},
        {"check region", &SvDocCommands::docCommand_checkRegionClipping, true, false},
        {"disc options", &SvDocCommands::docCommand_discOptions, true, true},
        {"cd text", &SvDocCommands::docCommand_cdTextOptions, true, true},
        {"region info", &SvDocCommands::docCommand_regionInfo, true, true},
        {"mastering", &SvDocCommands::docCommand_masteringInfo, true, true},
        {"text info", &SvDocCommands::docCommand_saveTextInfo, true, true},
        {"print", &SvDocCommands::docCommand_printTextInfo, true, true},
        {"preview disc", &SvDocCommands::docCommand_previewDisc, true, true},
        {"preview track", &SvDocCommands::docCommand_previewTrack, true, true},
        {"pauses", &SvDocCommands::docCommand_setAllPauses, true, true},
        {"track start", &SvDocCommands::docCommand_insertTrackStart, true, true},
        {"index point", &SvDocCommands::docCommand_insertIndexPoint, true, true},
        {"record", &SvDocCommands::docCommand_recordAudioFile, false, false},
        {"fade in", &SvDocCommands::docCommand_editFadeIn, false, false},
        {"fade out", &SvDocCommands::docCommand_editFadeOut, false, false},
        {"add", &SvDocCommands::docCommand_addRegion, true, true},
        {"meter", &SvDocCommands::docCommand_levelmeter, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.free = true;
        EXPECT_EQ((commands.*c.command)(true), c.whenFree);
        services.free = false;
        EXPECT_EQ((commands.*c.command)(true), c.whenBusy);
    }
    services.free = true;
    services.burnRunning = true;
    EXPECT_FALSE(commands.docCommand_burnDisc(true));
    EXPECT_FALSE(commands.docCommand_burnDisc(false));  // refused when performing too
    services.burnRunning = false;
    EXPECT_TRUE(commands.docCommand_burnDisc(false));
    EXPECT_EQ(window->burns, 1);
}

TEST_F(DocCommandsTest, SelectionDecidesRegionTrackAndIndexCommands) {
    SvDocCommands commands(*document);
    EXPECT_FALSE(commands.docCommand_regionInfo(true));
    EXPECT_FALSE(commands.docCommand_bounceRegion(true));
    EXPECT_FALSE(commands.docCommand_previewTrack(true));
    selectRegions({0, 1});
    EXPECT_FALSE(commands.docCommand_regionInfo(true));  // two regions
    EXPECT_TRUE(commands.docCommand_bounceRegion(true));
    document->docData().rgnArray()[1]->setSelected(false);
    document->docData().rgnArray()[0]->setName("One");
    EXPECT_TRUE(commands.docCommand_regionInfo(true));
    commands.regionInfo();
    commands.bounceRegion();
    EXPECT_EQ(services.calls, (std::vector<std::string>{"regionInfo One", "bounceRegions 1"}));
    EXPECT_EQ(window->broughtToFront, 1);

    // The generic validation by menu tag.
    struct Case {
        int tag;
        bool before;  // one region selected, no tracks or index points
        bool after;   // also a track and an index point selected, engine busy
    };
    const Case cases[] = {{1, true, false}, {2, true, true}, {3, true, true}, {4, false, true},
                          {10, false, true}, {0, true, true}, {7, true, true}};
    for (const Case& c : cases) EXPECT_EQ(commands.docCommand_validateCommand(c.tag), c.before) << c.tag;
    window->tracks = {track(2)};
    window->indexPoints = {track(2)->marker()};
    services.free = false;
    for (const Case& c : cases) EXPECT_EQ(commands.docCommand_validateCommand(c.tag), c.after) << c.tag;
}

TEST_F(DocCommandsTest, EmptyDiscDisablesAudioCommands) {
    SvDocument empty;
    SvDocCommands commands(empty);
    EXPECT_FALSE(commands.docCommand_bounceDisc(true));
    EXPECT_FALSE(commands.docCommand_burnDisc(true));
    EXPECT_FALSE(commands.docCommand_previewDisc(true));
    EXPECT_FALSE(commands.docCommand_setAllPauses(true));
    EXPECT_FALSE(commands.docCommand_insertTrackStart(true));
    EXPECT_FALSE(commands.docCommand_validateCommand(2));
    EXPECT_TRUE(commands.docCommand_discOptions(true));
}

TEST_F(DocCommandsTest, PreviewsHandTracksToThePlayer) {
    SvDocCommands commands(*document);
    commands.previewDisc();
    EXPECT_EQ(services.previewTracks, (std::vector<SvTrackMarker*>{track(1), track(2), track(3)}));
    EXPECT_EQ(services.previewUntil, document->docData().audioLength());
    window->tracks = {track(3)};
    commands.previewTrack();
    EXPECT_EQ(services.previewTracks, std::vector<SvTrackMarker*>{track(3)});
    EXPECT_EQ(services.previewUntil, 0);
}

TEST_F(DocCommandsTest, PauseSetterSkipsTrackOneAndOptionallyTracksWithoutPause) {
    SvDocData& data = document->docData();
    const int64_t firstPause = track(1)->pauseLength();
    window->tracks = {track(1), track(2), track(3)};
    services.pauseSetting = SvPauseSetting{44100, true, false};
    SvDocCommands commands(*document);
    commands.setAllPauses();
    EXPECT_EQ(track(1)->pauseLength(), firstPause);
    EXPECT_EQ(track(2)->pauseLength(), 44100);
    EXPECT_EQ(track(3)->pauseLength(), 0);  // had no pause: left alone
    EXPECT_EQ(window->durationUpdates, 1);
    ASSERT_TRUE(document->undoManager().canUndo());
    EXPECT_EQ(document->undoManager().undoActionName(), "Change Pause Length");
    document->undoManager().undo();
    EXPECT_EQ(data.tracksArray()[1]->pauseLength(), 88200);

    // Without ignoring gaps every selected track but the first changes;
    // shifting moves the region that starts at the track start.
    SvRegion* second = data.rgnArray()[1].get();
    const int64_t firstStop = data.rgnArray()[0]->stopAbsTime();
    window->tracks = {track(2), track(3)};
    services.pauseSetting = SvPauseSetting{22050, false, true};
    commands.setAllPauses();
    EXPECT_EQ(track(2)->pauseLength(), 22050);
    EXPECT_EQ(track(3)->pauseLength(), 22050);
    EXPECT_EQ(second->startAbsTime(), firstStop + 22050);

    // Cancel in the dialog changes nothing.
    services.pauseSetting.reset();
    commands.setAllPauses();
    EXPECT_EQ(track(2)->pauseLength(), 22050);
    EXPECT_EQ(window->durationUpdates, 3);
}

TEST_F(DocCommandsTest, AddRegionAppendsTheChosenFiles) {
    services.filesToAdd = {makeAudioFile("added.wav", doctest::cdFormat(441000))};
    SvDocCommands commands(*document);
    commands.addAudioFile();
    ASSERT_EQ(document->docData().rgnArray().size(), 4u);
    EXPECT_EQ(document->docData().rgnArray()[3]->audioFilePath(), services.filesToAdd[0]);
    services.filesToAdd.clear();
    commands.addAudioFile();
    EXPECT_EQ(document->docData().rgnArray().size(), 4u);
}

TEST_F(DocCommandsTest, DiscImageCannotReplaceAnOpenDocument) {
    const std::string own = path("Own.sv3");
    panels.paths.push_back(own);
    ASSERT_TRUE(document->saveDocumentAs());
    // An ordinary Save As may choose any name, the document's own included.
    panels.paths.push_back(own);
    EXPECT_TRUE(document->saveDocumentAs());
    EXPECT_TRUE(alerts.shown.empty());

    SvDocCommands commands(*document);
    panels.paths.push_back(own);
    commands.saveDiscImage();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0], "The file \"Own.sv3\" is currently open. It can't be replaced. ");
    EXPECT_TRUE(services.calls.empty());
    EXPECT_FALSE(SvIsSavingDiscImage());
    EXPECT_EQ(panels.asked.back(), SaveOperation::SaveTo);
}

TEST_F(DocCommandsTest, RedBookToggleAndMarkerInfo) {
    SvDocCommands commands(*document);
    EXPECT_TRUE(commands.makeCddaCompliant());
    EXPECT_FALSE(commands.makeCddaCompliant());
    commands.showTrackInfo();  // nothing selected: nothing shown
    EXPECT_EQ(window->broughtToFront, 0);
}

}  // namespace
