// The open panels: what they are opened with, what they show, and the
// folders they remember.

#include <gtest/gtest.h>

#include <fstream>

#include "app/document/files/folder_prefs.h"
#include "app/document/files/nav_audio_conv.h"
#include "app/document/files/open_panels.h"
#include "platform/carbon/finder_info.h"
#include "platform/foundation/user_defaults.h"
#include "tests/platform/quicktime/media_tools.h"

namespace carbon = platform::carbon;
namespace fs = std::filesystem;

namespace {

// Answers each panel from a script and keeps what it was opened with.
class ScriptedPanels : public SvOpenPanels {
public:
    SvOpenPanelAnswer answer;
    std::vector<SvOpenPanelSetup> opened;
    std::vector<std::vector<bool>> shown;  // the delegate's answers for `probe`
    std::vector<std::string> probe;
    int validations = 0;
    std::function<void(const SvOpenPanelSetup&)> whileOpen;

    SvOpenPanelAnswer runModal(const SvOpenPanelSetup& setup) override {
        opened.push_back(setup);
        std::vector<bool> answers;
        for (const auto& path : probe) answers.push_back(setup.shouldShowFilename(path));
        shown.push_back(answers);
        if (whileOpen) whileOpen(setup);
        return answer;
    }
    void validateVisibleColumns() override { ++validations; }
};

class OpenPanelsTest : public testing::Test {
protected:
    void SetUp() override {
        SvSetOpenPanels(&panels_);
        SvFolderPrefs::shared().setDefaults(&defaults_);
    }
    void TearDown() override {
        SvSetOpenPanels(nullptr);
        SvFolderPrefs::shared().setDefaults(nullptr);
    }
    fs::path At(const std::string& name) const { return folder_ / name; }
    void Typed(const std::string& name, const char (&type)[5]) {
        std::ofstream(At(name)) << "x";
        ASSERT_EQ(carbon::setTypeAndCreator(At(name), {carbon::fourCharCode(type), 0}), carbon::Status::ok);
    }

