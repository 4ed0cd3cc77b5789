#include "platform/carbon/alias_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/platform/carbon/temp_folder.h"

using namespace platform::carbon;

namespace {

// The stored form, built field by field: 'SvAl', version 1, device, inode,
// path length and bytes, name length and bytes, all big-endian.
std::vector<std::uint8_t> record(const std::string& path, const std::string& name,
                                 std::uint32_t pathLength, std::uint16_t nameLength,
                                 std::uint16_t version = 1) {
  std::vector<std::uint8_t> out = {'S', 'v', 'A', 'l', std::uint8_t(version >> 8),
                                   std::uint8_t(version)};
  for (int i = 0; i < 16; ++i) out.push_back(std::uint8_t(i));  // device and inode
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(pathLength >> shift));
  out.insert(out.end(), path.begin(), path.end());
  out.push_back(std::uint8_t(nameLength >> 8));
  out.push_back(std::uint8_t(nameLength));
  out.insert(out.end(), name.begin(), name.end());
  return out;
}

}  // namespace

TEST(AliasRecord, EncodesOurLayoutAndDecodesIt) {
  TempFolder folder;
  const auto path = folder / "take 1.wav";
  writeText(path, "x");
  AliasRecord alias;
  ASSERT_EQ(AliasRecord::fromPath(path, alias), Status::ok);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(alias.name(), "take 1.wav");
  EXPECT_EQ(alias.device(), static_cast<std::uint64_t>(info.st_dev));
  EXPECT_EQ(alias.inode(), static_cast<std::uint64_t>(info.st_ino));

  const std::vector<std::uint8_t> bytes = alias.encode();
  const std::string pathText = alias.path().string();
  ASSERT_EQ(bytes.size(), 4 + 2 + 16 + 4 + pathText.size() + 2 + 10);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "SvAl");
  EXPECT_EQ(std::string(bytes.end() - 10, bytes.end()), "take 1.wav");

  AliasRecord decoded;
  ASSERT_EQ(AliasRecord::decode(bytes, decoded), Status::ok);
  EXPECT_EQ(decoded, alias);
}

TEST(AliasRecord, ResolvesByPathThenByNameBesideTheDocument) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "old");
  std::filesystem::create_directory(folder / "moved");
  writeText(folder / "old" / "a.wav", "x");
  AliasRecord alias;
  ASSERT_EQ(AliasRecord::fromPath(folder / "old" / "a.wav", alias), Status::ok);

  FileRef found;
  bool changed = true;
  ASSERT_EQ(alias.resolve(folder / "moved", found, changed), Status::ok);
  EXPECT_TRUE(std::filesystem::equivalent(found.path(), folder / "old" / "a.wav"));
  EXPECT_FALSE(changed);

  // The document and its audio moved together: found by name, same file.
  std::filesystem::rename(folder / "old" / "a.wav", folder / "moved" / "a.wav");
  EXPECT_EQ(alias.resolve(found, changed), Status::fileNotFound);
  ASSERT_EQ(alias.resolve(folder / "moved", found, changed), Status::ok);
  EXPECT_TRUE(std::filesystem::equivalent(found.path(), folder / "moved" / "a.wav"));
  EXPECT_FALSE(changed);

  // A copy in the folder is another object: found, but flagged as changed.
  std::filesystem::copy_file(folder / "moved" / "a.wav", folder / "a.wav");
  ASSERT_EQ(alias.resolve(folder.path(), found, changed), Status::ok);
  EXPECT_TRUE(changed);

  EXPECT_EQ(alias.resolve(folder / "old", found, changed), Status::fileNotFound);
  EXPECT_FALSE(found.isDefined());
}

TEST(AliasRecord, FolderLookupRefusesDirectoriesOfThatName) {
  TempFolder folder;
  writeText(folder / "a.wav", "x");
  AliasRecord alias;
  ASSERT_EQ(AliasRecord::fromPath(folder / "a.wav", alias), Status::ok);
  std::filesystem::create_directories(folder / "doc" / "a.wav");
  FileRef found;
  EXPECT_EQ(alias.resolveInFolder(folder / "doc", found), Status::notAFile);
  EXPECT_EQ(alias.resolveInFolder(folder / "nowhere", found), Status::fileNotFound);
}

TEST(AliasRecord, DamagedRecordsAreRefused) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"too short", {'S', 'v', 'A', 'l', 0, 1}},
      {"wrong magic", [] { auto r = record("/a/b", "b", 4, 1); r[0] = 'X'; return r; }()},
      {"unknown version", record("/a/b", "b", 4, 1, 2)},
      {"path length past the end", record("/a/b", "b", 0xFFFFFFF0, 1)},
      {"name length past the end", record("/a/b", "b", 4, 9)},
      {"bytes after the name", [] { auto r = record("/a/b", "b", 4, 1); r.push_back(0); return r; }()},
      {"relative path", record("a/b", "b", 3, 1)},
      {"empty name", record("/a/b", "", 4, 0)},
      {"name climbing out of the folder", record("/a/b", "..", 4, 2)},
      {"name with a separator", record("/a/b", "../etc/passwd", 4, 13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AliasRecord alias;
    EXPECT_EQ(AliasRecord::decode(c.bytes, alias), Status::paramError);
    EXPECT_FALSE(alias.isDefined());
  }
  AliasRecord sound;
  EXPECT_EQ(AliasRecord::decode(record("/a/b", "b", 4, 1), sound), Status::ok);
  EXPECT_EQ(sound.path(), std::filesystem::path("/a/b"));
}

TEST(AliasRecord, UndefinedInputsAreRefused) {
  AliasRecord alias;
  EXPECT_EQ(AliasRecord::fromFileRef(FileRef(), alias), Status::paramError);
  TempFolder folder;
  EXPECT_EQ(AliasRecord::fromPath(folder / "missing", alias), Status::fileNotFound);
  FileRef found;
  bool changed = false;
  EXPECT_EQ(AliasRecord().resolve(found, changed), Status::paramError);
  EXPECT_TRUE(AliasRecord().encode().empty());
}

TEST(AliasRecord, StoredSizeFindsTheRecordBeforeItsPadding) {
  auto bytes = record("/a/take.wav", "take.wav", 11, 8);
  const std::size_t size = bytes.size();
  EXPECT_EQ(AliasRecord::storedSize(bytes), size);
  bytes.insert(bytes.end(), 3, 0);
  EXPECT_EQ(AliasRecord::storedSize(bytes), size);
  AliasRecord alias;
  EXPECT_EQ(AliasRecord::decode(std::span(bytes).first(size), alias), Status::ok);
  EXPECT_EQ(AliasRecord::storedSize(record("/a/take.wav", "take.wav", 11, 9)), 0u) << "name runs past the bytes";
  EXPECT_EQ(AliasRecord::storedSize(record("/a/take.wav", "take.wav", 400, 8)), 0u) << "path runs past the bytes";
  EXPECT_EQ(AliasRecord::storedSize(std::span(bytes).first(20)), 0u);
}
