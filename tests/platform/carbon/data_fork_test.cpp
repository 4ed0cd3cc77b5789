#include "platform/carbon/data_fork.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/carbon/temp_folder.h"

using platform::carbon::DataFork;
using platform::carbon::FileRef;
using platform::carbon::ForkAccess;
using platform::carbon::Status;

TEST(DataFork, OpenModes) {
  TempFolder folder;
  const auto existing = folder / "existing";
  writeText(existing, "0123456789");
  struct Case {
    const char* what;
    std::filesystem::path path;
    ForkAccess access;
    Status expected;
    std::int64_t sizeAfter;  // -1: not opened
  } cases[] = {
      {"read-only existing", existing, ForkAccess::readOnly, Status::ok, 10},
      {"read-write existing", existing, ForkAccess::readWrite, Status::ok, 10},
      {"read-only missing", folder / "missing", ForkAccess::readOnly, Status::fileNotFound, -1},
      {"read-write missing", folder / "missing", ForkAccess::readWrite, Status::fileNotFound, -1},
      {"create missing", folder / "new", ForkAccess::create, Status::ok, 0},
      {"create existing empties it", existing, ForkAccess::create, Status::ok, 0},
      {"folder", folder.path(), ForkAccess::readOnly, Status::notAFile, -1},
      {"in a missing folder", folder / "no" / "file", ForkAccess::create, Status::fileNotFound, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFork fork;
    EXPECT_EQ(fork.open(c.path, c.access), c.expected);
    EXPECT_EQ(fork.isOpen(), c.sizeAfter >= 0);
    if (c.sizeAfter >= 0) {
      std::int64_t size = -1;
      EXPECT_EQ(fork.size(size), Status::ok);
      EXPECT_EQ(size, c.sizeAfter);
    }
  }
}

TEST(DataFork, ReadOnlyForkRefusesEveryChange) {
  TempFolder folder;
  writeText(folder / "f", "abc");
  FileRef ref;
  ASSERT_EQ(FileRef::fromPath(folder / "f", ref), Status::ok);
  DataFork fork;
  ASSERT_EQ(fork.open(ref, ForkAccess::readOnly), Status::ok);
  EXPECT_EQ(fork.open(ref, ForkAccess::readOnly), Status::alreadyOpen);
  std::size_t done = 99;
  EXPECT_EQ(fork.writeAt(0, "x", 1, done), Status::writePermissionDenied);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(fork.setSize(10), Status::writePermissionDenied);
  EXPECT_EQ(fork.setPosition(10), Status::writePermissionDenied);
  EXPECT_EQ(readBytes(folder / "f").size(), 3u);
}

TEST(DataFork, ReadAtEndGivesEndOfFileWithTheBytesThatExist) {
  TempFolder folder;
  writeText(folder / "f", "0123456789");
  DataFork fork;
  ASSERT_EQ(fork.open(folder / "f", ForkAccess::readOnly), Status::ok);
  std::array<char, 8> buffer{};
  std::size_t got = 0;
  EXPECT_EQ(fork.readAt(6, buffer.data(), buffer.size(), got), Status::endOfFile);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buffer.data(), got), "6789");
  EXPECT_EQ(fork.readAt(10, buffer.data(), 1, got), Status::endOfFile);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(fork.readAt(-1, buffer.data(), 1, got), Status::positionError);
}

TEST(DataFork, SequentialIoMovesThePosition) {
  TempFolder folder;
  DataFork fork;
  ASSERT_EQ(fork.open(folder / "f", ForkAccess::create), Status::ok);
  std::size_t done = 0;
  ASSERT_EQ(fork.write("hello world", 11, done), Status::ok);
  EXPECT_EQ(fork.position(), 11);
  ASSERT_EQ(fork.setPosition(6), Status::ok);
  char word[5];
  ASSERT_EQ(fork.read(word, 5, done), Status::ok);
  EXPECT_EQ(std::string(word, 5), "world");
  ASSERT_EQ(fork.setPosition(5), Status::ok);
  ASSERT_EQ(fork.truncateAtPosition(), Status::ok);
  EXPECT_EQ(fork.setPosition(-1), Status::positionError);
  EXPECT_EQ(fork.close(), Status::ok);
  EXPECT_EQ(fork.close(), Status::notOpen);
  auto bytes = readBytes(folder / "f");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello");
}

TEST(DataFork, SettingThePositionPastTheEndExtendsWithZeros) {
  TempFolder folder;
  writeText(folder / "f", "ab");
  DataFork fork;
  ASSERT_EQ(fork.open(folder / "f", ForkAccess::readWrite), Status::ok);
  ASSERT_EQ(fork.setPosition(6), Status::ok);
  std::size_t done = 0;
  ASSERT_EQ(fork.write("z", 1, done), Status::ok);
  ASSERT_EQ(fork.close(), Status::ok);
  EXPECT_EQ(readBytes(folder / "f"), (std::vector<std::uint8_t>{'a', 'b', 0, 0, 0, 0, 'z'}));
}

TEST(DataFork, PositionsPastFourGibibytesWork) {
  TempFolder folder;
  const auto path = folder / "big";
  const std::int64_t size = (std::int64_t{5} << 30) + 123;  // sparse: no blocks are written
  DataFork fork;
  ASSERT_EQ(fork.open(path, ForkAccess::create), Status::ok);
  if (fork.setSize(size) == Status::positionError) GTEST_SKIP() << "file system limits file size";
  std::int64_t reported = 0;
  ASSERT_EQ(fork.size(reported), Status::ok);
  EXPECT_EQ(reported, size);

  const char tail[] = "end of a long file";
  const std::int64_t at = size - static_cast<std::int64_t>(sizeof tail);
  std::size_t done = 0;
  ASSERT_EQ(fork.writeAt(at, tail, sizeof tail, done), Status::ok);
  ASSERT_EQ(fork.setPosition(at), Status::ok);
  char back[sizeof tail] = {};
  ASSERT_EQ(fork.read(back, sizeof back, done), Status::ok);
  EXPECT_STREQ(back, tail);
  EXPECT_EQ(fork.position(), size);

  // A position well past the 32-bit range extends the file there.
  const std::int64_t further = (std::int64_t{6} << 30) + 7;
  ASSERT_EQ(fork.setPosition(further), Status::ok);
  ASSERT_EQ(fork.write("!", 1, done), Status::ok);
  ASSERT_EQ(fork.close(), Status::ok);
  EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(path)), further + 1);
}

TEST(DataFork, UnopenedForkAnswersNotOpen) {
  DataFork fork;
  char byte = 0;
  std::size_t done = 0;
  std::int64_t size = 0;
  EXPECT_EQ(fork.read(&byte, 1, done), Status::notOpen);
  EXPECT_EQ(fork.write(&byte, 1, done), Status::notOpen);
  EXPECT_EQ(fork.size(size), Status::notOpen);
  EXPECT_EQ(fork.setPosition(0), Status::notOpen);
  EXPECT_EQ(fork.open(FileRef(), ForkAccess::readOnly), Status::paramError);
}

