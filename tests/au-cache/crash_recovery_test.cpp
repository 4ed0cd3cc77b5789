// A unit that takes the host down while its properties are read is caught at
// the next start.

#include <csignal>

#include "cache_fixture.h"

namespace pluvex_test {
namespace {

class RetryingDelegate : public PLVCacheDelegate {
 public:
  std::optional<bool> plvcacheRetryPropertyCrashedAudioUnit(PLVPlugInInfo& unit) override {
    asked.push_back(unit.name());
    return retry;
  }
  bool retry = true;
  std::vector<std::string> asked;
};

class CrashRecoveryTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    const std::string both = kTestPlugins + ":" + kCrashPlugins;
    setenv("LV2_PATH", both.c_str(), 1);
    au::reloadComponents();
  }

  // Reads the crashing unit's properties in a child process, which dies.
  void crashWhileReadingProperties() {
    EXPECT_EXIT(
        {
          PLVCache* cache = create("org.senvola.test", "Mixer", false);
          cache->performPendingValidationAndPropertyUpdatesForAudioUnits({unitNamed(cache, "Crasher")}, nullptr);
          std::exit(0);
        },
        testing::KilledBySignal(SIGABRT), "");
  }
};

TEST_F(CrashRecoveryTest, NextStartShowsTheCrashOnceAndSkipsTheUnit) {
  crashWhileReadingProperties();
  PLVCache* cache = create("org.senvola.test", "Mixer", false);
  PLVPlugInInfo* crasher = unitNamed(cache, "Crasher");
  ASSERT_NE(crasher, nullptr);
  EXPECT_EQ(crasher->propertiesStatus(), kPLVPropertiesReadUnderWay);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0].title, "An error has occured with an installed LV2 plug-in.");
  EXPECT_EQ(alerts_[0].text,
            "Mixer unexpectedly quit while trying to use the LV2 plug-in \u201C" "Crasher\u201D by \u201CSenvola "
            "Tests\u201D.\nThis plug-in may require an update.");
  EXPECT_TRUE(crasher->privPropCrashReported());

  // The next run leaves the unit alone instead of crashing again.
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits({crasher}, nullptr);
  EXPECT_EQ(crasher->propertiesStatus(), kPLVPropertiesReadUnderWay);
  ASSERT_TRUE(cache->save());
  create("org.senvola.test", "Mixer", false);
  EXPECT_EQ(alerts_.size(), 1u);  // reported once only
}

TEST_F(CrashRecoveryTest, DelegateDecidesAboutARetry) {
  crashWhileReadingProperties();
  RetryingDelegate decline;
  decline.retry = false;
  PLVCache* cache = create("org.senvola.test", "Mixer", false, &decline);
  EXPECT_EQ(decline.asked, std::vector<std::string>{"Crasher"});
  EXPECT_TRUE(alerts_.empty());
  EXPECT_TRUE(unitNamed(cache, "Crasher")->privPropCrashReported());
  ASSERT_TRUE(cache->save());  // creation itself does not save

  RetryingDelegate retry;
  cache = create("org.senvola.test", "Mixer", false, &retry);
  EXPECT_TRUE(retry.asked.empty());  // already reported
  unitNamed(cache, "Crasher")->setPrivPropCrashReported(false);
  ASSERT_TRUE(cache->save());
  cache = create("org.senvola.test", "Mixer", false, &retry);
  EXPECT_EQ(retry.asked, std::vector<std::string>{"Crasher"});
  EXPECT_EQ(unitNamed(cache, "Crasher")->propertiesStatus(), kPLVPropertiesNotRead);
}

}  // namespace
}  // namespace pluvex_test
