// Missing-file search: the walk over a chosen root, the chooser's answers,
// the remembered root folder and the pass over first-version documents.

#include "app/document/files/missing_file_search.h"

#include <deque>

#include "app/document/files/choose_file_dialog.h"
#include "app/document/files/file_references.h"
#include "app/document/plist_forms.h"
#include "tests/app/document/test_support.h"

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;
namespace fs = std::filesystem;

namespace {

// Answers the panel and the chooser from scripts and records what they showed.
class ScriptedDialogs : public SvFileSearchDialogs {
public:
    struct PanelAnswer {
        std::optional<std::string> chosen;
        std::string closedIn;
    };
    struct ChooserAnswer {
        int button;  // row, -1 Cancel, -2 Skip
        bool applyToAll = false;
    };
    std::deque<PanelAnswer> panelAnswers;
    std::deque<ChooserAnswer> chooserAnswers;
    std::vector<SvRootFolderPanel> panelsShown;
    std::vector<std::vector<std::string>> chooserRows;
    std::vector<std::string> chooserHeaders;
    bool windowLoads = true;

    bool runChooseFile(SvDlogChooseFile& dialog) override {
        if (!windowLoads) return false;
        std::vector<std::string> rows;
        for (int row = 0; row < dialog.numberOfRows(); ++row)
            rows.push_back(dialog.objectValue(SvDlogChooseFile::kPathColumn, row).value_or("?"));
        chooserRows.push_back(rows);
        chooserHeaders.push_back(dialog.headerText());
        EXPECT_FALSE(chooserAnswers.empty());
        const ChooserAnswer answer = chooserAnswers.empty() ? ChooserAnswer{-1, false} : chooserAnswers.front();
        if (!chooserAnswers.empty()) chooserAnswers.pop_front();
        dialog.setApplyToAll(answer.applyToAll);
        if (answer.button == kSvChooseSkip) dialog.doSkipButton();
        else if (answer.button == kSvChooseCancel) dialog.doCancelButton();
        else dialog.doChooseButton(answer.button);
        return true;
    }
    std::optional<std::string> runRootFolderPanel(const SvRootFolderPanel& panel, std::string& closedIn) override {
        panelsShown.push_back(panel);
        EXPECT_FALSE(panelAnswers.empty());
        const PanelAnswer answer = panelAnswers.empty() ? PanelAnswer{std::nullopt, {}} : panelAnswers.front();
        if (!panelAnswers.empty()) panelAnswers.pop_front();
        closedIn = answer.closedIn.empty() ? panel.startFolder : answer.closedIn;
        return answer.chosen;
    }
};

class MissingFileSearchTest : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SvSetFileSearchDialogs(&dialogs);
        SvResetSearchRootMemory();
    }
    void TearDown() override {
        SvSetFileSearchDialogs(nullptr);
        SvResetSearchRootMemory();
        DocumentTest::TearDown();
    }
    std::string touch(const std::string& relative) {
        const fs::path path = folder / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }
    std::string root() const { return (folder / "root").string(); }
    ScriptedDialogs dialogs;
};

TEST_F(MissingFileSearchTest, SearchRecordTakesAnExistingFileAtOnce) {
    const std::string existing = touch("here/a.wav");
    auto found = SvFileSearch::fileSearchWithSearchedPath(existing, nullptr);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->choosedPath(), existing);
    EXPECT_EQ(found->foundCandidatePaths(), std::vector<std::string>{existing});

    auto missing = SvFileSearch::fileSearchWithSearchedPath((folder / "gone/b.wav").string(), nullptr);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->searchedLastComponent(), "b.wav");
    EXPECT_FALSE(missing->choosedPath());
    EXPECT_FALSE(missing->chooseCandidatePath(0));
    missing->addFoundCandidatePath("/x/b.wav");
    EXPECT_FALSE(missing->chooseCandidatePath(1));
    EXPECT_FALSE(missing->chooseCandidatePath(-1));
    EXPECT_TRUE(missing->chooseCandidatePath(0));
    EXPECT_EQ(missing->choosedPath(), "/x/b.wav");

    EXPECT_FALSE(SvFileSearch::fileSearchWithSearchedPath("", nullptr));
    EXPECT_FALSE(SvFileSearch::fileSearchWithSearchedPath("/", nullptr));
}

