#include "au-cache/alerts.h"

#include "cache_fixture.h"

namespace pluvex_test {
namespace {

TEST_F(CacheTest, StartupAlertsCarryTheHostNameAndCount) {
  PLVCache* cache = create("h", "Mixer");
  answer_ = 0;  // the alternate button
  EXPECT_TRUE(cache->alertAboutIncompatibleAUs(3, true));
  EXPECT_FALSE(cache->alertAboutIncompatibleAUs(3, false));
  EXPECT_TRUE(cache->alertAboutDisabledAUs(2, true));
  answer_ = 1;
  EXPECT_FALSE(cache->alertAboutDisabledAUs(2, false));
  ASSERT_EQ(alerts_.size(), 4u);

  const PLVAlert& incompatible = alerts_[0];
  EXPECT_EQ(incompatible.title, "You are using incompatible LV2 plug-ins.");
  EXPECT_EQ(incompatible.text,
            "Dear Mixer user,\nyou have 3 LV2 plug-in(s) enabled which did not pass the plug-in validation. This may "
            "cause problems and can even crash Mixer or lead to data loss! Please check with the manufacturer(s) for "
            "updated versions. We recommend disabling these plug-ins in the Plug-in Manager.");
  EXPECT_EQ(incompatible.defaultButton, "Ignore");
  EXPECT_EQ(incompatible.alternateButton, "Start Plug-in Manager");
  EXPECT_EQ(incompatible.timeoutSeconds, 600);
  EXPECT_EQ(alerts_[1].defaultButton, "Continue");
  EXPECT_EQ(alerts_[1].alternateButton, "");

  const PLVAlert& disabled = alerts_[2];
  EXPECT_EQ(disabled.title, "Incompatible LV2 plug-ins found.");
  EXPECT_EQ(disabled.text.rfind("While verifying plug-in compatibility, Mixer encountered 2 LV2 plug-in(s)", 0), 0u);
  EXPECT_NE(disabled.text.find("further usage in Mixer to prevent"), std::string::npos);
  EXPECT_EQ(disabled.defaultButton, "Continue");
  EXPECT_EQ(disabled.alternateButton, "Start Plug-in Manager");
  EXPECT_EQ(alerts_[3].defaultButton, "OK");
  for (const auto& alert : alerts_) EXPECT_EQ(alert.text.find("^P"), std::string::npos);
}

TEST_F(CacheTest, HostNameIsNeverReadAsAFormat) {
  PLVCache* cache = create("h", "100%s %n Mixer");
  cache->alertAboutIncompatibleAUs(1, false);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0].text.rfind("Dear 100%s %n Mixer user,\nyou have 1 LV2 plug-in(s)", 0), 0u);
}

TEST_F(CacheTest, AlertRunnerButtonsAndAnswers) {
  PLVCache* cache = create("h", "Mixer");
  answer_ = 7;
  EXPECT_EQ(cache->runAlertWithTimeout(0, "^P and ^P", "", "", "", "Other"), -1);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0].title, "Mixer and Mixer");
  EXPECT_EQ(alerts_[0].defaultButton, "OK");
  EXPECT_EQ(alerts_[0].otherButton, "");  // an other button only beside an alternate one
  EXPECT_EQ(alerts_[0].timeoutSeconds, 0);  // waits without limit
  answer_ = 0;
  EXPECT_EQ(cache->runAlertWithTimeout(5, "t", "x", "Yes", "No", "Maybe"), 0);
  EXPECT_EQ(alerts_[1].otherButton, "Maybe");
}

TEST_F(CacheTest, AssertionHandlerHonoursItsShowCounter) {
  std::vector<PLVAssertAction> actions;
  auto previous = PLVSetAssertActionHandler([&](PLVAssertAction a) { actions.push_back(a); });
  int twice = 2;
  for (int i = 0; i < 3; ++i) dbgHandleAssert("x > 0", "file.cpp:12", &twice);
  EXPECT_EQ(alerts_.size(), 2u);
  EXPECT_EQ(twice, 0);
  ASSERT_FALSE(alerts_.empty());
  EXPECT_EQ(alerts_[0].title, "Assertion failed");
  EXPECT_EQ(alerts_[0].text, "ASSERT(x > 0) in file.cpp:12 failed.\n");
  EXPECT_EQ(alerts_[0].otherButton, "Don't show again");
  EXPECT_EQ(alerts_[0].timeoutSeconds, 60);

  alerts_.clear();
  int always = -1;
  for (int i = 0; i < 3; ++i) dbgHandleAssert("y", "here", &always);
  EXPECT_EQ(alerts_.size(), 3u);
  answer_ = -1;  // "Don't show again"
  dbgHandleAssert("y", "here", &always);
  EXPECT_EQ(always, 0);

  actions.clear();
  dbgHandleAssert("z", "there", nullptr);  // without a counter the other button stops
  EXPECT_EQ(alerts_.back().otherButton, "Stop");
  EXPECT_EQ(actions, std::vector<PLVAssertAction>{PLVAssertAction::Stop});
  answer_ = 0;
  dbgHandleAssert("z", "there", nullptr);
  EXPECT_EQ(actions.back(), PLVAssertAction::Debugger);
  PLVSetAssertActionHandler(previous);
}

TEST(PluvexTextsTest, SplashTextsAndVersion) {
  EXPECT_EQ(PLVCache::defaultSplashScreenTextSearching(), "Searching for LV2 plug-ins...");
  EXPECT_EQ(PLVCache::defaultSplashScreenTextUpdating(), "Updating information about LV2 plug-ins...");
}

}  // namespace
}  // namespace pluvex_test
