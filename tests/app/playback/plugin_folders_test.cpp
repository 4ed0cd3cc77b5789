// Folders and panels of plug-in setting and chain files.

#include "app/playback/plugin_folders.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/playback/plugin_file_panels.h"
#include "tests/app/document/files/xdg_folder_fixture.h"

namespace {

namespace fs = std::filesystem;

class PluginFoldersTest : public foldertest::XdgFolderTest {};

TEST_F(PluginFoldersTest, OnlyTheUsersOwnFoldersAreMade) {
  const fs::path user = folder / "data";
  const fs::path local = folder / "system";
  EXPECT_EQ(SvPiFolder_UserSettingsFolder("Gain"), user / "Senvola" / "Plug-In Settings" / "Gain");
  EXPECT_TRUE(fs::is_directory(user / "Senvola" / "Plug-In Settings" / "Gain"));
  EXPECT_EQ(SvPiFolder_UserChainFolder(), user / "Senvola" / "Plug-In Paths");
  EXPECT_EQ(SvPiFolder_AudioPresetsFolder("Maker", "Gain", true), user / "audio-presets" / "Maker" / "Gain");

  // The sequencer's folders and the machine-wide ones are only looked for.
  EXPECT_EQ(SvPiFolder_SettingsFolder("Gain", true, SvPiProduct::cantrix), std::nullopt);
  EXPECT_EQ(SvPiFolder_SettingsFolder("Gain", false, SvPiProduct::senvola), std::nullopt);
  EXPECT_EQ(SvPiFolder_AudioPresetsFolder("Maker", "Gain", false), std::nullopt);
  EXPECT_EQ(SvPiFolder_LocalChainFolder(), std::nullopt);
  EXPECT_FALSE(fs::exists(user / "Cantrix"));
  EXPECT_FALSE(fs::exists(local));
  fs::create_directories(user / "Cantrix" / "Plug-In Settings" / "Gain");
  fs::create_directories(local / "audio-presets" / "Maker" / "Gain");
  EXPECT_EQ(SvPiFolder_SettingsFolder("Gain", true, SvPiProduct::cantrix), user / "Cantrix" / "Plug-In Settings" / "Gain");
  EXPECT_EQ(SvPiFolder_AudioPresetsFolder("Maker", "Gain", false), local / "audio-presets" / "Maker" / "Gain");
  fs::create_directories(local / "Senvola" / "Plug-In Paths");
  EXPECT_EQ(SvPiFolder_LocalChainFolder(), local / "Senvola" / "Plug-In Paths");

  // A file in the folder's place is no folder.
  fs::create_directories(user / "Senvola" / "Plug-In Settings");
  std::ofstream(user / "Senvola" / "Plug-In Settings" / "Echo") << "x";
  EXPECT_EQ(SvPiFolder_UserSettingsFolder("Echo"), std::nullopt);
}

TEST_F(PluginFoldersTest, NamesFromPlugInsStayOneFolder) {
  struct Case {
    const char* name;
    std::optional<std::string> folder;
  };
  for (const Case& c : {Case{"Gain", "Gain"}, Case{"../../etc", "..-..-etc"}, Case{"A/B", "A-B"}, Case{"..", std::nullopt},
                        Case{".", std::nullopt}, Case{"", std::nullopt}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SvPiFolder_FolderName(c.name), c.folder);
  }
  const auto made = SvPiFolder_UserSettingsFolder("../../escape");
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(made->parent_path(), folder / "data" / "Senvola" / "Plug-In Settings");
  EXPECT_EQ(SvPiFolder_AudioPresetsFolder("..", "Gain", true), std::nullopt);
}

TEST(PluginFilePanels, SettingPanelsOfferTheSettingKindsAndChainPanelsTheChainKind) {
  const auto settings = SvNav_PluginOpenOptions("/tmp", "Open Setting", "Please open a Setting File", false);
  EXPECT_EQ(settings.title, "Open Setting");
  EXPECT_FALSE(settings.allowsMultipleSelection);
  EXPECT_EQ(settings.directory, "/tmp");
  EXPECT_NE(std::find(settings.allowedExtensions.begin(), settings.allowedExtensions.end(), "pst"),
            settings.allowedExtensions.end());
  EXPECT_NE(std::find(settings.allowedExtensions.begin(), settings.allowedExtensions.end(), "jpr"),
            settings.allowedExtensions.end());
  EXPECT_EQ(std::find(settings.allowedExtensions.begin(), settings.allowedExtensions.end(), "aupreset"),
            settings.allowedExtensions.end());
  EXPECT_EQ(SvNav_PluginOpenOptions("/tmp", "", "", true).allowedExtensions, std::vector<std::string>{"jpp"});
}

}  // namespace