TEST_F(MissingFileSearchTest, OneCandidateAnywhereBelowTheRootIsChosenWithoutAsking) {
    const std::string deep = touch("root/a/b/c/d/e/take.wav");
    touch("root/other/Take.wav");  // differs in case only: not a candidate
    dialogs.panelAnswers.push_back({root(), {}});
    EXPECT_EQ(SvSearchMissingFile((folder / "old/take.wav").string()), deep);
    EXPECT_TRUE(dialogs.chooserRows.empty());
    ASSERT_EQ(dialogs.panelsShown.size(), 1u);
    EXPECT_EQ(dialogs.panelsShown[0].message,
              "Couldn't find the audio file \"take.wav\". Please choose a folder or root directory for searching.");
    EXPECT_EQ(dialogs.panelsShown[0].title, "Choose the root directory for searching");
    EXPECT_EQ(dialogs.panelsShown[0].prompt, "Choose");
}

TEST_F(MissingFileSearchTest, AFileAtItsPathNeedsNoDialog) {
    const std::string existing = touch("a.wav");
    EXPECT_EQ(SvSearchMissingFile(existing), existing);
    EXPECT_TRUE(dialogs.panelsShown.empty());
}

TEST_F(MissingFileSearchTest, SameNameTwiceAsksForEachSearchAndFoldersCount) {
    const std::string first = touch("root/x/song.wav");
    fs::create_directories(folder / "root/y/song.wav");  // a folder of that name is a candidate too
    auto a = SvFileSearch::fileSearchWithSearchedPath("/gone1/song.wav", nullptr);
    auto b = SvFileSearch::fileSearchWithSearchedPath("/gone2/song.wav", nullptr);
    std::vector<SvFileSearch*> searches{&*a, &*b};
    dialogs.panelAnswers.push_back({root(), {}});
    dialogs.chooserAnswers = {{1, false}, {kSvChooseSkip, false}};
    EXPECT_TRUE(SvSearchMissingFiles(searches));
    ASSERT_EQ(dialogs.chooserRows.size(), 2u);
    std::vector<std::string> rows = dialogs.chooserRows[0];
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{first, (folder / "root/y/song.wav").string()}));
    EXPECT_EQ(dialogs.chooserRows[1], dialogs.chooserRows[0]);
    EXPECT_EQ(dialogs.chooserHeaders[0], "Couldn't resolve the reference to the audio file song.wav.");
    EXPECT_EQ(a->choosedPath(), a->foundCandidatePaths()[1]);
    EXPECT_FALSE(b->choosedPath());  // skipped
}

