// The application's folders after the XDG base directories.

#include "app/document/files/folders.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/document/files/xdg_folder_fixture.h"

namespace {

namespace fs = std::filesystem;

class FoldersTest : public foldertest::XdgFolderTest {};

TEST_F(FoldersTest, CreatingLooksInTheUsersFolderAndMakesWhatIsMissing) {
  const auto caches = SvFolders_CachesFolder();
  ASSERT_TRUE(caches.has_value());
  EXPECT_EQ(*caches, folder / "data" / "Senvola" / "Caches");
  EXPECT_TRUE(fs::is_directory(*caches));
  // Found again without being made anew.
  EXPECT_EQ(SvFolders_SupportFolder("Caches", true), caches);
  EXPECT_EQ(SvFolders_ProductSupportFolder("Plug-In Paths", true, 0), folder / "data" / "Senvola" / "Plug-In Paths");
}

TEST_F(FoldersTest, WithoutCreatingOnlyTheMachineWideFolderCountsAndNothingIsMade) {
  fs::create_directories(folder / "data" / "Senvola" / "Plug-In Settings");  // the user's, not looked at
  EXPECT_EQ(SvFolders_SupportFolder("Plug-In Settings", false), std::nullopt);
  EXPECT_FALSE(fs::exists(folder / "system"));
  fs::create_directories(folder / "system" / "Senvola" / "Plug-In Settings");
  EXPECT_EQ(SvFolders_SupportFolder("Plug-In Settings", false), folder / "system" / "Senvola" / "Plug-In Settings");
  EXPECT_EQ(SvFolders_SupportFolder("Missing", false), std::nullopt);
  EXPECT_FALSE(fs::exists(folder / "system" / "Senvola" / "Missing"));
}

TEST_F(FoldersTest, OtherProductsFoldersAreFoundButNeverMade) {
  EXPECT_EQ(SvFolders_ProductSupportFolder("Plug-In Settings", true, 1), std::nullopt);
  EXPECT_FALSE(fs::exists(folder / "data" / "Cantrix"));
  fs::create_directories(folder / "data" / "Vellora" / "Plug-In Settings");
  EXPECT_EQ(SvFolders_ProductSupportFolder("Plug-In Settings", true, 2), folder / "data" / "Vellora" / "Plug-In Settings");
  EXPECT_EQ(SvFolders_ProductSupportFolder("Plug-In Settings", true, 3), std::nullopt);
  EXPECT_EQ(SvFolders_ProductSupportFolder("Plug-In Settings", true, -1), std::nullopt);
}

TEST_F(FoldersTest, AFileInTheFoldersPlaceAndNamesThatLeadOutGiveNothing) {
  fs::create_directories(folder / "data" / "Senvola");
  std::ofstream(folder / "data" / "Senvola" / "Caches") << "not a folder";
  EXPECT_EQ(SvFolders_CachesFolder(), std::nullopt);
  for (const char* name : {"", ".", "..", "../escape", "a/b"}) {
    EXPECT_EQ(SvFolders_SupportFolder(name, true), std::nullopt) << name;
    EXPECT_EQ(SvFolders_AudioPresetsFolder(name, true), std::nullopt) << name;
  }
  EXPECT_FALSE(fs::exists(folder / "data" / "escape"));
}

TEST_F(FoldersTest, AudioPresetsMakeOnlyTheNamedFolder) {
  EXPECT_EQ(SvFolders_AudioPresetsFolder("Maker", true), std::nullopt);  // its parent is missing
  fs::create_directories(folder / "data" / "audio-presets");
  EXPECT_EQ(SvFolders_AudioPresetsFolder("Maker", true), folder / "data" / "audio-presets" / "Maker");
  EXPECT_TRUE(fs::is_directory(folder / "data" / "audio-presets" / "Maker"));
}

TEST_F(FoldersTest, UnsetVariablesFallBackToTheirStandardPlaces) {
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_DATA_DIRS");
  EXPECT_EQ(SvFolders_SystemSupportFolder(SvFolderDomain::user), folder / "home" / ".local" / "share");
  EXPECT_EQ(SvFolders_SystemSupportFolder(SvFolderDomain::local), fs::path("/usr/local/share"));
  setVariable("XDG_DATA_HOME", "relative/path");  // not absolute: ignored
  EXPECT_EQ(SvFolders_SystemSupportFolder(SvFolderDomain::user), folder / "home" / ".local" / "share");
}

}  // namespace
