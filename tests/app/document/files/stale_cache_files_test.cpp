// Cache files a crashed run left behind are removed at start-up; what a
// running operation may still use, and what is not a cache file, stays.
#include "app/document/files/stale_cache_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/document/files/file_references.h"

namespace fs = std::filesystem;

namespace {

fs::path freshFolder() {
  const fs::path folder = fs::path(testing::TempDir()) / "stale-cache";
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void makeFile(const fs::path& path, std::chrono::hours age) {
  std::ofstream(path) << "audio";
  fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

TEST(StaleCacheFiles, OnlyOldFilesWithCacheNamesAreRemoved) {
  const fs::path folder = freshFolder();
  using std::chrono::hours;
  // A name the program itself hands out for its cache files.
  const auto made = SvUniqueFileNameInFolder(folder.string());
  ASSERT_TRUE(made);
  makeFile(*made, hours(7));
  makeFile(folder / "0A1B2C3D", hours(30));
  makeFile(folder / "0A1B2C3E", hours(5));       // may belong to a running bounce
  makeFile(folder / "notes.txt", hours(30));     // not a cache name
  makeFile(folder / "0a1b2c3d", hours(30));      // the program names them in upper case
  makeFile(folder / "0A1B2C3", hours(30));       // seven digits
  makeFile(folder / "0A1B2C3D.aiff", hours(30));
  fs::create_directory(folder / "12345678");     // a folder, even with a cache name
  fs::last_write_time(folder / "12345678", fs::file_time_type::clock::now() - hours(30));
  const fs::path elsewhere = fs::path(testing::TempDir()) / "stale-cache-target";
  makeFile(elsewhere, hours(30));
  fs::create_symlink(elsewhere, folder / "ABCDEF01");  // a link is not followed

  EXPECT_EQ(SvRemoveStaleCacheFiles(folder, kSvStaleCacheFileAge), 2);
  EXPECT_FALSE(fs::exists(*made));
  EXPECT_FALSE(fs::exists(folder / "0A1B2C3D"));
  for (const char* kept : {"0A1B2C3E", "notes.txt", "0a1b2c3d", "0A1B2C3", "0A1B2C3D.aiff", "12345678"})
    EXPECT_TRUE(fs::exists(folder / kept)) << kept;
  EXPECT_TRUE(fs::is_symlink(folder / "ABCDEF01"));
  EXPECT_TRUE(fs::exists(elsewhere));
  fs::remove(elsewhere);
}

TEST(StaleCacheFiles, AMissingFolderRemovesNothing) {
  EXPECT_EQ(SvRemoveStaleCacheFiles(fs::path(testing::TempDir()) / "no-such-cache-folder", kSvStaleCacheFileAge), 0);
}

}  // namespace