    mediatest::MediaFolder folder_;
    platform::foundation::UserDefaults defaults_{folder_ / "preferences.plist"};
    ScriptedPanels panels_;
};

TEST_F(OpenPanelsTest, PanelsOpenWithTheirTextsAndFolders) {
    SvFolderPrefs& prefs = SvFolderPrefs::shared();
    const std::string audioFolder = "/music", documentFolder = "/projects";
    prefs.set_Directory_audioFiles(&audioFolder);
    prefs.set_Directory_svDocFiles(&documentFolder);
    EXPECT_TRUE(SvChooseFilesToImport().empty());
    EXPECT_EQ(SvChooseReplacementFile(true), "");
    EXPECT_EQ(SvChooseReplacementFile(false), "");
    EXPECT_TRUE(SvChooseDocumentsToOpen().empty());

    struct Expected {
        const char* title;
        const char* message;
        const char* prompt;
        bool multiple;
        const std::string& folder;
    } expected[] = {
        {"Import", "Please choose one or more audio files to import.", "Add", true, audioFolder},
        {"Choose File", "Please locate the new audio file.", "", false, audioFolder},
        {"Choose File", "File not found. Please locate it manually.", "", false, audioFolder},
        {"Open Senvola Document", "Please choose a Senvola Document.", "", true, documentFolder},
    };
    ASSERT_EQ(panels_.opened.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const SvOpenPanelSetup& setup = panels_.opened[i];
        EXPECT_EQ(setup.title, expected[i].title);
        EXPECT_EQ(setup.message, expected[i].message);
        EXPECT_EQ(setup.prompt, expected[i].prompt);
        EXPECT_EQ(setup.allowsMultipleSelection, expected[i].multiple);
        EXPECT_EQ(setup.startFolder, expected[i].folder);
        EXPECT_TRUE(setup.resolvesAliases);
        EXPECT_FALSE(setup.treatsFilePackagesAsDirectories);
        EXPECT_TRUE(setup.fileTypes.empty());
        EXPECT_EQ(setup.documentAccessory != nullptr, i == 3);
    }
    // Cancelled panels leave the remembered folders alone.
    EXPECT_EQ(prefs.get_Directory_audioFiles(), audioFolder);
    EXPECT_EQ(prefs.get_Directory_svDocFiles(), documentFolder);
}

TEST_F(OpenPanelsTest, ConfirmedPanelsHandOverPathsAndRememberTheFolder) {
    panels_.answer = {true, {"/music/a.wav", "/music/b.mp3"}, "/music/new"};
    EXPECT_EQ(SvChooseFilesToImport(), (std::vector<std::string>{"/music/a.wav", "/music/b.mp3"}));
    EXPECT_EQ(SvFolderPrefs::shared().get_Directory_audioFiles(), "/music/new");
    EXPECT_EQ(SvChooseReplacementFile(false), "/music/a.wav");

    panels_.answer = {true, {"/projects/x.sv3"}, "/projects/done"};
    std::vector<std::string> result{"kept"};
    EXPECT_TRUE(SvRunDocumentOpenPanel(result, "T", "M"));
    EXPECT_EQ(result, (std::vector<std::string>{"kept", "/projects/x.sv3"}));
    EXPECT_EQ(SvFolderPrefs::shared().get_Directory_svDocFiles(), "/projects/done");
    EXPECT_EQ(SvFolderPrefs::shared().get_Directory_audioFiles(), "/music/new");
    // A folder given as nothing is not stored.
    SvFolderPrefs::shared().set_Directory_audioFiles(nullptr);
    EXPECT_EQ(SvFolderPrefs::shared().get_Directory_audioFiles(), "/music/new");
}

TEST_F(OpenPanelsTest, TheImportPanelShowsConvertibleFilesBesideAudioFiles) {
    if (!mediatest::HaveTool("ffmpeg")) GTEST_SKIP() << "needs ffmpeg";
    mediatest::Run("ffmpeg -v error -y -f lavfi -i sine=duration=0.2 -c:a libmp3lame " +
                   mediatest::Quoted(At("clip.mp3")));
    Typed("typed-mp3", "Mp3 ");
    std::ofstream(At("take.aiff")) << "x";
    std::ofstream(At("take.WAV")) << "x";
    std::ofstream(At("notes.txt")) << "x";
    panels_.probe = {At("clip.mp3"), At("typed-mp3"), At("take.aiff"), At("take.WAV"), At("notes.txt"), At("")};
    SvChooseFilesToImport();
    ASSERT_EQ(panels_.shown.size(), 1u);
    EXPECT_EQ(panels_.shown[0], (std::vector<bool>{true, true, true, true, false, true}));
}

TEST_F(OpenPanelsTest, TheDocumentPanelShowsAudioOnlyByFinderTypeWhileIncluded) {
    fs::create_directory(At("Folder"));
    fs::create_directory(At("Disc.sv3"));
    Typed("old document", "CdrD");
    Typed("typed take", "AIFF");
    std::ofstream(At("take.aiff")) << "x";
    panels_.probe = {At("Folder"), At("Disc.sv3"), At("old document"), At("typed take"), At("take.aiff")};
    panels_.whileOpen = [this](const SvOpenPanelSetup& setup) {
        ASSERT_NE(setup.documentAccessory, nullptr);
        EXPECT_TRUE(setup.documentAccessory->includeAudioFiles());
        setup.documentAccessory->changeIncludeAudioFiles();
        EXPECT_FALSE(setup.documentAccessory->includeAudioFiles());
        EXPECT_EQ(panels_.validations, 1);
        std::vector<bool> afterwards;
        for (const auto& path : panels_.probe) afterwards.push_back(setup.shouldShowFilename(path));
        panels_.shown.push_back(afterwards);
    };
    SvChooseDocumentsToOpen();
    ASSERT_EQ(panels_.shown.size(), 2u);
    EXPECT_EQ(panels_.shown[0], (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(panels_.shown[1], (std::vector<bool>{true, true, true, false, false}));
}

TEST(NavAudioConv, SetsUpThePanelAndTheApplyToAllBox) {
    SvNavAudioConv accessory;
    EXPECT_FALSE(accessory.applyToAll());
    SvConvSavePanel panel;
    accessory.setPanel(&panel);
    EXPECT_EQ(panel.requiredFileType, "aiff");
    EXPECT_EQ(panel.accessoryNib, "NavAudioConv");
    EXPECT_TRUE(panel.hasDelegate);
    EXPECT_TRUE(accessory.panel_isValidFilename("any name.wav"));

    const bool on = true, off = false;
    accessory.setEnabled_applyToAll(&on);
    EXPECT_TRUE(accessory.applyToAllEnabled());
    EXPECT_TRUE(accessory.applyToAll());
    accessory.clickApplyToAll(false);
    EXPECT_FALSE(accessory.applyToAll());
    accessory.setEnabled_applyToAll(&off);
    EXPECT_FALSE(accessory.applyToAll());
    accessory.clickApplyToAll(true);
    EXPECT_TRUE(accessory.applyToAll());
    accessory.setEnabled_applyToAll(nullptr);
    EXPECT_FALSE(accessory.applyToAllEnabled());
    EXPECT_FALSE(accessory.applyToAll());
    accessory.clickApplyToAll(true);
    EXPECT_FALSE(accessory.applyToAll());
}

}  // namespace
