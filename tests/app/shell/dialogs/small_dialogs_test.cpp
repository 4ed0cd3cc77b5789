// The preferences, set-pauses and normalize dialogs' values.
#include <gtest/gtest.h>

#include "app/shell/dialogs/field_values.h"
#include "app/shell/dialogs/normalize_form.h"
#include "app/shell/dialogs/prefs_form.h"
#include "app/shell/dialogs/set_pauses_form.h"
#include "tests/app/playback/glue_fixture.h"

namespace {

using playback_test::GlueTest;

class PrefsFormTest : public GlueTest {
 protected:
  void TearDown() override {
    SvEngine_Dispose();
    GlueTest::TearDown();
  }
  platform::foundation::PlistDictionary stored() const {
    return platform::foundation::UserDefaults(defaults_->file()).dictionaryForKey(kSvPrefsSv2GroupKey);
  }
};

TEST_F(PrefsFormTest, ShowsTheGroupAndStoresEveryControlWithTheBurnActionOne) {
  SvPrefsSv2& prefs = *prefs_;
  prefs.setState(1, "sv_WriteIsrc");
  prefs.setState(0, "sv_WriteCdText");
  prefs.setLong(9, "sv_StartAction");  // beyond the pop-up: the first item
  prefs.setLong(2, "sv_DitheringMode");
  prefs.setLong(7, "sv_BurnComplAction");
  prefs.setState(1, "sv_Sd2ImportAsTracks");
  SvPrefsForm form;
  form.setupPrefs(prefs, false);
  EXPECT_TRUE(form.check("sv_WriteIsrc"));
  EXPECT_FALSE(form.check("sv_WriteCdText"));
  EXPECT_EQ(form.startAction, 0);
  EXPECT_EQ(form.dithering, 2);
  EXPECT_EQ(form.sd2Marker, 1);
  EXPECT_EQ(form.defPauseLength, SvTextFromFrames(88200));
  EXPECT_EQ(form.previewPreRoll, "3");

  form.checks["sv_WriteCdText"] = true;
  form.checks["sv_WriteIsrc"] = false;
  form.startAction = 2;
  form.sd2Marker = 0;
  form.previewPostRoll = "5";
  form.defPauseLength = SvTextFromFrames(44100);
  form.getPrefs(prefs);
  const auto group = stored();
  EXPECT_EQ(group.at("sv_WriteCdText"), platform::foundation::PropertyList(true));
  EXPECT_EQ(group.at("sv_WriteIsrc"), platform::foundation::PropertyList(false));
  EXPECT_EQ(group.at("sv_StartAction").numberValue(), 2.0);
  EXPECT_EQ(group.at("sv_PreviewAfter").numberValue(), 5.0);
  EXPECT_EQ(group.at("sv_DefaultPause").numberValue(), 44100.0);
  EXPECT_EQ(group.at("sv_Sd2ImportAsTracks"), platform::foundation::PropertyList(false));
  EXPECT_EQ(group.at("sv_BurnComplAction").numberValue(), 1.0);
}

TEST_F(PrefsFormTest, AnEmptyPauseFieldKeepsTheStoredPause) {
  prefs_->setLongLong(1234, "sv_DefaultPause");
  SvPrefsForm form;
  form.setupPrefs(*prefs_, false);
  form.defPauseLength = "";
  form.getPrefs(*prefs_);
  EXPECT_EQ(prefs_->defaultPause(), 1234);
}

TEST_F(PrefsFormTest, ResetShowsAndThenStoresTheDefaults) {
  prefs_->setState(0, "sv_WriteCdText");
  prefs_->setLong(3, "sv_StartAction");
  SvPrefsForm form;
  form.setupPrefs(*prefs_, true);
  const auto defaults = SvPrefsSv2::defaultsFiller();
  EXPECT_EQ(form.startAction, *defaults.at("sv_StartAction").numberValue());
  EXPECT_EQ(form.check("sv_WriteCdText"), *defaults.at("sv_WriteCdText").asBoolean());
  form.getPrefs(*prefs_);
  EXPECT_EQ(stored().at("sv_StartAction"), defaults.at("sv_StartAction"));
}

TEST_F(PrefsFormTest, TheSd2BoxesEnableTheirDependentControls) {
  SvPrefsForm form;
  const struct {
    bool markers, regions;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const auto& c : cases) {
    prefs_->setState(c.markers, "sv_Sd2ImportMarkers");
    prefs_->setState(c.regions, "sv_Sd2ImportRegions");
    form.setupPrefs(*prefs_, false);
    EXPECT_EQ(form.sd2MarkerPopupEnabled, c.markers);
    EXPECT_EQ(form.sd2UsePausesEnabled, c.regions);
    form.checks["sv_Sd2ImportMarkers"] = !c.markers;
    form.sd2MarkersChanged();
    form.checks["sv_Sd2ImportRegions"] = !c.regions;
    form.sd2RegionsChanged();
    EXPECT_EQ(form.sd2MarkerPopupEnabled, !c.markers);
    EXPECT_EQ(form.sd2UsePausesEnabled, !c.regions);
  }
}

TEST_F(PrefsFormTest, ChoosingADriverOpensItAndRefillsTheOutputs) {
  ASSERT_TRUE(SvEngine_Init());
  SvPrefsForm form;
  form.setupPrefs(*prefs_, false);
  EXPECT_EQ(form.driverNames, (std::vector<std::string>{"Alpha", "Beta", "Beta", "Gamma"}));
  EXPECT_EQ(form.driver, 1);
  EXPECT_EQ(form.outputNames, (std::vector<std::string>{"1-2", "3-4"}));
  form.chooseOutput(1);
  EXPECT_EQ(SvEngine_GetOutputIndex(), 1);
  form.chooseOutput(5);  // refused by the engine: ignored
  EXPECT_EQ(form.output, 1);

  form.chooseDriver(3);
  EXPECT_EQ(SvEngine_GetDriverName(), "Gamma");
  EXPECT_EQ(form.outputNames, (std::vector<std::string>{"1-2"}));
  EXPECT_EQ(SvEngine_GetOutputIndex(), 0);
  EXPECT_EQ(form.output, 0);
  // OK stores the driver the engine uses now.
  form.getPrefs(*prefs_);
  const auto driver = SvAudioDriverPrefs::fromDictionary(*prefs_->audioDriverPrefs());
  EXPECT_EQ(driver.driverName, std::optional<std::string>("Gamma"));
}

TEST(SetPausesFormTest, RemembersTheConfirmedDurationForTheRun) {
  SvSetPausesForm::forgetDuration();
  SvSetPausesForm first;
  EXPECT_EQ(first.duration, SvTextFromFrames(0));
  EXPECT_TRUE(first.shiftRegions);
  EXPECT_FALSE(first.ignoreGaps);
  first.duration = SvTextFromFrames(88200);
  first.ignoreGaps = true;
  first.shiftRegions = false;
  const SvPauseSetting setting = first.confirm();
  EXPECT_EQ(setting.pause, 88200);
  EXPECT_TRUE(setting.ignoreGaps);
  EXPECT_FALSE(setting.shiftRegions);

  // A dialog left with Cancel confirms nothing.
  SvSetPausesForm cancelled;
  cancelled.duration = SvTextFromFrames(44100);
  SvSetPausesForm next;
  EXPECT_EQ(next.duration, SvTextFromFrames(88200));
  EXPECT_TRUE(next.shiftRegions);

  next.duration = "";
  EXPECT_TRUE(next.durationIsValid());
  EXPECT_EQ(next.confirm().pause, 0);
  EXPECT_EQ(SvSetPausesForm::rememberedDuration(), 0);
  next.duration = "-" + SvTextFromFrames(44100);
  EXPECT_FALSE(next.durationIsValid());
}

TEST(NormalizeFormTest, StoresOnlyThroughTheGivenPointers) {
  SvNormalizeForm withBox(true);
  EXPECT_EQ(withBox.amount, "0");
  withBox.amount = "-0.5";
  withBox.individually = true;
  double amount = 9;
  bool individually = false;
  ASSERT_TRUE(withBox.confirm(&amount, &individually));
  EXPECT_EQ(amount, -0.5);
  EXPECT_TRUE(individually);

  SvNormalizeForm withoutBox(false);
  EXPECT_FALSE(withoutBox.individuallyEnabled);
  EXPECT_TRUE(withoutBox.confirm(&amount, nullptr));
  EXPECT_EQ(amount, 0.0);

  withoutBox.amount = "loud";
  amount = 3;
  EXPECT_FALSE(withoutBox.confirm(&amount, nullptr));
  EXPECT_EQ(amount, 3.0);
}

}  // namespace
