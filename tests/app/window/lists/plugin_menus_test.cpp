// The add-plug-in, setting and chain menus and the folder listings in them.
#include <gtest/gtest.h>

#include <fstream>

#include <QWidget>

#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/window/lists/plugin_chain_list.h"
#include "app/window/lists/plugin_menus.h"
#include "app/document/document_services.h"
#include "engine/catalogue.h"
#include "platform/foundation/string_tables.h"
#include "tests/app/document/files/xdg_folder_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace fs = std::filesystem;
using platform::appkit::Menu;
using platform::appkit::MenuItem;

namespace {

std::vector<std::string> titles(const Menu& menu) {
  std::vector<std::string> list;
  for (size_t i = 0; i < menu.itemCount(); ++i)
    list.push_back(menu.itemAt(i)->isSeparator() ? "-" : menu.itemAt(i)->title());
  return list;
}

MenuItem* named(const Menu& menu, const std::string& title) {
  for (size_t i = 0; i < menu.itemCount(); ++i)
    if (menu.itemAt(i)->title() == title) return menu.itemAt(i);
  return nullptr;
}

class PluginMenusTest : public playback_test::PiTest {
 protected:
  void SetUp() override {
    guitest::application();
    PiTest::SetUp();
    useEntries({&squeeze_, &gate_, &hidden_, &meter_, &unit_});
    folder_ = fs::path(::testing::TempDir()) / ("menus-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    PiTest::TearDown();
  }
  static void useEntries(std::vector<CKestinDescriptor*> entries) {
    SetCatalogueBuilder([entries] { return entries; });
    KestinRescanPlugins();
  }
  void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }
  static bool isSetting(const fs::path& path) { return path.extension() == ".pst"; }