TEST_F(MissingFileSearchTest, CancelAnywhereStopsTheSearch) {
    touch("root/x/two.wav");
    touch("root/y/two.wav");
    struct Case {
        const char* what;
        std::optional<std::string> panel;
        int chooser;
        bool continueLoading;
        bool windowLoads;
    };
    const std::vector<Case> cases = {
        {"panel cancelled", std::nullopt, 0, true, true},
        {"chooser cancelled", root(), kSvChooseCancel, true, true},
        {"choose button without a row", root(), -5, true, true},
        {"chooser window missing", root(), 0, true, false},
        {"continue question answered Cancel", root(), 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs = ScriptedDialogs{};
        dialogs.windowLoads = c.windowLoads;
        alerts.continueLoading = c.continueLoading;
        dialogs.panelAnswers.push_back({c.panel, {}});
        if (c.panel && c.windowLoads) dialogs.chooserAnswers.push_back({c.chooser, false});
        auto two = SvFileSearch::fileSearchWithSearchedPath("/gone/two.wav", nullptr);
        auto none = SvFileSearch::fileSearchWithSearchedPath("/gone/none.wav", nullptr);
        std::vector<SvFileSearch*> searches{&*two, &*none};
        EXPECT_FALSE(SvSearchMissingFiles(searches));
        dialogs.chooserAnswers.clear();
    }
    // Continue leaves the file unresolved and goes on.
    dialogs = ScriptedDialogs{};
    alerts.continueLoading = true;
    alerts.continueQuestions.clear();
    dialogs.panelAnswers.push_back({root(), {}});
    auto none = SvFileSearch::fileSearchWithSearchedPath("/gone/none.wav", nullptr);
    std::vector<SvFileSearch*> searches{&*none};
    EXPECT_TRUE(SvSearchMissingFiles(searches));
    EXPECT_FALSE(none->choosedPath());
    EXPECT_EQ(alerts.continueQuestions, std::vector<std::string>{"none.wav"});

    std::vector<SvFileSearch*> empty;
    EXPECT_TRUE(SvSearchMissingFiles(empty));
}

TEST_F(MissingFileSearchTest, RootPanelReopensWhereItWasClosedEvenAfterCancel) {
    const char* home = std::getenv("HOME");
    dialogs.panelAnswers.push_back({std::nullopt, "/tmp/cancelled-here"});
    dialogs.panelAnswers.push_back({root(), root()});
    dialogs.panelAnswers.push_back({std::nullopt, {}});
    EXPECT_FALSE(SvChooseSearchRoot("a.wav"));
    EXPECT_EQ(SvChooseSearchRoot("a.wav"), root());
    EXPECT_FALSE(SvChooseSearchRoot("a.wav"));
    ASSERT_EQ(dialogs.panelsShown.size(), 3u);
    EXPECT_EQ(dialogs.panelsShown[0].startFolder, home != nullptr && *home ? home : "/");
    EXPECT_EQ(dialogs.panelsShown[1].startFolder, "/tmp/cancelled-here");
    EXPECT_EQ(dialogs.panelsShown[2].startFolder, root());
}

TEST_F(MissingFileSearchTest, AliasCandidatesAnswerOneTwoOrTheButton) {
    const std::string p0 = touch("c/0.wav");
    const std::string p1 = touch("c/1.wav");
    std::vector<platform::carbon::FileRef> refs(2);
    ASSERT_TRUE(SvFSRefFromPath(p0, refs[0]));
    ASSERT_TRUE(SvFSRefFromPath(p1, refs[1]));
    struct Case {
        ScriptedDialogs::ChooserAnswer answer;
        int expected;
    };
    for (const Case& c : {Case{{1, false}, 1}, Case{{1, true}, 2}, Case{{kSvChooseSkip, false}, -2}, Case{{kSvChooseCancel, false}, -1}}) {
        dialogs.chooserAnswers.push_back(c.answer);
        platform::carbon::FileRef chosen;
        EXPECT_EQ(SvChooseAmongAliasCandidates(refs, &chosen, "x.wav"), c.expected);
        if (c.expected > 0) {
            EXPECT_EQ(SvPathFromFSRef(chosen), p1);
        }
    }
    EXPECT_EQ(dialogs.chooserRows.back(), (std::vector<std::string>{p0, p1}));
    EXPECT_EQ(SvChooseAmongAliasCandidates({}, nullptr, "x.wav"), -1);
    EXPECT_EQ(SvChooseAmongPaths({}, "x.wav"), -1);
}

TEST_F(MissingFileSearchTest, ChooserDialogModel) {
    EXPECT_FALSE(SvDlogChooseFile::withFilePathArray(nullptr, "a"));
    const std::vector<std::string> paths{"/a/x.wav", "/b/x.wav"};
    auto dialog = SvDlogChooseFile::withFilePathArray(&paths, "");
    dialog->awakeFromNib();
    EXPECT_EQ(dialog->headerText(), "Couldn't resolve the reference to the audio file .");
    EXPECT_EQ(dialog->messageText(), "Please choose a replacement file from the list below:");
    EXPECT_TRUE(dialog->applyToAllEnabled());
    EXPECT_FALSE(dialog->applyToAllIsOn());
    EXPECT_EQ(dialog->numberOfRows(), 2);
    EXPECT_EQ(dialog->objectValue("path_column", 1), "/b/x.wav");
    EXPECT_FALSE(dialog->objectValue("other", 1));
    EXPECT_FALSE(dialog->objectValue("path_column", 2));
    dialog->doChooseButton(-1);
    EXPECT_EQ(dialog->result(), -1);
    dialog->doSkipButton();
    EXPECT_EQ(dialog->result(), -2);
}

// A region dictionary as the first document version stored it.
PropertyList versionOneRegion(const std::string& path, const std::string& name) {
    PlistDictionary file;
    sv::setArray(file, "sv_AudioFilePaths", PlistArray{PropertyList(path)});
    PlistDictionary region;
    sv::setDict(region, "sv_AudioFile", PropertyList(std::move(file)));
    sv::setString(region, "sv_RgnName", name);
    return PropertyList(std::move(region));
}

std::optional<std::string> resolvedRef(const PropertyList& region) {
    const PropertyList* file = sv::getDict(region, "sv_AudioFile");
    const PlistArray* refs = file != nullptr ? sv::getArray(*file, "sv_AudioFileRefs") : nullptr;
    if (refs == nullptr || refs->size() != 1 || !refs->front().isData()) return std::nullopt;
    bool changed = false;
    return SvResolveAliasData(*refs->front().asData(), changed);
}

TEST_F(MissingFileSearchTest, RelocationRenewsEveryReferenceAndDropsRegionsWithoutPaths) {
    const std::string present = touch("present.wav");
    const std::string moved = touch("root/deep/moved.wav");
    const std::string internalFolder = (folder / "Doc.sv3/Audio").string();
    const std::string image = touch("Doc.sv3/Audio/bouncedAudio");
    PlistDictionary noPaths;
    sv::setString(noPaths, "sv_RgnName", "no paths");
    PlistArray regions{versionOneRegion(present, "p"), PropertyList(std::move(noPaths)),
                       versionOneRegion("/old/place/moved.wav", "m"), versionOneRegion("bouncedAudio", "i"),
                       versionOneRegion("/old/place/lost.wav", "l")};
    dialogs.panelAnswers.push_back({root(), {}});

    const auto result = SvRelocateMissingRegionFiles(regions, internalFolder);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 4u);
    EXPECT_EQ(*sv::getString((*result)[0], "sv_RgnName"), "p");
    EXPECT_EQ(resolvedRef((*result)[0]), present);
    EXPECT_EQ(resolvedRef((*result)[1]), moved);
    EXPECT_EQ(resolvedRef((*result)[2]), image);
    EXPECT_FALSE(resolvedRef((*result)[3]));  // continued without it
    EXPECT_EQ((*result)[3], regions[4]);
    EXPECT_EQ(dialogs.panelsShown.size(), 1u);
    EXPECT_EQ(dialogs.panelsShown[0].message.find("moved.wav") != std::string::npos, true);

    dialogs.panelAnswers.push_back({std::nullopt, {}});
    EXPECT_FALSE(SvRelocateMissingRegionFiles(regions, internalFolder));
}

