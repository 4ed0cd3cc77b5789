#include <gtest/gtest.h>

#include <map>

#include "engine/kestin_engine.h"
#include "platform/foundation/string_tables.h"
#include "tests/app/playback/glue_fixture.h"

namespace {

using namespace playback_test;
using platform::foundation::PlistDictionary;

CKestinEngine* engineObject() { return reinterpret_cast<CKestinEngine*>(SvEngine_Get()); }

TEST_F(GlueTest, InitOpensTheFirstDriverThatOpensAndRegistersTheCallbacksFirst) {
  std::vector<std::string> splash;
  SvEngineHost host;
  host.prefs = prefs_.get();
  host.showStringInSplash = [&](const std::string& text) { splash.push_back(text); };
  SvEngine_SetHost(host);

  ASSERT_TRUE(SvEngine_Init());
  EXPECT_FALSE(SvEngine_IsInitializing());
  EXPECT_TRUE(SvEngine_Exists());
  // No saved settings: Alpha fails, the first Beta opens.
  EXPECT_EQ(openAttempts(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(SvEngine_GetDriverName(), "Beta");
  EXPECT_EQ(SvEngine_FindDriver(), 1);
  EXPECT_EQ(SvEngine_GetInputIndex(), 0);
  EXPECT_EQ(SvEngine_GetOutputIndex(), 0);
  EXPECT_EQ(SvEngine_GetOutputNames(), (std::vector<std::string>{"1-2", "3-4"}));
  EXPECT_EQ(SvEngine_GetDriverNames(), (std::vector<std::string>{"Alpha", "Beta", "Beta", "Gamma"}));

  // Both callbacks are the engine's from now on.
  EXPECT_EQ(KestinRunFileDialog("Open", nullptr, nullptr, nullptr, 0, 0, nullptr), -50);
  SvEngine_SplashTextCallback("Loading plug-ins");
  EXPECT_EQ(splash, (std::vector<std::string>{"Loading plug-ins"}));

}

TEST_F(GlueTest, InitFailsWhenNoDriverOpens) {
  fakeDrivers() = {{"Alpha", 0, 0}};
  EXPECT_FALSE(SvEngine_Init());
  EXPECT_FALSE(SvEngine_IsInitializing());
}

TEST_F(GlueTest, SavedDriverAndPairsAreAppliedInputFirstAndBadPairsKeepPairZero) {
  ASSERT_TRUE(SvEngine_Init());
  struct Case {
    const char* name;
    int64_t input, output;
    const char* driver;
    int32_t wantInput, wantOutput;
  };
  const Case cases[] = {
      {"Beta", 0, 1, "Beta", 0, 1},
      {"Gamma", 0, 0, "Gamma", 0, 0},
      {"Beta", -1, -1, "Beta", 0, 0},    // negative: not selected, pair 0 from opening
      {"Beta", 0, 2, "Beta", 0, 0},      // beyond the driver's two output pairs
      {"Gamma", 5, 1, "Gamma", 0, 0},    // Gamma has one pair each way
      // Gone or failing: the first driver that opens, with the saved pairs it has.
      {"Missing", 0, 1, "Beta", 0, 1},
      {"Alpha", 0, 1, "Beta", 0, 1},
      {"Alpha", 0, 3, "Beta", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    saveDriverPrefs(c.name, c.input, c.output);
    EXPECT_TRUE(SvEngine_ApplyDriverPrefs());
    EXPECT_EQ(SvEngine_GetDriverName(), c.driver);
    EXPECT_EQ(SvEngine_GetInputIndex(), c.wantInput);
    EXPECT_EQ(SvEngine_GetOutputIndex(), c.wantOutput);
  }
}

TEST_F(GlueTest, OnlyTheFirstDriverOfASavedNameIsTried) {
  fakeDrivers() = {{"Alpha", 2, 2}, {"Beta", 0, 0}, {"Beta", 2, 2}};
  saveDriverPrefs("Beta", 0, 0);
  ASSERT_TRUE(SvEngine_Init());
  // Beta at 1 fails; the second Beta is not tried, the search starts over at 0.
  EXPECT_EQ(openAttempts(), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(SvEngine_GetDriverName(), "Alpha");
}

TEST_F(GlueTest, DriverPrefsRoundTripAndSelectionErrors) {
  ASSERT_TRUE(SvEngine_Init());
  ASSERT_TRUE(SvEngine_SelectOutput(1));
  SvEngine_SaveDriverPrefs();
  const PlistDictionary want{
      {kSvPrefAudioDriverName, std::string("Beta")}, {kSvPrefAudioDriverInput, int64_t{0}},
      {kSvPrefAudioDriverOutput, int64_t{1}}};
  EXPECT_EQ(prefs_->audioDriverPrefs(), want);

  EXPECT_FALSE(SvEngine_SelectDriver(-1));
  EXPECT_FALSE(SvEngine_SelectDriver(4));
  EXPECT_FALSE(SvEngine_SelectInput(-1));
  EXPECT_FALSE(SvEngine_SelectInput(1));  // Beta has one input pair
  EXPECT_FALSE(SvEngine_SelectOutput(2));
  EXPECT_EQ(SvEngine_GetOutputIndex(), 1);
  // A driver the engine cannot open: the glue keeps its name and pairs.
  EXPECT_FALSE(SvEngine_SelectDriver(0));
  EXPECT_EQ(SvEngine_GetDriverName(), "Beta");
  EXPECT_EQ(SvEngine_GetOutputIndex(), 1);
  ASSERT_TRUE(SvEngine_SelectDriver(3));
  EXPECT_EQ(SvEngine_GetDriverName(), "Gamma");
  EXPECT_EQ(SvEngine_GetOutputIndex(), 0);
}

TEST_F(GlueTest, StartAtKeepsTheRangeOnlyForAPositionInsideIt) {
  ASSERT_TRUE(SvEngine_Init());
  // With a range the device starts at the offset into it, else at the position.
  struct Case {
    int64_t rangeStart, rangeLength, position, deviceClock;
  };
  const Case cases[] = {
      {100000, 44100, 100000, 0},           // at the start: kept
      {100000, 44100, 100000 + 44099, 44099},
      {100000, 44100, 100000 + 44100, 144100},  // at start + length: cleared
      {100000, 44100, 99999, 99999},
      {0, 0, 0, 0},                         // no range holds nothing
      {0, 0, 5000, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    SvEngine_SetPlayRange(c.rangeStart, c.rangeLength);
    deviceLog().clocks.clear();
    SvEngine_StartAt(c.position);
    EXPECT_TRUE(SvEngine_IsRunning());
    ASSERT_FALSE(deviceLog().clocks.empty());
    EXPECT_EQ(deviceLog().clocks.back(), c.deviceClock);
    SvEngine_Stop();
    EXPECT_FALSE(SvEngine_IsRunning());
  }
  // A cleared range stays cleared for the next start.
  SvEngine_SetPlayRange(1000, 100);
  SvEngine_StartAt(5000);
  SvEngine_Stop();
  deviceLog().clocks.clear();
  SvEngine_StartAt(1000);
  EXPECT_EQ(deviceLog().clocks.back(), 1000);
  SvEngine_Stop();
}

TEST_F(GlueTest, DitherModeOutsideZeroToThreeBecomesZero) {
  ASSERT_TRUE(SvEngine_Init());
  const std::map<int64_t, int> cases{{0, 0}, {1, 1}, {3, 3}, {7, 0}, {-1, 0}};
  for (auto [mode, want] : cases) {
    SvEngine_SetDitherMode(static_cast<uint32_t>(mode));
    EXPECT_EQ(engineObject()->DitherMode(), want) << mode;
  }
}

void CountEntries(int32_t number, SKestinDescriptor* descriptor, void* user) {
  static_cast<std::vector<std::pair<int32_t, SKestinDescriptor*>>*>(user)->emplace_back(number, descriptor);
}

TEST_F(GlueTest, CatalogueEnumerationAndDescriptorLookUp) {
  ASSERT_TRUE(SvEngine_Init());
  ASSERT_EQ(SvEngine_GetCatalogueCount(), 3);
  std::vector<std::pair<int32_t, SKestinDescriptor*>> calls;
  EXPECT_EQ(SvEngine_EnumCatalogue(nullptr, &calls), 0);
  EXPECT_EQ(SvEngine_EnumCatalogue(CountEntries, &calls), 3);
  ASSERT_EQ(calls.size(), 3u);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].first, i + 1);
    EXPECT_EQ(calls[i].second, SvEngine_GetCatalogueEntry(i));
  }

  // The sub ID (stored as the manufacturer) takes no part: the first entry wins.
  SKestinDescriptor* first = SvEngine_GetCatalogueEntry(0);
  EXPECT_EQ(SvEngine_FindDescriptor(SvPiID{300, 2, 2, 2}), first);
  EXPECT_EQ(SvEngine_FindDescriptor(SvPiID{300, 99, 2, 2}), first);
  EXPECT_EQ(SvEngine_FindDescriptor(SvPiID{301, 0, 2, 2}), SvEngine_GetCatalogueEntry(1));
  EXPECT_EQ(SvEngine_FindDescriptor(SvPiID{300, 1, 1, 1}), nullptr);
  EXPECT_EQ(SvEngine_FindDescriptor(SvPiID{302, 1, 2, 2}), nullptr);
}

TEST_F(GlueTest, FileDialogTitlesAndAllowedTypes) {
  std::vector<std::pair<std::string, std::vector<std::string>>> panels;
  std::optional<std::vector<std::filesystem::path>> answer;
  SvEngineHost host;
  host.prefs = prefs_.get();
  host.runOpenPanel = [&](const std::string& title, const std::vector<std::string>& types) {
    panels.emplace_back(title, types);
    return answer;
  };
  SvEngine_SetHost(host);

  struct Case {
    const char* prompt;
    const char* title;  // none: no panel, -50
  };
  const Case cases[] = {
      {"Load audio file", "Load audio file"},
      {"Please locate impulse.wav", "Please locate: "},
      {"Please locate x, then Load audio file", "Load audio file"},
      {"Load spectrum from setting file", "Load spectrum from setting file"},
      {"xx Load Impulse Response", "Load Impulse Response"},
      {"Open something", nullptr},
      {"", nullptr},
  };
  const uint32_t types[] = {0x57415645 /* WAVE */, 0x01020304, 0};
  const char* const extensions[] = {"wav", "aif", nullptr};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    panels.clear();
    std::filesystem::path out = "stale";
    const int result = SvEngine_FileDialogCallback(c.prompt, types, extensions, &out);
    EXPECT_TRUE(out.empty());
    if (!c.title) {
      EXPECT_EQ(result, -50);
      EXPECT_TRUE(panels.empty());
      continue;
    }
    EXPECT_EQ(result, 0);  // cancelled
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].first, c.title);
    EXPECT_EQ(panels[0].second, (std::vector<std::string>{"'WAVE'", "wav", "aif"}));
  }

