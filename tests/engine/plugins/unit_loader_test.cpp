// The unit loader over the unit cache and the test plug-ins, with the
// stand-in validation tool: which units are validated at start, which are
// counted incompatible, and which become descriptors.
#include <gtest/gtest.h>

#include "engine/engine_globals.h"
#include "engine/plugins/loader.h"
#include "engine/plugins/unit_loader.h"
#include "platform/audiounit/component_listing.h"
#include "tests/au-cache/cache_fixture.h"

namespace {

namespace au = platform::audiounit;

class UnitLoader : public pluvex_test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    SetUnitCacheOptions(options_);
  }
  void TearDown() override {
    SetUnitCacheOptions({});
    CacheTest::TearDown();
  }
  // Validation runs of one unit so far.
  size_t RunsOf(const PLVPlugInInfo* unit) const {
    const std::string subtype = pluvex_test::codeText(unit->subTypeID());
    size_t n = 0;
    for (const auto& run : toolRuns()) n += run.subtype() == subtype;
    return n;
  }
  // Starts a loader as the engine does and answers its descriptors' names.
  std::vector<std::string> StartNames() {
    CKestinLoaderList registry;
    CAudioUnitsLoader loader(&registry);
    EXPECT_EQ(loader.GetType(), 22);
    EXPECT_EQ(loader.GetCFName(), "AudioUnit plugin loader");
    std::vector<std::string> names;
    for (int32_t i = 0; i < registry.GetDescriptorCount(); ++i) names.push_back(registry.GetDescriptor(i)->GetCFName());
    return names;
  }
};

TEST_F(UnitLoader, ValidatesOnlyPendingUnitsAndCountsReEnabledFailuresAsIncompatible) {
  // First start: every unit is new, so every one is validated.
  const std::vector<std::string> first = StartNames();
  EXPECT_NE(std::find(first.begin(), first.end(), "Audio Units:Senvola Tests:Stereo Gain"), first.end());
  EXPECT_TRUE(alerts_.empty());
  PLVCache* cache = PLVCache::sharedAUCache();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->hostName(), "Senvola");
  const std::string gainName = "Stereo Gain";
  ASSERT_NE(unitNamed(cache, gainName), nullptr);
  EXPECT_EQ(RunsOf(unitNamed(cache, gainName)), 1u);

  // Second start: nothing is pending, so the tool does not run again.
  EXPECT_EQ(StartNames(), first);
  EXPECT_EQ(RunsOf(unitNamed(PLVCache::sharedAUCache(), gainName)), 1u);

  // A unit that failed but that the user enabled again, with its
  // properties read, is counted incompatible without being validated again.
  cache = PLVCache::sharedAUCache();
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  ASSERT_NE(gain, nullptr);
  gain->setAuvalStatus(kPLVFailedValidation);
  gain->markUserModified();
  ASSERT_TRUE(cache->save());
  StartNames();
  EXPECT_EQ(RunsOf(unitNamed(PLVCache::sharedAUCache(), gainName)), 1u);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0].title, "You are using incompatible LV2 plug-ins.");
  EXPECT_NE(alerts_[0].text.find("Dear Senvola user,\nyou have 1 LV2 plug-in(s) enabled"), std::string::npos);

  // A validated unit whose property read cannot be made is neither pending
  // nor counted.
  alerts_.clear();
  cache = PLVCache::sharedAUCache();
  gain = unitNamed(cache, "Stereo Gain");
  gain->setAuvalStatus(kPLVValidated);
  gain->setPropertiesStatus(kPLVPropertiesCannotOpen);
  ASSERT_TRUE(cache->save());
  const std::vector<std::string> last = StartNames();
  EXPECT_EQ(RunsOf(unitNamed(PLVCache::sharedAUCache(), gainName)), 1u);
  EXPECT_TRUE(alerts_.empty());
}

// Units that fail their first validation are said in an alert that offers
// the manager; the manager runs only when the user chooses it there.
TEST_F(UnitLoader, TheAlertAboutFailedUnitsOffersTheManagerAndStartsItWhenChosen) {
  static int managerRuns = 0;
  managerRuns = 0;
  void (*const previous)() = EngineGlobals().pluginManagerCallback;
  EngineGlobals().pluginManagerCallback = [] { ++managerRuns; };
  setenv("PLV_FAKE_EXIT", "1", 1);

  struct Case {
    int answer;  // 1 the first button, 0 the second
    int runs;
  };
  for (const Case& step : {Case{1, 0}, Case{0, 1}}) {
    SCOPED_TRACE(step.answer);
    PLVCache::releaseSharedAUCache();
    std::filesystem::remove(storeFile());
    alerts_.clear();
    managerRuns = 0;
    answer_ = step.answer;
    StartNames();
    ASSERT_FALSE(alerts_.empty());
    EXPECT_EQ(alerts_[0].title, "Incompatible LV2 plug-ins found.");
    EXPECT_NE(alerts_[0].text.find("You can start the Plug-in Manager now"), std::string::npos);
    EXPECT_EQ(alerts_[0].defaultButton, "Continue");
    EXPECT_EQ(alerts_[0].alternateButton, "Start Plug-in Manager");
    EXPECT_EQ(managerRuns, step.runs);
  }
  EngineGlobals().pluginManagerCallback = previous;
}

// A start whose cache already lists every installed folder, unchanged since,
// reads no plug-in description: the units, their codes and their results
// come from the cache.
TEST_F(UnitLoader, ASecondStartReadsNoPlugInDescription) {
  // A unit that states no version is checked again at every start, which
  // opens it: only the versioned ones are installed here.
  const std::filesystem::path folder = dir_ / "lv2";
  const std::filesystem::path bundle = folder / "senvola-test.lv2";
  std::filesystem::copy(pluvex_test::kTestPlugins, folder, std::filesystem::copy_options::recursive);
  std::ifstream manifestIn(bundle / "manifest.ttl");
  std::string manifest, line;
  while (std::getline(manifestIn, line))
    if (line.find("note-gain") == std::string::npos) manifest += line + "\n";
  manifestIn.close();
  std::ofstream(bundle / "manifest.ttl", std::ios::trunc) << manifest;
  setenv("LV2_PATH", folder.c_str(), 1);

  const std::vector<std::string> first = StartNames();
  ASSERT_FALSE(first.empty());
  EXPECT_FALSE(au::bundlesReadSinceReload().empty());

  EXPECT_EQ(StartNames(), first);
  EXPECT_TRUE(au::bundlesReadSinceReload().empty());
  EXPECT_EQ(RunsOf(unitNamed(PLVCache::sharedAUCache(), "Stereo Gain")), 1u);
}

}  // namespace
