#include "platform/carbon/finder_info.h"

#include <gtest/gtest.h>

#include "platform/carbon/apple_double.h"
#include "platform/carbon/resource_fork.h"
#include "tests/platform/carbon/fixture_script.h"
#include "tests/platform/carbon/temp_folder.h"

using namespace platform::carbon;

TEST(FinderInfo, TypeAndCreatorRoundTripBesideTheResourceFork) {
  TempFolder folder;
  const auto file = folder / "bounce.aiff";
  writeText(file, "data");
  TypeAndCreator codes{1, 1};
  ASSERT_EQ(getTypeAndCreator(file, codes), Status::ok);  // no sidecar yet
  EXPECT_EQ(codes.type, 0u);
  EXPECT_EQ(codes.creator, 0u);

  ResourceFork fork;
  ASSERT_EQ(fork.add({fourCharCode("STR "), 1000, "sample-size", 0, {1, '2'}}), Status::ok);
  ASSERT_EQ(fork.save(file), Status::ok);
  ASSERT_EQ(setTypeAndCreator(file, {fourCharCode("AIFF"), fourCharCode("TVOD")}), Status::ok);

  ASSERT_EQ(getTypeAndCreator(file, codes), Status::ok);
  EXPECT_EQ(codes.type, fourCharCode("AIFF"));
  EXPECT_EQ(codes.creator, fourCharCode("TVOD"));
  ResourceFork kept;
  ASSERT_EQ(ResourceFork::load(file, kept), Status::ok);
  EXPECT_NE(kept.find(fourCharCode("STR "), 1000), nullptr);

  // The codes sit at the start of the Finder info, as other readers expect.
  const std::string dump = runFixtureScript("dump", appleDoublePath(file));
  EXPECT_EQ(dump.substr(0, 18), "41494646 54564f44\n");
}

TEST(FinderInfo, NewSidecarHoldsFullFinderInfoFirst) {
  TempFolder folder;
  const auto file = folder / "f";
  writeText(file, "");
  ASSERT_EQ(setTypeAndCreator(file, {fourCharCode("Sd2f"), fourCharCode("Sd2a")}), Status::ok);
  AppleDouble sidecar;
  ASSERT_EQ(readAppleDouble(file, sidecar), Status::ok);
  ASSERT_EQ(sidecar.entries.size(), 1u);
  EXPECT_EQ(sidecar.entries[0].id, AppleDouble::finderInfoEntry);
  EXPECT_EQ(sidecar.entries[0].bytes.size(), AppleDouble::finderInfoSize);
}

TEST(FinderInfo, MissingFileIsReportedAndGetsNoSidecar) {
  TempFolder folder;
  TypeAndCreator codes;
  EXPECT_EQ(getTypeAndCreator(folder / "missing", codes), Status::fileNotFound);
  EXPECT_EQ(setTypeAndCreator(folder / "missing", {1, 2}), Status::fileNotFound);
  EXPECT_FALSE(std::filesystem::exists(folder / "._missing"));
}

TEST(FinderInfo, SidecarPathIsDotUnderscorePlusNameInTheSameFolder) {
  EXPECT_EQ(appleDoublePath("/music/take 1.sd2"), std::filesystem::path("/music/._take 1.sd2"));
  EXPECT_EQ(appleDoublePath("rel/x"), std::filesystem::path("rel/._x"));
}
