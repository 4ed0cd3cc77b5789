#include "platform/carbon/resource_fork.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/carbon/apple_double.h"
#include "platform/carbon/finder_info.h"
#include "tests/platform/carbon/fixture_script.h"
#include "tests/platform/carbon/temp_folder.h"

using namespace platform::carbon;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::string hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char two[3];
  for (std::uint8_t byte : bytes) {
    std::snprintf(two, sizeof two, "%02x", byte);
    out += two;
  }
  return out;
}

std::string hex(const std::string& text) { return hex(bytesOf(text)); }

// One line per resource in the form the Python reader prints.
std::string listing(const ResourceFork& fork) {
  std::ostringstream out;
  for (FourCharCode type : fork.types())
    for (std::int16_t id : fork.ids(type)) {
      const Resource* r = fork.find(type, id);
      out << hex(fourCharText(type)) << ' ' << id << ' ' << int(r->attributes) << ' '
          << (r->name.empty() ? "-" : hex(r->name)) << ' '
          << (r->data.empty() ? "-" : hex(r->data)) << '\n';
    }
  return out.str();
}

ResourceFork sampleFork() {
  ResourceFork fork;
  std::vector<std::uint8_t> large(100000);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7);
  Resource resources[] = {
      {fourCharCode("STR "), 1000, "sample-size", 0, {1, '2'}},
      {fourCharCode("peK!"), 999, "", 0x20, bytesOf("Pek0 header bytes")},
      {fourCharCode("STR "), -32768, std::string(255, 'n'), 0x08, {}},
      {fourCharCode("peK!"), 1000, "", 0, large},
      {fourCharCode("STR "), 32767, "last", 0xFF, {0}},
  };
  for (Resource& r : resources) EXPECT_EQ(fork.add(r), Status::ok);
  return fork;
}

}  // namespace

TEST(ResourceFork, WrittenForkReadsBackIdentically) {
  TempFolder folder;
  const auto file = folder / "take.sd2";
  writeText(file, "audio");
  const ResourceFork written = sampleFork();
  ASSERT_EQ(written.save(file), Status::ok);
  EXPECT_TRUE(ResourceFork::exists(file));

  ResourceFork read;
  ASSERT_EQ(ResourceFork::load(file, read), Status::ok);
  ASSERT_EQ(read.count(), written.count());
  for (const Resource& expected : written.resources()) {
    const Resource* got = read.find(expected.type, expected.id);
    ASSERT_NE(got, nullptr) << expected.id;
    EXPECT_EQ(got->name, expected.name);
    EXPECT_EQ(got->attributes, expected.attributes);
    EXPECT_EQ(got->data, expected.data);
  }
  EXPECT_EQ(listing(read), listing(written));
  // The data fork is untouched.
  EXPECT_EQ(readBytes(file), bytesOf("audio"));
}

TEST(ResourceFork, SidecarHasTheStandardHeaderAndReadsElsewhere) {
  TempFolder folder;
  const auto file = folder / "take.sd2";
  writeText(file, "audio");
  const ResourceFork written = sampleFork();
  ASSERT_EQ(written.save(file), Status::ok);

  const auto sidecar = folder / "._take.sd2";
  const std::vector<std::uint8_t> raw = readBytes(sidecar);
  ASSERT_GE(raw.size(), 26u);
  const std::vector<std::uint8_t> magicAndVersion = {0x00, 0x05, 0x16, 0x07, 0x00, 0x02, 0x00, 0x00};
  EXPECT_EQ(std::vector<std::uint8_t>(raw.begin(), raw.begin() + 8), magicAndVersion);

  // An independent reader sees the same resources, and no type or creator.
  EXPECT_EQ(runFixtureScript("dump", sidecar), "00000000 00000000\n" + listing(written));
}

