// The two preference groups: registered defaults that answer only until a
// group is stored, memory-only setters, synchronisation, and the newer
// group's setters that write at once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/prefs/prefs_sv2.h"
#include "app/prefs/prefs_sv3.h"
#include "platform/foundation/user_defaults.h"

namespace {

using platform::foundation::PlistArray;
using platform::foundation::PlistData;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;
using platform::foundation::UserDefaults;
namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "svprefs-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    file = folder / "preferences.plist";
    defaults = std::make_unique<UserDefaults>(file);
  }
  void TearDown() override { fs::remove_all(folder); }
  // What another process would read from the disk now.
  PlistDictionary storedGroup(const char* key) const { return UserDefaults(file).dictionaryForKey(key); }

  fs::path folder, file;
  std::unique_ptr<UserDefaults> defaults;
};

struct Sv2Default {
  const char* key;
  PropertyList value;
};

TEST_F(PrefsTest, FirstLaunchReadsTheRegisteredDefaultsOfTheOlderGroup) {
  SvPrefsSv2 prefs(defaults.get());
  EXPECT_EQ(prefs.startAction(), 1);
  EXPECT_EQ(prefs.defaultPause(), 88200);  // two seconds at 44100 Hz
  EXPECT_EQ(prefs.ditherMode(), 1);
  const Sv2Default table[] = {
      {"sv_DefaultPause", int64_t{88200}}, {"sv_StartAction", int64_t{1}},   {"sv_DefaultFadeCurve", int64_t{0}},
      {"sv_PreviewBefore", int64_t{3}},    {"sv_PreviewAfter", int64_t{3}},  {"sv_ReplaceBounce", true},
      {"sv_DitheringMode", int64_t{1}},    {"sv_WriteCdText", true},         {"sv_WriteIndexes", true},
      {"sv_WriteUpcEan", true},            {"sv_WriteIsrc", true},           {"sv_WritePreEmphasis", false},
      {"sv_WriteScms", false},             {"sv_BurnComplAction", int64_t{1}}, {"sv_Sd2ImportRegions", false},
      {"sv_Sd2ImportRegionsDontAsk", false}, {"sv_Sd2ImportPauses", false}, {"sv_Sd2ImportMarkers", false},
      {"sv_Sd2ImportAsTracks", false},     {"sv_Sd2ShowDialog", true},       {"sv_stopBounceAtClip", true},
      {"sv_ZoomAroundSpl", true},          {"sv_TimeFormatSetGlobally", false}, {"sv_OldStyleFades", false},
      {"sv_TextColStart", true},           {"sv_TextColName", true},         {"sv_TextColLength", true},
      {"sv_TextColStop", false},           {"sv_TextColPause", true},        {"sv_TextColCopy", false},
      {"sv_TextColEmph", false},           {"sv_TextColIsrc", false},        {"sv_TextColComm", false},
      {"sv_TextColIndexes", false},
  };
  for (const auto& entry : table) {
    const PropertyList* value = prefs.getPrefObjForKey(entry.key);
    ASSERT_NE(value, nullptr) << entry.key;
    EXPECT_EQ(*value, entry.value) << entry.key;
  }
  // The table and the driver settings, nothing else.
  EXPECT_EQ(prefs.prefsDict().size(), std::size(table) + 1);
  const auto driver = SvAudioDriverPrefs::fromDictionary(*prefs.audioDriverPrefs());
  EXPECT_EQ(driver.driverName, "");
  EXPECT_EQ(driver.audioInput, 0);
  EXPECT_EQ(driver.audioOutput, 0);
  // Registered defaults are never written.
  EXPECT_TRUE(storedGroup(kSvPrefsSv2GroupKey).empty());
}

TEST_F(PrefsTest, AStoredGroupHidesTheDefaultsUntilReset) {
  // An earlier version stored the group without "sv_Sd2ShowDialog".
  defaults->setObject(kSvPrefsSv2GroupKey, PlistDictionary{{"sv_StartAction", int64_t{3}}});
  SvPrefsSv2 prefs(defaults.get());
  EXPECT_FALSE(prefs.sd2ShowDialog());
  EXPECT_EQ(prefs.startAction(), 3);
  EXPECT_EQ(prefs.defaultPause(), 0);
  prefs.setString("mine", "sv_Unlisted");
  prefs.resetToDefaults();
  EXPECT_TRUE(prefs.sd2ShowDialog());
  EXPECT_EQ(prefs.startAction(), 1);
  EXPECT_EQ(*prefs.getStringForKey("sv_Unlisted"), "mine");  // keys outside the table stay
  // Reset alone writes nothing; synchronising stores the whole group.
  EXPECT_FALSE(sv::getBoolean(storedGroup(kSvPrefsSv2GroupKey), "sv_Sd2ShowDialog"));
  prefs.synchronizeDefaults();
  const PlistDictionary stored = storedGroup(kSvPrefsSv2GroupKey);
  EXPECT_TRUE(sv::getBoolean(stored, "sv_Sd2ShowDialog"));
  EXPECT_EQ(stored, prefs.prefsDict());
}

