#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "app/document/files/file_ref.h"
#include "app/document/files/resource_files.h"
#include "platform/carbon/finder_info.h"

namespace {

namespace fs = std::filesystem;
namespace carbon = platform::carbon;

constexpr carbon::FourCharCode code(const char (&text)[5]) {
    return (carbon::FourCharCode(uint8_t(text[0])) << 24) | (carbon::FourCharCode(uint8_t(text[1])) << 16) |
           (carbon::FourCharCode(uint8_t(text[2])) << 8) | carbon::FourCharCode(uint8_t(text[3]));
}

class ResourceFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "svres-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::string makeFile(const std::string& name, const std::string& content = "data") {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    SvFSSpec spec(const std::string& name) { return *SvFSSpecFromPath((folder / name).string()); }
    fs::path folder;
};

TEST_F(ResourceFilesTest, OpeningGivesAFileWithoutForkAnEmptyOneWithItsTypeAndCreator) {
    const std::string path = makeFile("sound.aif");
    ASSERT_EQ(carbon::setTypeAndCreator(path, {code("AIFF"), code("Sv3a")}), carbon::Status::ok);
    ASSERT_FALSE(carbon::ResourceFork::exists(path));

    const auto opened = SvOpenResourceFork(spec("sound.aif"), false);
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(opened->fork().empty());
    EXPECT_FALSE(opened->save());  // read-only
    carbon::FourCharCode type = 0, creator = 0;
    ASSERT_TRUE(SvGetTypeAndCreator(spec("sound.aif"), type, creator));
    EXPECT_EQ(type, code("AIFF"));
    EXPECT_EQ(creator, code("Sv3a"));
    std::ifstream data(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(data), {}), "data");  // data fork untouched
}

TEST_F(ResourceFilesTest, MissingFileIsCreatedWithUnknownCodesAndWrittenResourcesPersist) {
    auto opened = SvOpenResourceFork(spec("new.rsrc"), true);
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(fs::is_regular_file(folder / "new.rsrc"));
    carbon::FourCharCode type = 0, creator = 0;
    ASSERT_TRUE(SvGetTypeAndCreator(spec("new.rsrc"), type, creator));
    EXPECT_EQ(type, code("????"));
    EXPECT_EQ(creator, code("????"));

    carbon::Resource resource;
    resource.type = code("peK!");
    resource.id = 128;
    resource.data = {1, 2, 3};
    ASSERT_EQ(opened->fork().add(resource), carbon::Status::ok);
    ASSERT_TRUE(opened->save());
    const auto again = SvOpenResourceFork(spec("new.rsrc"), false);
    ASSERT_TRUE(again.has_value());
    ASSERT_NE(again->fork().find(code("peK!"), 128), nullptr);
    EXPECT_EQ(again->fork().find(code("peK!"), 128)->data, resource.data);
}

TEST_F(ResourceFilesTest, DamagedForkIsNeitherOpenedNorOverwritten) {
    const std::string path = makeFile("bad.aif");
    const std::string sidecar = makeFile("._bad.aif", "not a sidecar at all");
    EXPECT_FALSE(SvOpenResourceFork(spec("bad.aif"), true).has_value());
    EXPECT_FALSE(SvCreateResourceFile(spec("bad.aif"), code("Sv3a"), code("AIFF")));
    std::ifstream kept(sidecar, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a sidecar at all");
    EXPECT_FALSE(SvOpenResourceFork(SvFSSpec{}, false).has_value());
}

TEST_F(ResourceFilesTest, ModificationDateIsRestoredInClassicSeconds) {
    const std::string path = makeFile("dated.wav");
    // 1 January 2001 00:00 UTC: 978307200 POSIX seconds plus the 66 years
    // and 17 leap days from 1904 to 1970.
    const uint32_t classic2001 = 978307200u + (66u * 365u + 17u) * 86400u;
    ASSERT_TRUE(SvRestoreModificationDate(*SvFileSpec::fileSpecWithPath(path), classic2001));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 978307200);
    uint32_t created = 1, modified = 1;
    ASSERT_TRUE(SvGetFileDates(spec("dated.wav"), created, modified));
    EXPECT_EQ(modified, classic2001);
    EXPECT_NE(created, 0u);
    EXPECT_FALSE(SvGetFileDates(spec("none.wav"), created, modified));
    EXPECT_EQ(created, 0u);
    EXPECT_EQ(modified, 0u);
}