// Only a first-version document goes through the pass: the same region list
// with a missing file asks for a root folder only when the version is 1.
TEST_F(MissingFileSearchTest, ReaderRelocatesOnlyFirstVersionDocuments) {
    const std::string path = makeAudioFile("root/song.wav", doctest::cdFormat(441000));
    // A region as saved, then with only the plain path of the first version.
    PropertyList storedRegion;
    {
        SvDocData source;
        auto region = SvRegion::fileRegionWithPathArray({path}, &source, 0);
        ASSERT_NE(region, nullptr);
        storedRegion = *region->docDict_forUndo(false);
    }
    PropertyList fileDict = *sv::getDict(storedRegion, "sv_AudioFile");
    fileDict.asDictionary()->erase("sv_AudioFileRefs");
    sv::setArray(*fileDict.asDictionary(), "sv_AudioFilePaths", PlistArray{PropertyList("/elsewhere/song.wav")});
    sv::setDict(*storedRegion.asDictionary(), "sv_AudioFile", fileDict);
    for (int version : {1, 2, 0}) {
        SCOPED_TRACE(version);
        dialogs = ScriptedDialogs{};
        dialogs.panelAnswers.push_back({root(), {}});
        SvDocData doc;
        PlistDictionary dict;
        if (version != 0) sv::setLong(dict, "sv_DocSaverVers", version);
        sv::setLong(dict, "sv_DocNumChannels", 2);
        sv::setLong(dict, "sv_DocSampleBits", 16);
        sv::setLong(dict, "sv_DocSampleRate", 44100);
        sv::setArray(dict, "sv_RegionsList", PlistArray{storedRegion});
        const PropertyList plist(std::move(dict));
        bool problem = false;
        EXPECT_TRUE(doc.setDataWithDocDict(&plist, &problem));
        if (version == 1) {
            EXPECT_EQ(dialogs.panelsShown.size(), 1u);
            ASSERT_EQ(doc.rgnArray().size(), 1u);
            EXPECT_EQ(doc.rgnArray()[0]->audioFilePath(), path);
        } else {
            EXPECT_TRUE(dialogs.panelsShown.empty());
            EXPECT_TRUE(doc.rgnArray().empty());
            dialogs.panelAnswers.clear();
        }
    }
}

}  // namespace
