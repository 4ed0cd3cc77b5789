#include "platform/foundation/atomic_file.h"

#include "tests/platform/foundation/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace platform::foundation;
using foundation_test::TempFolder;

std::size_t entriesIn(const std::filesystem::path& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(AtomicFile, ReplacesContentKeepsModeAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const auto path = folder / "doc.plist";
  std::string error;
  ASSERT_TRUE(writeFileAtomically(path, "first", &error)) << error;
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(writeFileAtomically(path, std::string("second\0with NUL", 15), &error)) << error;
  EXPECT_EQ(foundation_test::readFile(path), std::string("second\0with NUL", 15));
  struct stat info;
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(AtomicFile, FailureIsReportedAndLeavesNothingBehind) {
  TempFolder folder;
  std::string error;
  EXPECT_FALSE(writeFileAtomically(folder / "missing" / "doc", "x", &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;

  // A folder in the way of the rename: the old entry stays, no temporary is left.
  std::filesystem::create_directory(folder / "taken");
  EXPECT_FALSE(writeFileAtomically(folder / "taken", "x", &error));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));
  EXPECT_EQ(entriesIn(folder.path()), 1u);
}

}  // namespace