TEST_F(ResourceFilesTest, DummyFileFitsEmptiesAnExistingFileAndKeepsFourBytes) {
    const std::string path = makeFile("probe", std::string(1000, 'x'));
    carbon::FileRef ref;
    EXPECT_EQ(SvCreateDummyFile(path, ref, 1 << 20), 1);
    EXPECT_EQ(fs::file_size(path), 4u);
    EXPECT_EQ(SvSetTestForkSize(ref, -1), -1);
    EXPECT_EQ(SvCreateDummyFile((folder / "no" / "probe").string(), ref, 10), 6);
    EXPECT_EQ(SvCreateDummyFile("", ref, 10), 5);
}

TEST_F(ResourceFilesTest, DummyFileInAWriteProtectedFolderIsNotAFit) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    carbon::FileRef ref;
    EXPECT_NE(SvCreateDummyFile((folder / "probe").string(), ref, 10), 1);
    EXPECT_FALSE(fs::exists(folder / "probe"));
}

TEST_F(ResourceFilesTest, DeletingBySpecOrReference) {
    makeFile("a.wav");
    EXPECT_TRUE(SvDeleteFSSpec(spec("a.wav")));
    EXPECT_FALSE(fs::exists(folder / "a.wav"));
    EXPECT_FALSE(SvDeleteFSSpec(spec("a.wav")));
    EXPECT_FALSE(SvDeleteFSRef(carbon::FileRef{}));
}

TEST_F(ResourceFilesTest, DataForkOpensForReadingOrWriting) {
    const auto file = *SvFileSpec::fileSpecWithPath(makeFile("d.wav", "abcd"));
    carbon::DataFork fork;
    ASSERT_TRUE(SvOpenDataFork(file, false, fork));
    int64_t size = 0;
    ASSERT_EQ(fork.size(size), carbon::Status::ok);
    EXPECT_EQ(size, 4);
    carbon::DataFork missing;
    EXPECT_FALSE(SvOpenDataFork(*SvFileSpec::fileSpecWithPath((folder / "x").string()), true, missing));
}

TEST_F(ResourceFilesTest, SpecForFolderCreatesWhatIsAskedForAndRefusesTheOtherKind) {
    const std::string file = (folder / "made.txt").string();
    EXPECT_FALSE(SvGetFSSpecForFolder(file, false, false).isValid());
    EXPECT_FALSE(fs::exists(file));
    const SvFSSpec made = SvGetFSSpec(file);
    ASSERT_TRUE(made.isValid());
    EXPECT_EQ(fs::file_size(file), 1u);
    std::ifstream content(file);
    EXPECT_EQ(content.get(), ' ');
    EXPECT_EQ(SvStringWithFSSpec(made), file);

    const std::string sub = (folder / "sub").string();
    EXPECT_TRUE(SvGetFSSpecForFolder(sub, true, true).isValid());
    EXPECT_TRUE(fs::is_directory(sub));
    EXPECT_FALSE(SvGetFSSpecForFolder(sub, false, true).isValid());   // folder where a file is asked for
    EXPECT_FALSE(SvGetFSSpecForFolder(file, true, true).isValid());   // file where a folder is asked for
    EXPECT_EQ(SvStringWithFSSpec(*SvFSSpecFromPath(sub)), "");        // a folder is not a file
    EXPECT_FALSE(SvGetFSSpecForFolder((folder / "a" / "b").string(), false, true).isValid());
}

TEST(HomeFolder, IsAnExistingFolder) {
    const auto home = SvHomeFolderPath();
    if (!home) GTEST_SKIP() << "no home folder for this user";
    EXPECT_FALSE(home->empty());
}

}  // namespace

