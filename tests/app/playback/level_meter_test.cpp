#include "app/playback/level_meter.h"

#include <gtest/gtest.h>

#include "app/playback/playlist.h"
#include "app/prefs/prefs_sv3.h"
#include "platform/foundation/user_defaults.h"
#include "tests/app/playback/pi_fixture.h"

namespace {

using namespace playback_test;
using platform::foundation::PlistData;
using platform::foundation::PlistDictionary;

// The main screen's visible frame: origin (0, 40), 1440 by 860.
constexpr sv::Rect kScreen{{0, 40}, {1440, 860}};
constexpr sv::Point kTopRight{1440, 900};

class LevelMeterTest : public PiTest {
 protected:
  void SetUp() override {
    PiTest::SetUp();
    launch();
  }
  void TearDown() override {
    SvLevelMeter_Release();
    SvLevelMeter_SetHost({});
    PiTest::TearDown();
  }
  // A new launch: the meter is made again from the preferences.
  void launch() {
    SvLevelMeter_Release();
    SvLevelMeter_SetHost({[] { return kScreen; }, defaults_.get()});
  }
  SvLevelMeterPrefs prefs() { return SvLevelMeterPrefs(defaults_.get()); }
  static uint32_t bypass() { return value(*SvLevelMeter_Instance(), 0); }
};

TEST_F(LevelMeterTest, FirstLaunchOpensTheMeterAtTheTopRight) {
  SvLevelMeter_Setup();
  SvPluginInstance* meter = SvLevelMeter_Instance();
  ASSERT_NE(meter, nullptr);
  EXPECT_EQ(meter->piID()->m_uniqueID, 255u);
  EXPECT_EQ(meter->pluginOwner(), nullptr);
  EXPECT_EQ(SvPi_MainLevelMeter(), meter);
  ASSERT_TRUE(SvLevelMeter_IsEditorOpen()) << "open by default";
  EXPECT_EQ(editors_.open.at(meter).frame.origin, kTopRight);
  EXPECT_EQ(SvLevelMeter_MenuItemTitle(), "Close Pegmora");

  SvLevelMeter_Toggle();
  EXPECT_FALSE(SvLevelMeter_IsEditorOpen());
  EXPECT_EQ(SvLevelMeter_MenuItemTitle(), "Open Pegmora");
  SvLevelMeter_Toggle();
  ASSERT_TRUE(SvLevelMeter_IsEditorOpen());
  EXPECT_EQ(editors_.open.at(meter).frame.origin, kTopRight);
  SvLevelMeter_Toggle();

  // Set-up again keeps the meter it has.
  SvLevelMeter_Setup();
  EXPECT_EQ(SvLevelMeter_Instance(), meter);

  // Playback ends its mix chain with the meter.
  SvDocData doc;
  fill(doc, {{4410, 0}});
  ASSERT_GT(SvEngine_SetDocPlaylist(&doc, 0), 0);
  ASSERT_FALSE(SvEngine_CurrentPlaylist()->mixPlugins().empty());
  EXPECT_EQ(SvEngine_CurrentPlaylist()->mixPlugins().back(), meter->kestinPlugin());
}

TEST_F(LevelMeterTest, QuittingWithTheWindowOpenReopensItWhereItWasWithTheSameSetting) {
  SvLevelMeter_Setup();
  SvPluginInstance* meter = SvLevelMeter_Instance();
  ASSERT_NE(meter, nullptr);
  meter->setActive(false);
  meter->updateBypassEffect();
  SvLevelMeter_OpenEditor();
  ASSERT_TRUE(SvLevelMeter_IsEditorOpen());
  editors_.open.at(meter).frame.origin = {300, 500};

  SvLevelMeter_SaveStateAndClose();
  EXPECT_FALSE(SvLevelMeter_IsEditorOpen());
  EXPECT_TRUE(prefs().get_LevelMeter_IsOpen());
  EXPECT_EQ(prefs().get_LevelMeter_Pos(), (sv::Point{300, 500}));
  EXPECT_TRUE(prefs().get_LevelMeter_Preset().has_value());

  launch();
  EXPECT_EQ(SvLevelMeter_Instance(), nullptr);
  SvLevelMeter_Setup();
  ASSERT_TRUE(SvLevelMeter_IsEditorOpen());
  EXPECT_EQ(editors_.open.at(SvLevelMeter_Instance()).frame.origin, (sv::Point{300, 500}));
  EXPECT_EQ(bypass(), 1u);

  // Closed at quit: closed at the next launch.
  SvLevelMeter_CloseEditor();
  SvLevelMeter_SaveState();
  launch();
  SvLevelMeter_Setup();
  EXPECT_FALSE(SvLevelMeter_IsEditorOpen());
}

// The meter's setting, whether its window is open and where it stands are
// kept in the newer preference group, where the other windows' states are.
TEST_F(LevelMeterTest, ItsStateIsKeptInTheNewerPreferenceGroup) {
  const auto storedGroup = [&] { return defaults_->dictionaryForKey(kSvPrefsSv3GroupKey); };
  const auto storedOpen = [&]() -> std::optional<bool> {
    const PlistDictionary group = storedGroup();
    const auto found = group.find(kSvPrefLevelMeterIsOpen);
    if (found == group.end() || !found->second.asBoolean()) return std::nullopt;
    return *found->second.asBoolean();
  };
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "quit open" : "quit closed");
    launch();
    SvLevelMeter_Setup();
    open ? SvLevelMeter_OpenEditor() : SvLevelMeter_CloseEditor();
    if (open) editors_.open.at(SvLevelMeter_Instance()).frame.origin = {40, 60};
    SvLevelMeter_SaveStateAndClose();
    EXPECT_EQ(storedOpen(), open);
    const PlistDictionary group = storedGroup();
    const auto setting = group.find(kSvPrefLevelMeterPreset);
    EXPECT_TRUE(setting != group.end() && setting->second.isData());
    const auto place = group.find(kSvPrefLevelMeterPos);
    ASSERT_TRUE(place != group.end() && place->second.asString());
    if (open) EXPECT_EQ(*place->second.asString(), "{40, 60}");
    for (const char* key : {kSvPrefLevelMeterIsOpen, kSvPrefLevelMeterPreset, kSvPrefLevelMeterPos}) {
      EXPECT_FALSE(defaults_->hasObject(key)) << key << ": nothing outside the group";
    }
    launch();
    SvLevelMeter_Setup();
    EXPECT_EQ(SvLevelMeter_IsEditorOpen(), open);
  }
}