TEST(ResourceFork, ReadsAForkWrittenByAnotherProgram) {
  TempFolder folder;
  const auto file = folder / "foreign.sd2";
  writeText(file, "");
  ASSERT_EQ(runFixtureScript("write", folder / "._foreign.sd2"), "written\n");

  ResourceFork fork;
  ASSERT_EQ(ResourceFork::load(file, fork), Status::ok);
  EXPECT_EQ(fork.types(), (std::vector<FourCharCode>{fourCharCode("STR "), fourCharCode("ddRL")}));
  EXPECT_EQ(fork.ids(fourCharCode("STR ")), (std::vector<std::int16_t>{1000, 1001, 1002}));
  const Resource* rate = fork.find(fourCharCode("STR "), 1001);
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(rate->name, "sample-rate");
  EXPECT_EQ(rate->attributes, 0x20);
  EXPECT_EQ(rate->data, bytesOf("\x05" "44100"));
  const Resource* regions = fork.find(fourCharCode("ddRL"), -2);
  ASSERT_NE(regions, nullptr);
  EXPECT_TRUE(regions->name.empty());
  ASSERT_EQ(regions->data.size(), 40u);
  for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ(regions->data[i], i);

  TypeAndCreator codes;
  ASSERT_EQ(getTypeAndCreator(file, codes), Status::ok);
  EXPECT_EQ(codes.type, fourCharCode("Sd2f"));
  EXPECT_EQ(codes.creator, fourCharCode("Sd2a"));
}

TEST(ResourceFork, SavingKeepsTheRestOfAForeignSidecar) {
  TempFolder folder;
  const auto file = folder / "foreign.sd2";
  writeText(file, "");
  const auto sidecar = folder / "._foreign.sd2";
  ASSERT_EQ(runFixtureScript("write", sidecar), "written\n");
  AppleDouble before;
  ASSERT_EQ(AppleDouble::parse(readBytes(sidecar), before), Status::ok);

  ResourceFork fork;
  ASSERT_EQ(ResourceFork::load(file, fork), Status::ok);
  ASSERT_EQ(fork.remove(fourCharCode("ddRL"), -2), Status::ok);
  ASSERT_EQ(fork.save(file), Status::ok);

  AppleDouble after;
  ASSERT_EQ(AppleDouble::parse(readBytes(sidecar), after), Status::ok);
  ASSERT_NE(after.find(AppleDouble::finderInfoEntry), nullptr);
  // The Finder info with the extended bytes another system appended to it.
  EXPECT_EQ(after.find(AppleDouble::finderInfoEntry)->bytes,
            before.find(AppleDouble::finderInfoEntry)->bytes);
  EXPECT_EQ(after.filler, before.filler);
  const std::string dump = runFixtureScript("dump", sidecar);
  EXPECT_EQ(dump.substr(0, 18), "53643266 53643261\n");
  EXPECT_EQ(dump.find("6464524c"), std::string::npos);
}

TEST(ResourceFork, AddReplaceRemove) {
  ResourceFork fork;
  const FourCharCode str = fourCharCode("STR ");
  ASSERT_EQ(fork.add({str, 1, "one", 0, {1}}), Status::ok);
  ASSERT_EQ(fork.add({str, 2, "two", 0, {2}}), Status::ok);
  EXPECT_EQ(fork.add({str, 1, "again", 0, {9}}), Status::addResourceFailed);
  EXPECT_EQ(fork.add({str, 3, std::string(256, 'x'), 0, {}}), Status::paramError);
  EXPECT_EQ(fork.add({fourCharCode("TEXT"), 1, "", 0, {}}), Status::ok);  // same ID, other type

  ASSERT_EQ(fork.replace({str, 1, "uno", 0, {7, 7}}), Status::ok);
  EXPECT_EQ(fork.ids(str), (std::vector<std::int16_t>{1, 2}));  // keeps its place
  std::vector<std::uint8_t> data;
  ASSERT_EQ(fork.get(str, 1, data), Status::ok);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{7, 7}));
  EXPECT_EQ(fork.find(str, 1)->name, "uno");
  ASSERT_EQ(fork.replace({str, 5, "", 0, {5}}), Status::ok);  // adds when missing
  EXPECT_EQ(fork.count(str), 3u);

  EXPECT_EQ(fork.remove(str, 2), Status::ok);
  EXPECT_EQ(fork.remove(str, 2), Status::resourceNotFound);
  EXPECT_EQ(fork.get(str, 2, data), Status::resourceNotFound);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{7, 7}));
  EXPECT_EQ(fork.find(str, 2), nullptr);
}