  playback_test::FakeDescriptor squeeze_{"Senvola:Dynamics:squeeze", 300, 2, 2, 2};
  playback_test::FakeDescriptor gate_{"Senvola:Dynamics:Gate", 302, 0, 2, 2};
  playback_test::FakeDescriptor hidden_{"Senvola:Hidden:Sarvik", 254, 0, 2, 2};
  playback_test::FakeDescriptor meter_{"Senvola:Meters:Pegmora", 255, 0, 2, 2};
  playback_test::FakeDescriptor unit_{"Audio Units:Maker M:Unit U", 301, 0, 2, 2};
  fs::path folder_;
};

TEST_F(PluginMenusTest, TheThirdPartyBranchReadsAsThisSystemsPlugins) {
  // The labels table the program ships names the branch for the user; the
  // catalogue keeps its own name.
  auto& tables = platform::foundation::StringTables::shared();
  ASSERT_TRUE(tables.loadTableFile("StrLocalized", fs::path(SENVOLA_SOURCE_DIR) / "app/shell/resources/StrLocalized.strings"));
  Menu menu("add");
  menu.addItem(std::make_unique<MenuItem>("Add Plug-In"));
  const bool built = SvPiMenu_SetupAddPluginMenu("addPlugin:", [](MenuItem&) {}, &menu, true);
  tables.setTable("StrLocalized", {});
  ASSERT_TRUE(built);
  EXPECT_EQ(titles(menu), (std::vector<std::string>{"Add Plug-In", "LV2 Plug-ins", "Senvola"}));
  EXPECT_EQ(titles(*named(*named(menu, "LV2 Plug-ins")->submenu(), "Maker M")->submenu()),
            (std::vector<std::string>{"Unit U"}));
}

TEST_F(PluginMenusTest, AddPluginMenuIsTheCatalogueTreeWithoutTheHiddenPlugin) {
  Menu menu("add");
  menu.addItem(std::make_unique<MenuItem>("Add Plug-In"));
  menu.addItem(std::make_unique<MenuItem>("stale"));
  int chosen = 0;
  ASSERT_TRUE(SvPiMenu_SetupAddPluginMenu("addPlugin:", [&](MenuItem&) { ++chosen; }, &menu, true));

  EXPECT_EQ(titles(menu), (std::vector<std::string>{"Add Plug-In", "Audio Units", "Senvola"}));
  const Menu& senvola = *named(menu, "Senvola")->submenu();
  EXPECT_EQ(titles(senvola), (std::vector<std::string>{"Dynamics", "Meters"}));  // no "Hidden" branch
  EXPECT_EQ(titles(*named(senvola, "Dynamics")->submenu()), (std::vector<std::string>{"Gate", "squeeze"}));
  EXPECT_EQ(titles(*named(*named(menu, "Audio Units")->submenu(), "Maker M")->submenu()),
            (std::vector<std::string>{"Unit U"}));

  // The level meter is offered like any other plug-in; items carry identities.
  MenuItem* meter = named(*named(senvola, "Meters")->submenu(), "Pegmora");
  ASSERT_NE(meter, nullptr);
  SvPiID id;
  ASSERT_TRUE(SvPiMenu_GetPiIDOfItem(meter, &id));
  EXPECT_EQ(id, (SvPiID{255, 0, 2, 2}));
  ASSERT_TRUE(SvPiMenu_GetPiIDOfItem(named(*named(senvola, "Dynamics")->submenu(), "squeeze"), &id));
  EXPECT_EQ(id, (SvPiID{300, 2, 2, 2}));
  EXPECT_FALSE(SvPiMenu_GetPiIDOfItem(named(menu, "Senvola"), &id));
  EXPECT_FALSE(SvPiMenu_GetPiIDOfItem(nullptr, &id));
  meter->perform();
  EXPECT_EQ(chosen, 1);

  // The tree is kept until a rebuild is asked for.
  useEntries({&gate_});
  SvPiMenu_SetupAddPluginMenu("addPlugin:", nullptr, &menu, false);
  EXPECT_EQ(titles(menu).size(), 3u);
  SvPiMenu_SetupAddPluginMenu("addPlugin:", nullptr, &menu, true);
  EXPECT_EQ(titles(menu), (std::vector<std::string>{"Add Plug-In", "Senvola"}));
  EXPECT_FALSE(SvPiMenu_SetupAddPluginMenu("addPlugin:", nullptr, nullptr, false));
}

TEST_F(PluginMenusTest, AMonoRegionsChainGetsThePlugInsMonoLayoutAStereoOneItsStereoLayout) {
  // One plug-in listed in both layouts side by side, one in stereo only.
  static playback_test::FakeDescriptor stereo{"Senvola:Filters:Tolp", 320, 0, 2, 2};
  static playback_test::FakeDescriptor mono{"Senvola:Filters:Tolp", 320, 0, 1, 1};
  useEntries({&stereo, &mono, &gate_});
  Menu menu("add");
  menu.addItem(std::make_unique<MenuItem>("Add Plug-In"));
  ASSERT_TRUE(SvPiMenu_SetupAddPluginMenu("addPlugin:", nullptr, &menu, true));
  const Menu& senvola = *named(menu, "Senvola")->submenu();
  MenuItem* tolp = named(*named(senvola, "Filters")->submenu(), "Tolp");
  MenuItem* gate = named(*named(senvola, "Dynamics")->submenu(), "Gate");
  ASSERT_NE(tolp, nullptr);
  ASSERT_NE(gate, nullptr);

  SvDocData doc;
  playback_test::RecordingDocument host;
  doc.setDocument(&host);
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(makeRegion(doc, 4410, 0, 1));
  regions.push_back(makeRegion(doc, 4410, 0, 2));
  ASSERT_NE(regions[0], nullptr);
  ASSERT_NE(regions[1], nullptr);
  SvRegion* monoRegion = regions[0].get();
  SvRegion* stereoRegion = regions[1].get();
  doc.setRgnArray(std::move(regions));
  SvPluginChainOwner& monoChain = SvPluginChainRegistry::shared().regionChain(*monoRegion);
  SvPluginChainOwner& stereoChain = SvPluginChainRegistry::shared().regionChain(*stereoRegion);
  SvPluginChainOwner& mixChain = SvPluginChainRegistry::shared().mixChain(doc);

  struct Case {
    SvPluginChainOwner* chain;
    MenuItem* item;
    SvPiID added;
  };
  const Case cases[] = {
      {&monoChain, tolp, {320, 0, 1, 1}},
      {&stereoChain, tolp, {320, 0, 2, 2}},
      {&mixChain, tolp, {320, 0, 2, 2}},
      {&monoChain, gate, {302, 0, 2, 2}},  // no mono layout: the one there is
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SvPiPath_AddPluginOfItem(c.chain, *c.item));
    const SvPluginInstance& instance = *c.chain->piSpecs().back();
    EXPECT_EQ(*instance.piID(), c.added) << c.chain->piPathOwnerName() << " " << c.item->title();
    EXPECT_NE(instance.kestinPlugin(), nullptr);
  }
  EXPECT_EQ(monoChain.piSpecs().size(), 2u);
}