// Earlier versions kept the setting and the place outside the group: they
// count until the next save moves them in.
TEST_F(LevelMeterTest, ASettingAndPlaceStoredOutsideTheGroupAreReadUntilTheNextSave) {
  SvLevelMeter_Setup();
  const std::optional<PlistData> setting = SvLevelMeter_Instance()->presetData();
  ASSERT_TRUE(setting.has_value());
  launch();
  defaults_->setData(kSvPrefLevelMeterPreset, *setting);
  defaults_->setString(kSvPrefLevelMeterPos, "{70, 90}");
  SvLevelMeter_Setup();
  EXPECT_EQ(SvLevelMeter_Instance()->editorPos(), (sv::Point{70, 90}));

  SvLevelMeter_SaveState();
  EXPECT_FALSE(defaults_->hasObject(kSvPrefLevelMeterPreset));
  EXPECT_FALSE(defaults_->hasObject(kSvPrefLevelMeterPos));
  launch();
  SvLevelMeter_Setup();
  EXPECT_EQ(SvLevelMeter_Instance()->editorPos(), (sv::Point{70, 90}));
}

// Earlier versions stored the state outside the group: a window closed
// there stays closed, and the next save moves the state into the group.
TEST_F(LevelMeterTest, AnOpenStateStoredOutsideTheGroupIsReadUntilTheNextSave) {
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "stored open" : "stored closed");
    defaults_->setBool(kSvPrefLevelMeterIsOpen, open);
    SvPrefsSv3(defaults_.get()).set_LevelMeter_IsOpen(!open);
    launch();
    SvLevelMeter_Setup();
    EXPECT_EQ(SvLevelMeter_IsEditorOpen(), open);

    SvLevelMeter_Toggle();
    SvLevelMeter_SaveState();
    EXPECT_FALSE(defaults_->hasObject(kSvPrefLevelMeterIsOpen));
    launch();
    SvLevelMeter_Setup();
    EXPECT_EQ(SvLevelMeter_IsEditorOpen(), !open) << "the saved state, not the older one";
    SvLevelMeter_CloseEditor();
  }
}

TEST_F(LevelMeterTest, AStoredPlaceCountsOnlyWithAStoredSetting) {
  // A place without a setting: the top-right corner.
  prefs().set_LevelMeter_Pos({10, 20});
  prefs().set_LevelMeter_Preset(std::nullopt);  // ignored
  SvLevelMeter_Setup();
  ASSERT_NE(SvLevelMeter_Instance(), nullptr);
  EXPECT_EQ(SvLevelMeter_Instance()->editorPos(), kTopRight);

  // A setting the plug-in refuses is dropped; the stored place holds.
  prefs().set_LevelMeter_Preset(PlistData{1, 2});
  launch();
  SvLevelMeter_Setup();
  ASSERT_NE(SvLevelMeter_Instance(), nullptr);
  EXPECT_EQ(SvLevelMeter_Instance()->editorPos(), (sv::Point{10, 20}));
  EXPECT_EQ(bypass(), 0u);
}

TEST_F(LevelMeterTest, WithoutTheMeterPluginThereIsNoMeter) {
  useCatalogue(false);
  prefs().set_LevelMeter_IsOpen(true);
  SvLevelMeter_Setup();
  EXPECT_EQ(SvLevelMeter_Instance(), nullptr);
  EXPECT_EQ(SvPi_MainLevelMeter(), nullptr);
  SvLevelMeter_Toggle();
  EXPECT_FALSE(SvLevelMeter_IsEditorOpen());
  EXPECT_EQ(SvLevelMeter_MenuItemTitle(), "Open Pegmora");
  SvLevelMeter_SaveStateAndClose();
  EXPECT_EQ(prefs().get_LevelMeter_Pos(), (sv::Point{})) << "no place stored";
  EXPECT_FALSE(prefs().get_LevelMeter_Preset().has_value());
  EXPECT_TRUE(editors_.open.empty());
}

}  // namespace