  answer = std::vector<std::filesystem::path>{};
  std::filesystem::path out;
  EXPECT_EQ(SvEngine_FileDialogCallback("Load audio file", nullptr, nullptr, &out), 0);
  answer = std::vector<std::filesystem::path>{"/tmp/a.wav", "/tmp/b.wav"};
  EXPECT_EQ(SvEngine_FileDialogCallback("Load audio file", nullptr, nullptr, &out), 1);
  EXPECT_EQ(out, "/tmp/a.wav");

  // A localized title replaces the English one.
  platform::foundation::StringTables::shared().loadTable("StrLocalized", "\"SvString_PleaseLocate\" = \"Bitte suchen: \";");
  panels.clear();
  SvEngine_FileDialogCallback("Please locate x", nullptr, nullptr, &out);
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].first, "Bitte suchen: ");
  platform::foundation::StringTables::shared().loadTable("StrLocalized", "");
}

TEST_F(GlueTest, AudioUnitManagerRescansOnlyWhenTheUserChangedUnits) {
  ASSERT_TRUE(SvEngine_Init());
  bool changed = false;
  std::vector<std::string> calls;
  SvEngineHost host;
  host.prefs = prefs_.get();
  host.runAudioUnitManager = [&] {
    calls.push_back("run");
    return changed;
  };
  host.saveAudioUnitCache = [&] {
    calls.push_back("save");
    return true;
  };
  host.updateAddPluginMenus = [&] { calls.push_back("menus"); };
  SvEngine_SetHost(host);

  SvEngine_RunAudioUnitManager();
  EXPECT_EQ(calls, (std::vector<std::string>{"run"}));
  calls.clear();
  changed = true;
  SvEngine_RunAudioUnitManager();
  EXPECT_EQ(calls, (std::vector<std::string>{"run", "save", "menus"}));
  EXPECT_EQ(SvEngine_GetCatalogueCount(), 3);
}

}  // namespace