TEST_F(PrefsTest, SettersChangeOnlyTheMemoryCopy) {
  SvPrefsSv2 prefs(defaults.get());
  prefs.setLong(2, "sv_StartAction");
  prefs.setState(-1, "sv_WriteScms");  // mixed
  prefs.setState(1, "sv_WriteIsrc");
  prefs.setBoolean(7, "sv_ZoomAroundSpl");
  prefs.setRect({{1, 2}, {3, 4}}, "sv_SomeFrame");
  prefs.setCString(nullptr, "sv_Nothing");
  EXPECT_EQ(prefs.startAction(), 2);
  EXPECT_EQ(*prefs.getPrefObjForKey("sv_WriteScms"), PropertyList(false));
  EXPECT_EQ(prefs.getStateForKey("sv_WriteScms"), 0);
  EXPECT_EQ(prefs.getStateForKey("sv_WriteIsrc"), 1);
  EXPECT_EQ(*prefs.getPrefObjForKey("sv_ZoomAroundSpl"), PropertyList(true));
  EXPECT_EQ(*prefs.getStringForKey("sv_SomeFrame"), "{{1, 2}, {3, 4}}");
  EXPECT_EQ(prefs.getRectForKey("sv_SomeFrame"), (sv::Rect{{1, 2}, {3, 4}}));
  EXPECT_EQ(prefs.getPrefObjForKey("sv_Nothing"), nullptr);
  EXPECT_TRUE(storedGroup(kSvPrefsSv2GroupKey).empty());
  // A fresh object on the same defaults still reads the registered values.
  EXPECT_EQ(SvPrefsSv2(defaults.get()).startAction(), 1);
}

TEST_F(PrefsTest, DriverSettingsOfNothingStoreAnEmptyDictionary) {
  SvPrefsSv2 prefs(defaults.get());
  prefs.setAudioDriverPrefs(std::nullopt);
  ASSERT_TRUE(prefs.audioDriverPrefs().has_value());
  EXPECT_TRUE(prefs.audioDriverPrefs()->empty());
  const auto driver = SvAudioDriverPrefs::fromDictionary(*prefs.audioDriverPrefs());
  EXPECT_FALSE(driver.driverName.has_value());
  EXPECT_EQ(driver.audioInput.value_or(0), 0);
  EXPECT_EQ(driver.audioOutput.value_or(0), 0);
}

TEST_F(PrefsTest, NewerGroupSettersWriteAtOnceAndIgnoreANullObject) {
  SvPrefsSv3 prefs(defaults.get(), "/home/someone");
  EXPECT_EQ(*prefs.get_Directory_audioFiles(), "/home/someone");
  EXPECT_EQ(*prefs.get_Directory_svDocFiles(), "/home/someone");
  EXPECT_TRUE(prefs.get_LevelMeter_IsOpen());
  EXPECT_TRUE(prefs.get_documentsToOpenAtAppStart()->empty());
  EXPECT_EQ(prefs.get_LevelMeter_Preset(), nullptr);  // no default

  const std::string music = "/home/someone/Music";
  prefs.set_Directory_audioFiles(&music);
  EXPECT_EQ(sv::getString(storedGroup(kSvPrefsSv3GroupKey), "sv_Directory_audioFiles") != nullptr, true);
  EXPECT_EQ(*sv::getString(storedGroup(kSvPrefsSv3GroupKey), "sv_Directory_audioFiles"), music);

  const auto before = fs::last_write_time(file);
  const std::string storedBytes = [&] {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  prefs.set_Directory_audioFiles(nullptr);
  prefs.set_documentsToOpenAtAppStart(nullptr);
  prefs.set_LevelMeter_Preset(nullptr);
  EXPECT_EQ(*prefs.get_Directory_audioFiles(), music);
  EXPECT_EQ(fs::last_write_time(file), before);
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), storedBytes);

  prefs.set_LevelMeter_Pos({12, 34});
  EXPECT_EQ(*sv::getString(storedGroup(kSvPrefsSv3GroupKey), "sv_LevelMeter_Pos"), "{12, 34}");
}

TEST_F(PrefsTest, ResetOfTheNewerGroupKeepsTheEntriesWithoutDefaults) {
  SvPrefsSv3 prefs(defaults.get(), "/home/someone");
  const PlistData setting{1, 2, 3};
  const PropertyList speed(int64_t{16});
  prefs.set_LevelMeter_Preset(&setting);
  prefs.set_lastUsedRecorderSpeed(&speed);
  prefs.set_LevelMeter_IsOpen(false);
  prefs.resetToDefaults();
  EXPECT_TRUE(prefs.get_LevelMeter_IsOpen());
  ASSERT_NE(prefs.get_LevelMeter_Preset(), nullptr);
  EXPECT_EQ(*prefs.get_LevelMeter_Preset(), setting);
  ASSERT_NE(prefs.get_lastUsedRecorderSpeed(), nullptr);
  EXPECT_EQ(*prefs.get_lastUsedRecorderSpeed(), speed);
}

}  // namespace