// The older EQs' branches sort after the others by leading DEL characters,
// which a menu never shows.
TEST_F(PluginMenusTest, BranchesOrderedByLeadingDelShowTheirNamesAlone) {
  playback_test::FakeDescriptor channel{"Senvola:EQ:Channel EQ", 310, 0, 2, 2};
  playback_test::FakeDescriptor single{"Senvola:EQ:\x7FSingle Band:Band EQ", 311, 0, 2, 2};
  playback_test::FakeDescriptor legacy{"Senvola:EQ:\x7F\x7FLegacy:Old EQ", 312, 0, 2, 2};
  useEntries({&legacy, &single, &channel});
  Menu menu("add");
  menu.addItem(std::make_unique<MenuItem>("Add Plug-In"));
  ASSERT_TRUE(SvPiMenu_SetupAddPluginMenu("addPlugin:", [](MenuItem&) {}, &menu, true));
  const Menu& eq = *named(*named(menu, "Senvola")->submenu(), "EQ")->submenu();
  EXPECT_EQ(titles(eq), (std::vector<std::string>{"Channel EQ", "Single Band", "Legacy"}));
  EXPECT_EQ(SvPiMenu_ShownTitle("\x7F\x7F"), "");
  EXPECT_EQ(SvPiMenu_ShownTitle("Gate"), "Gate");
}

TEST_F(PluginMenusTest, FolderMenusListLoadableFilesWithFactoryUnderTheirOwnItem) {
  touch(folder_ / "user/A.pst");
  touch(folder_ / "user/.hidden.pst");
  touch(folder_ / "user/notes.txt");
  touch(folder_ / "user/Empty Sub/readme.txt");
  touch(folder_ / "user/Sub/C.pst");
  touch(folder_ / "local/B.pst");

  Menu menu("");
  const int added = SvPiFolderMenu_AddUserAndFactory(folder_ / "user", folder_ / "local", menu, nullptr, "load:",
                                                     isSetting);
  std::vector<std::string> names = titles(menu);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "Factory", "Sub"}));
  EXPECT_EQ(added, 3);
  EXPECT_EQ(titles(*named(menu, "Factory")->submenu()), (std::vector<std::string>{"B"}));
  EXPECT_EQ(titles(*named(menu, "Sub")->submenu()), (std::vector<std::string>{"C"}));
  EXPECT_EQ(named(menu, "A")->representedObject(), (folder_ / "user/A.pst").string());

  Menu localOnly("");
  EXPECT_EQ(SvPiFolderMenu_AddUserAndFactory(std::nullopt, folder_ / "local", localOnly, nullptr, "load:", isSetting),
            1);
  EXPECT_EQ(titles(localOnly), (std::vector<std::string>{"B"}));
  Menu none("");
  EXPECT_EQ(SvPiFolderMenu_AddUserAndFactory(std::nullopt, std::nullopt, none, nullptr, "load:", isSetting), 0);
  EXPECT_EQ(SvPiFolderMenu_AddItems(folder_ / "missing", none, nullptr, "load:", isSetting), 0);
}

TEST_F(PluginMenusTest, ChainMenuHasItsCommandsAndTheChainFilesAfterASeparator) {
  Menu menu("");
  SvPiChainMenu_Build(&menu, nullptr, "chain:", folder_ / "chains", std::nullopt, isSetting);
  EXPECT_EQ(titles(menu),
            (std::vector<std::string>{"Plug-In Chain", "Load Plug-In Chain...", "Save Plug-In Chain..."}));
  EXPECT_EQ(menu.itemAt(1)->tag(), -2);
  EXPECT_EQ(menu.itemAt(2)->tag(), -1);

  touch(folder_ / "chains/Mastering.pst");
  touch(folder_ / "chains/other.txt");
  SvPiChainMenu_Build(&menu, nullptr, "chain:", folder_ / "chains", std::nullopt, isSetting);
  EXPECT_EQ(titles(menu), (std::vector<std::string>{"Plug-In Chain", "Load Plug-In Chain...",
                                                    "Save Plug-In Chain...", "-", "Mastering"}));
}