namespace {

class FileSpecTest : public ResourceFilesTest {};

TEST_F(FileSpecTest, ConvertsToReferencesAndSpecsAndReadsFinderCodes) {
    const std::string path = makeFile("t.aif");
    ASSERT_EQ(carbon::setTypeAndCreator(path, {code("AIFF"), code("Sv3a")}), carbon::Status::ok);
    const auto file = *SvFileSpec::fileSpecWithPath(path);
    EXPECT_EQ(file.hfsTypeCode(), code("AIFF"));
    EXPECT_EQ(file.hfsCreatorCode(), code("Sv3a"));

    carbon::FileRef ref;
    ASSERT_TRUE(file.setToFSRef(ref));
    EXPECT_TRUE(file.isSameFileAsFSRef(ref));
    SvFSSpec fsSpec;
    ASSERT_TRUE(file.setToFSSpec(fsSpec));
    EXPECT_TRUE(file.isSameFileAsFSSpec(fsSpec));
    EXPECT_EQ(SvFileSpec::fileSpecWithFSSpec(fsSpec)->filePath(), path);

    // A file that does not exist yet has a spec but no reference, and
    // making the file spec leaves nothing behind.
    const auto later = *SvFileSpec::fileSpecWithPath((folder / "later.wav").string());
    EXPECT_FALSE(later.setToFSRef(ref));
    EXPECT_TRUE(later.setToFSSpec(fsSpec));
    EXPECT_FALSE(fs::exists(folder / "later.wav"));
    EXPECT_EQ(later.hfsTypeCode(), 0u);
    EXPECT_FALSE(SvFileSpec::fileSpecWithFSRef(carbon::FileRef{}).has_value());
}

TEST_F(FileSpecTest, AttributesFollowLinksAndCarryTheModificationDate) {
    const std::string path = makeFile("a.wav", "twelve bytes");
    ::chmod(path.c_str(), 0640);
    struct timespec times[2] {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = 978307200;  // 1 January 2001 00:00 UTC
    times[1].tv_nsec = 500000000;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    fs::create_symlink(path, folder / "link.wav");
    fs::create_directory(folder / "sub");

    for (const fs::path& name : {fs::path(path), folder / "link.wav"}) {
        const auto attributes = SvFileSpec::fileAttributes(name.string());
        ASSERT_TRUE(attributes.has_value()) << name;
        EXPECT_EQ(attributes->type, SvFileAttributes::Type::regular) << name;
        EXPECT_EQ(attributes->sizeBytes, 12) << name;
        EXPECT_EQ(attributes->posixPermissions, 0640u) << name;
        EXPECT_EQ(attributes->modificationDate.time_since_epoch(),
                  std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::milliseconds(978307200500)));
    }
    const auto file = *SvFileSpec::fileSpecWithPath((folder / "link.wav").string());
    ASSERT_TRUE(file.modificationDate1().has_value());
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*file.modificationDate1()), 978307200);
    EXPECT_EQ(SvFileSpec::fileAttributes((folder / "sub").string())->type, SvFileAttributes::Type::directory);
    EXPECT_FALSE(SvFileSpec::fileAttributes("").has_value());
    const auto missing = *SvFileSpec::fileSpecWithPath((folder / "missing.wav").string());
    EXPECT_FALSE(missing.fileAttributes().has_value());
    EXPECT_FALSE(missing.modificationDate1().has_value());
}

TEST_F(FileSpecTest, ResourceFileForAFileSpecGetsTheCodesAndKeepsTheData) {
    const std::string path = makeFile("sound.aif");
    const auto file = *SvFileSpec::fileSpecWithPath(path);
    ASSERT_TRUE(SvCreateResourceFileForFileSpec(file, code("Sv3a"), code("AIFF")));
    EXPECT_TRUE(carbon::ResourceFork::exists(path));
    EXPECT_EQ(file.hfsTypeCode(), code("AIFF"));
    EXPECT_EQ(file.hfsCreatorCode(), code("Sv3a"));
    std::ifstream data(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(data), {}), "data");
    // A file in a folder that does not exist has no spec to create it by.
    const auto nowhere = *SvFileSpec::fileSpecWithPath((folder / "no" / "x.aif").string());
    EXPECT_FALSE(SvCreateResourceFileForFileSpec(nowhere, code("Sv3a"), code("AIFF")));
}

}  // namespace