TEST(ResourceFork, EmptyForkHasTheClassicEmptyLayout) {
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(ResourceFork().serialize(bytes), Status::ok);
  // 256-byte header block, then a 30-byte map whose type count - 1 is -1.
  ASSERT_EQ(bytes.size(), 286u);
  EXPECT_EQ(bytes[256 + 28], 0xFF);
  EXPECT_EQ(bytes[256 + 29], 0xFF);
  ResourceFork parsed;
  EXPECT_EQ(ResourceFork::parse(bytes, parsed), Status::ok);
  EXPECT_TRUE(parsed.empty());
}

TEST(ResourceFork, DataBeyondWhatTheMapCanAddressIsRefused) {
  ResourceFork fork;
  ASSERT_EQ(fork.add({fourCharCode("big "), 1, "", 0, std::vector<std::uint8_t>(17u << 20)}),
            Status::ok);
  ASSERT_EQ(fork.add({fourCharCode("big "), 2, "", 0, {1}}), Status::ok);
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(fork.serialize(bytes), Status::addResourceFailed);
}

TEST(ResourceFork, LoadReportsMissingFilesAndForks) {
  TempFolder folder;
  ResourceFork fork;
  EXPECT_EQ(ResourceFork::load(folder / "missing", fork), Status::fileNotFound);
  writeText(folder / "plain", "x");
  EXPECT_EQ(ResourceFork::load(folder / "plain", fork), Status::resourceFileNotFound);
  EXPECT_FALSE(ResourceFork::exists(folder / "plain"));
  ASSERT_EQ(setTypeAndCreator(folder / "plain", {fourCharCode("TEXT"), fourCharCode("ttxt")}),
            Status::ok);  // a sidecar with Finder info only
  EXPECT_EQ(ResourceFork::load(folder / "plain", fork), Status::resourceFileNotFound);
  EXPECT_EQ(ResourceFork().save(folder / "missing"), Status::fileNotFound);
  EXPECT_FALSE(std::filesystem::exists(folder / "._missing"));
}

// Some tools on this system write the resource fork bare into "._" + name,
// without the AppleDouble wrapping: it reads the same, and saving rewrites it
// wrapped with everything it held.
TEST(ResourceFork, ABareForkInTheSidecarReadsAndIsRewrittenWrapped) {
  TempFolder folder;
  const auto file = folder / "bare.sd2";
  writeText(file, "audio");
  const ResourceFork written = sampleFork();
  std::vector<std::uint8_t> bare;
  ASSERT_EQ(written.serialize(bare), Status::ok);
  writeBytes(folder / "._bare.sd2", bare);

  EXPECT_TRUE(ResourceFork::exists(file));
  ResourceFork read;
  ASSERT_EQ(ResourceFork::load(file, read), Status::ok);
  EXPECT_EQ(listing(read), listing(written));

  ASSERT_EQ(read.remove(fourCharCode("peK!"), 1000), Status::ok);
  ASSERT_EQ(read.save(file), Status::ok);
  AppleDouble after;
  ASSERT_EQ(AppleDouble::parse(readBytes(folder / "._bare.sd2"), after), Status::ok);
  ResourceFork again;
  ASSERT_EQ(ResourceFork::load(file, again), Status::ok);
  EXPECT_EQ(listing(again), listing(read));
}