TEST_F(PluginMenusTest, SettingMenuAndParameterText) {
  SvDocData doc;
  SvPluginChainOwner& owner = SvPluginChainRegistry::shared().mixChain(doc);
  playback_test::useCatalogue(true);
  auto instance = SvPluginInstance::piWithID(&playback_test::kParamID, &owner);
  ASSERT_NE(instance, nullptr);

  Menu menu("");
  menu.addItem(std::make_unique<MenuItem>("Default"));
  menu.addItem(std::make_unique<MenuItem>("left over"));
  SvPiSettingFolders folders;
  touch(folder_ / "settings/Warm.pst");
  folders.senvolaUser = folder_ / "settings";
  SvPiSettingMenu_Build(instance.get(), &menu, nullptr, "setting:", folders, isSetting);
  // Without factory settings there is no "Internal Settings" item.
  EXPECT_EQ(titles(menu),
            (std::vector<std::string>{"Default", "Load Setting...", "Save Setting...", "-", "Warm"}));
  EXPECT_EQ(menu.itemAt(1)->tag(), -2);
  EXPECT_EQ(menu.itemAt(2)->tag(), -1);

  SKestinParameter* gain = parameter(*instance, 1);
  EXPECT_EQ(SvCellSettingFormatter_String(gain, 7.9),
            std::string(KestinGetParameterText(gain, 7)) + " " + KestinGetParameterUnit(gain));
  EXPECT_EQ(SvCellSettingFormatter_String(gain, -3), SvCellSettingFormatter_String(gain, 0));
  EXPECT_EQ(SvCellSettingFormatter_String(nullptr, 1), "");
}

class RecordingAlerts : public SvAlerts {
 public:
  std::vector<std::string> messages;
  void showForFile(const std::string& format, const std::string&) override { messages.push_back(format); }
  bool askOpenAsMono(const std::string&, const std::string&) override { return false; }
  bool askContinueLoading(const std::string&) override { return true; }
  void showMessage(const std::string& message, const std::string&) override { messages.push_back(message); }
};

TEST_F(PluginMenusTest, SettingMenuFoldersAreThePlugInsOwnAndEmptyOnesCountAsAbsent) {
  foldertest::XdgFolders xdg;
  SvDocData doc;
  SvPluginChainOwner& owner = SvPluginChainRegistry::shared().mixChain(doc);
  playback_test::useCatalogue(true);
  auto instance = SvPluginInstance::piWithID(&playback_test::kParamID, &owner);
  ASSERT_NE(instance, nullptr);
  ASSERT_FALSE(instance->isAudioUnit());
  const std::string name = instance->name();
  const fs::path data = xdg.folder / "data";
  const fs::path system = xdg.folder / "system";

  // The user's own folders are made, but while empty they list nothing.
  SvPiSettingFolders folders = SvPiSettingMenu_Folders(*instance);
  EXPECT_FALSE(folders.senvolaUser || folders.senvolaLocal || folders.cantrixUser || folders.cantrixLocal ||
               folders.vellora || folders.presetsUser || folders.presetsLocal);
  EXPECT_TRUE(fs::is_directory(data / "Senvola/Plug-In Settings" / name));
  const auto maker = instance->manufacturerName();
  ASSERT_TRUE(maker.has_value());
  EXPECT_TRUE(fs::is_directory(data / "audio-presets" / *maker / name));

  touch(data / "Senvola/Plug-In Settings" / name / "A.pst");
  touch(system / "Senvola/Plug-In Settings" / name / "B.pst");
  touch(data / "Cantrix/Plug-In Settings" / name / "C.pst");
  touch(data / "audio-presets" / *maker / name / "V.aupreset");
  folders = SvPiSettingMenu_Folders(*instance);
  EXPECT_EQ(folders.senvolaUser, data / "Senvola/Plug-In Settings" / name);
  EXPECT_EQ(folders.senvolaLocal, system / "Senvola/Plug-In Settings" / name);
  EXPECT_EQ(folders.cantrixUser, data / "Cantrix/Plug-In Settings" / name);
  EXPECT_EQ(folders.cantrixLocal, std::nullopt);
  // A plug-in that is no Audio Unit keeps its Audio Presets folder as the Vellora one.
  EXPECT_EQ(folders.vellora, data / "audio-presets" / *maker / name);
  EXPECT_EQ(folders.presetsUser, std::nullopt);

  // The filter lets through what the plug-in can load.
  const SvPiFileFilter filter = SvPiSettingMenu_Filter(*instance);
  EXPECT_TRUE(filter(data / "audio-presets" / *maker / name / "V.aupreset"));
  touch(folder_ / "notes.txt");
  EXPECT_FALSE(filter(folder_ / "notes.txt"));
}

