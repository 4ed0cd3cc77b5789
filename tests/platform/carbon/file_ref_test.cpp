#include "platform/carbon/file_ref.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/platform/carbon/temp_folder.h"

using platform::carbon::FileRef;
using platform::carbon::Status;

TEST(FileRef, MadeFromPathCarriesIdentityAndNames) {
  TempFolder folder;
  const auto path = folder / "take 1.aiff";
  writeText(path, "x");
  FileRef ref;
  ASSERT_EQ(FileRef::fromPath(path, ref), Status::ok);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(ref.device(), static_cast<std::uint64_t>(info.st_dev));
  EXPECT_EQ(ref.inode(), static_cast<std::uint64_t>(info.st_ino));
  EXPECT_EQ(ref.name(), "take 1.aiff");
  EXPECT_EQ(ref.name(false), "take 1");
  EXPECT_FALSE(ref.isDirectory());

  std::filesystem::path resolved;
  bool replaced = true;
  ASSERT_EQ(ref.resolve(resolved, replaced), Status::ok);
  EXPECT_TRUE(std::filesystem::equivalent(resolved, path));
  EXPECT_FALSE(replaced);
}

TEST(FileRef, MissingPathIsRefusedAndLeavesRefUndefined) {
  TempFolder folder;
  FileRef ref;
  EXPECT_EQ(FileRef::fromPath(folder / "nothing", ref), Status::fileNotFound);
  EXPECT_FALSE(ref.isDefined());
  EXPECT_EQ(FileRef::fromPath("", ref), Status::paramError);
}

TEST(FileRef, ComparesByIdentityNotBySpelling) {
  TempFolder folder;
  writeText(folder / "a", "1");
  writeText(folder / "b", "2");
  std::filesystem::create_hard_link(folder / "a", folder / "a-link");
  FileRef a, aDotted, aLinked, b;
  ASSERT_EQ(FileRef::fromPath(folder / "a", a), Status::ok);
  ASSERT_EQ(FileRef::fromPath(folder.path() / "." / "a", aDotted), Status::ok);
  ASSERT_EQ(FileRef::fromPath(folder / "a-link", aLinked), Status::ok);
  ASSERT_EQ(FileRef::fromPath(folder / "b", b), Status::ok);
  EXPECT_EQ(a, aDotted);
  EXPECT_EQ(a, aLinked);
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a == FileRef());
  EXPECT_EQ(FileRef(), FileRef());
}

TEST(FileRef, ResolveNoticesReplacedAndRemovedFiles) {
  TempFolder folder;
  const auto path = folder / "mix.wav";
  writeText(path, "old");
  FileRef ref;
  ASSERT_EQ(FileRef::fromPath(path, ref), Status::ok);

  // Saved over by renaming a new file into place: another inode.
  writeText(folder / "mix.tmp", "new");
  std::filesystem::rename(folder / "mix.tmp", path);
  std::filesystem::path resolved;
  bool replaced = false;
  ASSERT_EQ(ref.resolve(resolved, replaced), Status::ok);
  EXPECT_TRUE(replaced);

  std::filesystem::remove(path);
  EXPECT_EQ(ref.resolve(resolved, replaced), Status::fileNotFound);
}

TEST(FileRef, DeleteFileRemovesFilesWithTheirSidecarButNotFolders) {
  TempFolder folder;
  writeText(folder / "f", "x");
  writeText(folder / "._f", "sidecar");
  std::filesystem::create_directory(folder / "d");
  FileRef file, directory;
  ASSERT_EQ(FileRef::fromPath(folder / "f", file), Status::ok);
  ASSERT_EQ(FileRef::fromPath(folder / "d", directory), Status::ok);
  EXPECT_TRUE(directory.isDirectory());
  EXPECT_EQ(directory.deleteFile(), Status::notAFile);
  EXPECT_TRUE(std::filesystem::exists(folder / "d"));
  EXPECT_EQ(file.deleteFile(), Status::ok);
  EXPECT_FALSE(std::filesystem::exists(folder / "f"));
  EXPECT_FALSE(std::filesystem::exists(folder / "._f"));
  EXPECT_EQ(file.deleteFile(), Status::fileNotFound);
}
