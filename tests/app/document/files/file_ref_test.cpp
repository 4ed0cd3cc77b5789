#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/document/files/file_ref.h"
#include "app/document/files/fs_spec.h"

namespace {

namespace fs = std::filesystem;
using platform::carbon::FileRef;

class FileRefTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "svref-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::string makeFile(const std::string& name, const std::string& content = "data") {
        const fs::path path = folder / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    fs::path folder;
};

TEST_F(FileRefTest, NamesAnExistingFileByPathAndByName) {
    const std::string path = makeFile("take.one.wav");
    SvFileRef ref;
    EXPECT_FALSE(ref.isDefined());
    EXPECT_FALSE(ref.filePath().has_value());
    ASSERT_TRUE(ref.setFromExistingFilePath(path));
    EXPECT_EQ(ref.filePath(), path);
    EXPECT_EQ(ref.fileName(true), "take.one.wav");
    EXPECT_EQ(ref.fileName(false), "take.one");
    EXPECT_FALSE(ref.setFromExistingFilePath((folder / "missing.wav").string()));
    EXPECT_EQ(ref.filePath(), path);  // a failed set keeps the reference
    ref.setFromFSRef(nullptr);
    EXPECT_FALSE(ref.isDefined());
}

TEST_F(FileRefTest, SameObjectIsDecidedByTheFileSystemNotThePath) {
    const std::string path = makeFile("a.wav");
    fs::create_symlink(path, folder / "link.wav");
    FileRef direct, viaLink, other;
    ASSERT_TRUE(SvFSRefFromPath(path, direct));
    ASSERT_TRUE(SvFSRefFromPath((folder / "link.wav").string(), viaLink));
    ASSERT_TRUE(SvFSRefFromPath(makeFile("b.wav"), other));
    const SvFileRef ref(direct);
    EXPECT_TRUE(ref.referToSameObject(&viaLink));
    EXPECT_FALSE(ref.referToSameObject(&other));
    EXPECT_FALSE(ref.referToSameObject(nullptr));
}

TEST_F(FileRefTest, AliasDataFindsTheFileAgainAndAnUnresolvableOneUndefines) {
    const std::string path = makeFile("song.aif");
    SvFileRef ref;
    ASSERT_TRUE(ref.setFromExistingFilePath(path));
    const auto alias = ref.aliasData();
    ASSERT_TRUE(alias.has_value());

    const SvFileRef again = SvFileRef::fromAliasData(*alias);
    EXPECT_TRUE(again.referToSameObject(&ref.fsRef()));

    fs::remove(path);
    SvFileRef lost(ref.fsRef());
    EXPECT_FALSE(lost.setFromAliasData(&*alias));
    EXPECT_FALSE(lost.isDefined());
    EXPECT_FALSE(SvFileRef::fromAliasData(*alias).isDefined());
    const platform::foundation::PlistData damaged{1, 2, 3};
    EXPECT_FALSE(SvFileRef::fromAliasData(damaged).isDefined());
    SvFileRef none(ref.fsRef());
    EXPECT_FALSE(none.setFromAliasData(nullptr));
    EXPECT_FALSE(none.isDefined());
    EXPECT_FALSE(SvFileRef().aliasData().has_value());
}

TEST_F(FileRefTest, ResolvingReportsAFileSavedOverInPlace) {
    const std::string path = makeFile("mix.wav");
    FileRef original;
    ASSERT_TRUE(SvFSRefFromPath(path, original));
    const auto alias = SvAliasDataFromFSRef(original);
    ASSERT_TRUE(alias.has_value());
    // Another file is put in its place (a new inode at the same path).
    const std::string replacement = makeFile("new.wav");
    fs::rename(replacement, path);
    FileRef found;
    bool changed = false;
    ASSERT_TRUE(SvResolveAliasData(*alias, found, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(found.path(), path);
}

TEST_F(FileRefTest, AliasArraysHoldOneOrTwoRecordsOrNone) {
    const std::string left = makeFile("L.wav");
    const std::string right = makeFile("R.wav");
    FileRef leftRef, rightRef;
    ASSERT_TRUE(SvFSRefFromPath(left, leftRef));
    ASSERT_TRUE(SvFSRefFromPath(right, rightRef));
    EXPECT_EQ(SvAliasDataArray(leftRef, nullptr)->size(), 1u);
    EXPECT_EQ(SvAliasDataArray(leftRef, &rightRef)->size(), 2u);
    const FileRef undefined;
    EXPECT_FALSE(SvAliasDataArray(leftRef, &undefined).has_value());
    EXPECT_EQ(SvAliasDataArrayFromPaths(left, &right)->size(), 2u);
}

TEST_F(FileRefTest, CreatingConversionLeavesNoFileBehind) {
    const std::string path = (folder / "not-yet.wav").string();
    FileRef ref;
    ASSERT_TRUE(SvFSRefFromPathCreating(path, ref));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(SvPathFromFSRef(ref), path);
    EXPECT_FALSE(SvFSRefFromPathCreating((folder / "no-folder" / "x.wav").string(), ref));

    const auto spec = SvFSSpecFromPath(path);
    ASSERT_TRUE(spec.has_value());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(SvPathFromFSSpec(*spec), path);
}

TEST_F(FileRefTest, SpecsNeedAnExistingFolderAndAPlainName) {
    for (const std::string& bad : {std::string(), std::string("/"), (folder / "..").string(), folder.string() + "/",
                                  (folder / "gone" / "x.wav").string()})
        EXPECT_FALSE(SvFSSpecFromPath(bad).has_value()) << bad;
    const auto spec = SvFSSpecFromPath(makeFile("x.wav"));
    ASSERT_TRUE(spec.has_value());
    EXPECT_EQ(spec->name, "x.wav");
    EXPECT_TRUE(SvFSSpec{}.path() == std::nullopt);
}

TEST_F(FileRefTest, PathsLongerThan512BytesAreNotHandedOut) {
    // A path just over the limit: nested folders keep every component short.
    fs::path deep = folder;
    while (deep.string().size() < 520) deep /= std::string(60, 'd');
    fs::create_directories(deep);
    std::ofstream(deep / "f.wav") << "x";
    FileRef ref;
    ASSERT_TRUE(SvFSRefFromPath((deep / "f.wav").string(), ref));
    EXPECT_FALSE(SvPathFromFSRef(ref).has_value());
    EXPECT_FALSE(SvFileRef(ref).filePath().has_value());
}

TEST_F(FileRefTest, ArrayFromReferencesKeepsTheirOrder) {
    FileRef refs[2];
    ASSERT_TRUE(SvFSRefFromPath(makeFile("1.wav"), refs[0]));
    ASSERT_TRUE(SvFSRefFromPath(makeFile("2.wav"), refs[1]));
    const auto array = SvFileRefArrayFromFSRefs(refs);
    ASSERT_EQ(array.size(), 2u);
    EXPECT_EQ(array[1].fileName(false), "2");
    EXPECT_TRUE(SvFileRefArrayFromFSRefs({}).empty());
}

TEST_F(FileRefTest, DeleteObjectRemovesTheFileOnce) {
    SvFileRef ref;
    ASSERT_TRUE(ref.setFromExistingFilePath(makeFile("gone.wav")));
    EXPECT_TRUE(ref.deleteObject());
    EXPECT_FALSE(fs::exists(folder / "gone.wav"));
    EXPECT_FALSE(ref.deleteObject());
    EXPECT_FALSE(SvFileRef().deleteObject());
}

}  // namespace