TEST_F(PluginMenusTest, CommandsThatFailSaySoAndChangeNothing) {
  foldertest::XdgFolders xdg;
  RecordingAlerts alerts;
  SvSetAlerts(&alerts);
  SvDocData doc;
  SvPluginChainOwner& owner = SvPluginChainRegistry::shared().mixChain(doc);
  playback_test::useCatalogue(true);
  ASSERT_TRUE(owner.addPluginAtEnd(SvPluginInstance::piWithID(&playback_test::kParamID, &owner)));

  // Chain items whose files are missing or no chain files.
  touch(folder_ / "notes.jpp");
  for (const fs::path& path : {folder_ / "notes.jpp", folder_ / "missing.jpp"}) {
    SCOPED_TRACE(path);
    MenuItem item(path.stem().string(), "chain:");
    item.setRepresentedObject(path.string());
    EXPECT_FALSE(SvPiChainMenu_DoCommand(&owner, item));
    EXPECT_EQ(owner.instances().size(), 1u);
  }
  EXPECT_EQ(alerts.messages, (std::vector<std::string>(2, "The plug-in chain could not be loaded.")));
  MenuItem title("Plug-In Chain", "chain:");
  EXPECT_FALSE(SvPiChainMenu_DoCommand(&owner, title));
  EXPECT_FALSE(SvPiChainMenu_DoCommand(nullptr, title));
  EXPECT_EQ(alerts.messages.size(), 2u);

  // A plug-in that keeps no setting data cannot be saved: no file, no new name.
  const SvPiID silent{300, 1, 2, 2};
  auto squeeze = SvPluginInstance::piWithID(&silent, &owner);
  ASSERT_NE(squeeze, nullptr);
  squeeze->setSettingName("Before");
  guitest::whenModalShown([](QWidget* modal) { QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection); });
  SvPiSettingMenu_DoCommand(squeeze.get(), MenuItem("Save Setting...", "setting:", "", -1));
  EXPECT_EQ(alerts.messages.back(), "The plug-in setting could not be saved.");
  EXPECT_EQ(squeeze->settingName(), "Before");
  const fs::path settings = xdg.folder / "data/Senvola/Plug-In Settings" / squeeze->name();
  EXPECT_TRUE(fs::is_empty(settings));
  SvSetAlerts(nullptr);
}

// A plug-in with two factory settings that remembers which one was chosen.
class PresetPlugin : public CZEPTPlugInProcessor {
 public:
  PresetPlugin() : CZEPTPlugInProcessor(2, 2, 0) {}
  void Process(CZEPTBuffer** in, CZEPTBuffer** out) override { ProcessBypassed(in, out); }
  int32_t FactoryPresetCount() const override { return 2; }
  const std::string& FactoryPresetName(int32_t index) const override { return names_[index == 1 ? 1 : 0]; }
  void SelectFactoryPreset(int32_t index) override { chosen = index; }
  static inline int32_t chosen = -1;

 private:
  std::string names_[2] = {"Soft", "Bright"};
};

struct PresetDescriptor : playback_test::FakeDescriptor {
  using FakeDescriptor::FakeDescriptor;
  CZEPTPlugInProcessor* CreateInstance(int32_t) override { return new PresetPlugin; }
};

TEST_F(PluginMenusTest, InternalSettingsItemsSelectTheFactorySetting) {
  static PresetDescriptor presets("Senvola:Test:Presets", 410, 0, 2, 2);
  useEntries({&presets});
  SvDocData doc;
  struct DirtyHost : SvDocumentHost {
    int dirty = 0;
    void setDocumentDirty(bool d) override { dirty += d ? 1 : 0; }
  } host;
  doc.setDocument(&host);
  SvPluginChainOwner& owner = SvPluginChainRegistry::shared().mixChain(doc);
  const SvPiID id{410, 0, 2, 2};
  auto instance = SvPluginInstance::piWithID(&id, &owner);
  ASSERT_NE(instance, nullptr);

  Menu menu("");
  menu.addItem(std::make_unique<MenuItem>("Default"));
  SvPiSettingMenu_Build(instance.get(), &menu, nullptr, "setting:", {}, isSetting);
  EXPECT_EQ(titles(menu),
            (std::vector<std::string>{"Default", "Load Setting...", "Save Setting...", "-", "-", "Internal Settings"}));
  const Menu& internal = *named(menu, "Internal Settings")->submenu();
  EXPECT_EQ(titles(internal), (std::vector<std::string>{"Soft", "Bright"}));
  PresetPlugin::chosen = -1;
  internal.itemAt(1)->perform();
  EXPECT_EQ(PresetPlugin::chosen, 1);
  EXPECT_EQ(instance->settingName(), "Bright");
  EXPECT_EQ(host.dirty, 1);
  doc.setDocument(nullptr);
}

}  // namespace
