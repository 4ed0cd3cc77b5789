#include "app/document/files/audio_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "app/document/doc_data.h"
#include "app/document/files/file_references.h"
#include "app/document/plist_forms.h"
#include "tests/app/document/test_support.h"

namespace {

using doctest::cdFormat;
using doctest::DocumentTest;
using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

class AudioFileTest : public DocumentTest {
protected:
    // Registers a user so that the file is closed again at the end.
    struct User {
        SvAudioFile* file;
        explicit User(SvAudioFile* f) : file(f) {
            if (file != nullptr) file->numUserRgnsIncr(nullptr);
        }
        ~User() {
            if (file != nullptr) file->numUserRgnsDecr(nullptr);
        }
    };
};

TEST_F(AudioFileTest, OpeningTheSamePathsSharesOneFile) {
    const std::string path = makeAudioFile("a.wav", cdFormat(1000));
    User first(SvAudioFile::audioFileFromPathArray({path}));
    ASSERT_NE(first.file, nullptr);
    User second(SvAudioFile::audioFileFromPathArray({path}));
    EXPECT_EQ(first.file, second.file);
    EXPECT_EQ(SvAudioFile::numOpenAudioFiles(), 1u);
    EXPECT_EQ(first.file->numUserRgns(), 2);
    EXPECT_EQ(first.file->audioLength(), 1000);
    EXPECT_EQ(first.file->fileName(), "a");
}

TEST_F(AudioFileTest, OneFileReachedByTwoPathsIsOpenedOnce) {
    const std::string path = makeAudioFile("sub/a.wav", cdFormat(1000));
    const std::filesystem::path link = folder / "link.wav";
    std::filesystem::create_symlink(path, link);
    User first(SvAudioFile::audioFileFromPathArray({path}));
    ASSERT_NE(first.file, nullptr);
    for (const std::string& other : {link.string(), (folder / "sub" / ".." / "sub" / "a.wav").string()}) {
        EXPECT_TRUE(first.file->refersToSamePathArray({other})) << other;
        User again(SvAudioFile::audioFileFromPathArray({other}));
        EXPECT_EQ(again.file, first.file) << other;
    }
    EXPECT_EQ(SvAudioFile::numOpenAudioFiles(), 1u);
    // A copy of the same bytes is another file.
    const std::string copy = makeAudioFile("b.wav", cdFormat(1000));
    EXPECT_FALSE(first.file->refersToSamePathArray({copy}));
}

TEST_F(AudioFileTest, DiskFilesRecordTheirDatesInClassicSecondsWhenOpened) {
    const std::string path = makeAudioFile("dated.wav", cdFormat(1000));
    struct timespec times[2] {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = 978307200;  // 1 January 2001 00:00 UTC
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    // 66 years with 17 leap days lie between 1904 and 1970.
    const uint32_t classic2001 = 978307200u + (66u * 365u + 17u) * 86400u;
    User user(SvAudioFile::audioFileFromPathArray({path}));
    ASSERT_NE(user.file, nullptr);
    EXPECT_EQ(user.file->modificationDate(0), classic2001);
    EXPECT_EQ(user.file->diskFile(0)->modificationDate(), classic2001);
    // The creation date is the file's birth, or its modification where the
    // file system keeps no birth: never before the modification here.
    EXPECT_GE(user.file->diskFile(0)->creationDate(), classic2001);
    EXPECT_EQ(user.file->modificationDate(1), 0u) << "no second disk file";
    // Later changes to the file do not change what was recorded.
    times[1].tv_sec = 978307200 + 3600;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(user.file->modificationDate(0), classic2001);
}

TEST_F(AudioFileTest, LastUserClosesTheFile) {
    const std::string path = makeAudioFile("a.wav", cdFormat(1000));
    SvAudioFile* file = SvAudioFile::audioFileFromPathArray({path});
    ASSERT_NE(file, nullptr);
    file->numUserRgnsIncr(nullptr);
    EXPECT_EQ(engine.liveFiles, 1);
    EXPECT_TRUE(file->numUserRgnsDecr(nullptr));
    EXPECT_EQ(SvAudioFile::numOpenAudioFiles(), 0u);
    EXPECT_EQ(engine.liveFiles, 0);
}

TEST_F(AudioFileTest, SplitPairsOpenAsOneStereoSource) {
    const std::string left = makeAudioFile("Vox.L.wav", cdFormat(800, 1));
    const std::string right = makeAudioFile("Vox.R.wav", cdFormat(800, 1));
    User fromRight(SvAudioFile::audioFileFromSinglePath(right));
    ASSERT_NE(fromRight.file, nullptr);
    EXPECT_EQ(fromRight.file->audioFileMode(), 3);
    EXPECT_EQ(fromRight.file->getNumChannels(), 2);
    EXPECT_EQ(fromRight.file->filePath(0), left);
    EXPECT_EQ(fromRight.file->filePath(1), right);
    EXPECT_EQ(doctest::FakeDiskFileEngine::fake(fromRight.file->diskFile(0)->padFile())->rightSplit,
              doctest::FakeDiskFileEngine::fake(fromRight.file->diskFile(1)->padFile()));
    User fromLeft(SvAudioFile::audioFileFromSinglePath(left));
    EXPECT_EQ(fromLeft.file, fromRight.file);
    // One side alone names another file than the pair.
    EXPECT_FALSE(fromRight.file->refersToSamePathArray({left}));
    EXPECT_TRUE(fromRight.file->refersToSamePathArray({left, right}));
    EXPECT_FALSE(fromRight.file->refersToSamePathArray({right, left}));
}

TEST_F(AudioFileTest, StereoFileWithASideSuffixStaysInterleaved) {
    const std::string path = makeAudioFile("Mix L.wav", cdFormat(800, 2));
    makeAudioFile("Mix R.wav", cdFormat(800, 2));
    User user(SvAudioFile::audioFileFromSinglePath(path));
    ASSERT_NE(user.file, nullptr);
    EXPECT_EQ(user.file->audioFileMode(), 2);
    EXPECT_EQ(user.file->numOfDiskFiles(), 1);
}

TEST_F(AudioFileTest, FilesOf2GBOrMoreAreRefusedWithTheirMessage) {
    const std::string big = makeAudioFile("big.wav", cdFormat(1000));
    const std::string limit = makeAudioFile("limit.wav", cdFormat(1000));
    ASSERT_EQ(::truncate(big.c_str(), int64_t{1} << 31), 0);
    ASSERT_EQ(::truncate(limit.c_str(), (int64_t{1} << 31) - 1), 0);
    EXPECT_EQ(SvAudioFile::audioFileFromPathArray({big}), nullptr);
    User fits(SvAudioFile::audioFileFromPathArray({limit}));
    EXPECT_NE(fits.file, nullptr);
    EXPECT_EQ(alerts.shown, std::vector<std::string>{"Error opening the file \"big.wav\". Please make sure the size "
                                                     "of the audio file does not exceed 2GB. "});
}

TEST_F(AudioFileTest, UnusableFilesAreRefusedWithTheirMessages) {
    const std::string odd = makeAudioFile("odd.wav", cdFormat(10, 2, 12345));
    const std::string empty = makeAudioFile("empty.wav", cdFormat(0));
    const std::string zeroBytes = makeAudioFile("zero.wav", cdFormat(10));
    std::filesystem::resize_file(zeroBytes, 0);
    EXPECT_EQ(SvAudioFile::audioFileFromPathArray({odd}), nullptr);
    EXPECT_EQ(SvAudioFile::audioFileFromPathArray({empty}), nullptr);
    EXPECT_EQ(SvAudioFile::audioFileFromPathArray({zeroBytes}), nullptr);
    EXPECT_EQ(SvAudioFile::audioFileFromPathArray({(folder / "unknown.wav").string()}), nullptr);
    EXPECT_EQ(SvAudioFile::audioFileFromPathArray({}), nullptr);
    EXPECT_EQ(alerts.shown, (std::vector<std::string>{"The file \"odd.wav\" has an unsupported audio format. ",
                                                      "The audio file \"empty.wav\" is empty. ",
                                                      "Couldn't open the audio file \"zero.wav\". "}));
}

TEST_F(AudioFileTest, DictionaryResolvesMovedFilesNextToTheDocument) {
    const std::string original = makeAudioFile("orig/Take.wav", cdFormat(1000));
    PropertyList dict;
    {
        User user(SvAudioFile::audioFileFromPathArray({original}));
        ASSERT_NE(user.file, nullptr);
        auto written = user.file->docDict();
        ASSERT_TRUE(written);
        dict = *written;
        EXPECT_EQ(sv::getLong(dict, "sv_AudioFileMode"), 2);
        EXPECT_EQ(sv::getLongLong(dict, "sv_AudioFileLength"), 1000);
        EXPECT_EQ(*sv::getStringAtIndex(*sv::getArray(dict, "sv_AudioFilePaths"), 0), original);
    }
    // The document and its audio moved: the file is found in "Audio Files"
    // beside the document, and the document must be saved again.
    const std::string moved = makeAudioFile("doc/Audio Files/Take.wav", cdFormat(1000));
    std::filesystem::remove(original);
    SvSetCurrentDocumentPath((folder / "doc" / "Album.sv3").string());
    struct Host : SvDocumentHost {
        void setDocumentDirty(bool d) override { dirty = d; }
        bool dirty = false;
    } host;
    {
        User user(SvAudioFile::audioFileFromDocDict(&dict, &host));
        ASSERT_NE(user.file, nullptr);
        EXPECT_EQ(user.file->filePath(0), moved);
        EXPECT_TRUE(host.dirty);
    }
    // Gone everywhere: the user is asked and may cancel the whole load.
    std::filesystem::remove(moved);
    SvResetDocumentLoadState();
    alerts.continueLoading = false;
    EXPECT_EQ(SvAudioFile::audioFileFromDocDict(&dict, &host), nullptr);
    EXPECT_EQ(alerts.continueQuestions, std::vector<std::string>{"Take.wav"});
    EXPECT_TRUE(SvDocumentLoadAborted());
    SvResetDocumentLoadState();
    SvSetCurrentDocumentPath("");
}

TEST_F(AudioFileTest, LocalNamesStayInsideTheInternalAudioFolder) {
    makeAudioFile("pkg/Audio/bouncedAudio", cdFormat(5000));
    const std::string outside = makeAudioFile("pkg/secret.wav", cdFormat(5000));
    struct Host : SvDocumentHost {
        std::string internalAudioDirectoryPath() const override { return dir; }
        std::string dir;
    } host;
    host.dir = (folder / "pkg" / "Audio").string();
    const PropertyList image = SvAudioFile::docDict_forDiscImage(5000);
    EXPECT_EQ(*sv::getStringAtIndex(*sv::getArray(image, "sv_AudioFileLocalPaths"), 0), "bouncedAudio");
    {
        User user(SvAudioFile::audioFileFromDocDict(&image, &host));
        ASSERT_NE(user.file, nullptr);
        EXPECT_EQ(user.file->filePath(0), host.dir + "/bouncedAudio");
    }
    PlistDictionary climbing;
    sv::setArray(climbing, "sv_AudioFileLocalPaths", PlistArray{PropertyList("../secret.wav")});
    const PropertyList climbingDict(climbing);
    EXPECT_EQ(SvAudioFile::audioFileFromDocDict(&climbingDict, &host), nullptr);
    EXPECT_TRUE(std::filesystem::exists(outside));
}

TEST_F(AudioFileTest, DamagedAliasRecordsAreSkipped) {
    PlistDictionary dict;
    sv::setArray(dict, "sv_AudioFileRefs",
                 PlistArray{PropertyList(platform::foundation::PlistData{1, 2, 3}), PropertyList("not data")});
    const PropertyList list(dict);
    EXPECT_EQ(SvAudioFile::audioFileFromDocDict(&list, nullptr), nullptr);
    EXPECT_EQ(alerts.continueQuestions, std::vector<std::string>{"--"});
    SvResetDocumentLoadState();
}

struct DirtyHost : SvDocumentHost {
    std::string internalAudioDirectoryPath() const override { return dir; }
    void setDocumentDirty(bool d) override { dirty = d; }
    std::string dir;
    bool dirty = false;
};

TEST_F(AudioFileTest, FileSavedOverInPlaceIsFoundSilentlyAndTheDocumentMarkedEdited) {
    const std::string path = makeAudioFile("Song.wav", cdFormat(1000));
    PlistDictionary dict;
    sv::setArray(dict, "sv_AudioFileRefs", *SvAliasDataArrayFromPathArray({path}));
    const PropertyList list(dict);
    DirtyHost unchanged;
    {
        User user(SvAudioFile::audioFileFromDocDict(&list, &unchanged));
        ASSERT_NE(user.file, nullptr);
        EXPECT_FALSE(unchanged.dirty);
    }
    // Another file now lies at the recorded path (a new inode).
    const std::string other = makeAudioFile("Other.wav", cdFormat(1000));
    std::filesystem::rename(other, path);
    DirtyHost host;
    User user(SvAudioFile::audioFileFromDocDict(&list, &host));
    ASSERT_NE(user.file, nullptr);
    EXPECT_EQ(user.file->filePath(0), path);
    EXPECT_TRUE(host.dirty);
    EXPECT_TRUE(alerts.continueQuestions.empty());
}

TEST_F(AudioFileTest, CopiedDocumentFindsItsAudioInEveryPlaceBesideIt) {
    for (const std::string place : {"", "Audio", "Audio Files"}) {
        const std::string original = makeAudioFile("old/Take.wav", cdFormat(1000));
        PlistDictionary dict;
        sv::setArray(dict, "sv_AudioFileRefs", *SvAliasDataArrayFromPathArray({original}));
        const PropertyList list(dict);
        std::filesystem::remove(original);
        const std::string copy =
            makeAudioFile((std::filesystem::path("copy") / place / "Take.wav").lexically_normal().string(),
                          cdFormat(1000));
        SvSetCurrentDocumentPath((folder / "copy" / "Album.sv3").string());
        const auto search = SvResolveAliasDataWithSearch(*sv::getArray(dict, "sv_AudioFileRefs")->front().asData());
        EXPECT_EQ(search.path, copy) << place;
        EXPECT_TRUE(search.changed) << place;
        EXPECT_FALSE(search.userCancelled) << place;
        std::filesystem::remove(copy);
    }
    EXPECT_TRUE(alerts.continueQuestions.empty());
    SvSetCurrentDocumentPath("");
}

TEST_F(AudioFileTest, ReferencedPathsComeBeforeLocalNames) {
    const std::string referenced = makeAudioFile("Referenced.wav", cdFormat(800));
    makeAudioFile("pkg/Audio/bouncedAudio", cdFormat(900));
    DirtyHost host;
    host.dir = (folder / "pkg" / "Audio").string();
    PlistDictionary dict;
    sv::setArray(dict, "sv_AudioFileLocalPaths", PlistArray{PropertyList("bouncedAudio")});
    sv::setArray(dict, "sv_AudioFileRefs", *SvAliasDataArrayFromPathArray({referenced}));
    const PropertyList list(dict);
    User user(SvAudioFile::audioFileFromDocDict(&list, &host));
    ASSERT_NE(user.file, nullptr);
    EXPECT_EQ(user.file->filePath(0), referenced);
}

TEST(FileReferences, UniqueNamesAndDiskSpace) {
    const std::string dir = ::testing::TempDir();
    const auto a = SvUniqueFileNameInFolder(dir);
    const auto b = SvUniqueFileNameInFolder(dir);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(std::filesystem::path(*a).filename().string().size(), 8u);
    EXPECT_EQ(SvTestDiskSpace(dir, 1), 1);
    EXPECT_EQ(SvTestDiskSpace(dir, INT64_MAX), 2);
    EXPECT_EQ(SvTestDiskSpace(dir + "/no-such-folder-here", 1), 6);
    EXPECT_FALSE(SvFileSpec::fileSpecWithPath("/"));
    EXPECT_EQ(SvDataForkSize(dir + "/no-such-file"), -1);
}

TEST(FileReferences, TemporaryPathsLieUnusedInTheProgramsCacheFolder) {
    char pattern[] = "/tmp/sv-caches-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string cacheHome = pattern;
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    const auto a = SvTemporaryFilePath();
    const auto b = SvTemporaryFilePath();
    old ? ::setenv("XDG_CACHE_HOME", saved.c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(std::filesystem::path(*a).parent_path(), std::filesystem::path(cacheHome) / "senvola");
    EXPECT_FALSE(std::filesystem::exists(*a));
    std::filesystem::remove_all(cacheHome);
}

}  // namespace
