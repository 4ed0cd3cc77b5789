// The preferences, normalize and set-pauses dialogs driven by keys and
// clicks.

#include <QComboBox>

#include "app/playback/engine_glue.h"
#include "app/shell/dialogs/prefs_dialog.h"
#include "app/shell/dialogs/small_dialogs.h"
#include "app/prefs/prefs_sv2.h"
#include "platform/foundation/user_defaults.h"
#include "tests/app/shell/dialogs/gui/dialog_gui_fixture.h"

namespace {

using namespace dialoggui;

class PrefsGuiTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    isolateUserDefaults();
    GuiTest::SetUp();
    std::string pattern = ::testing::TempDir() + "svprefsgui-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    defaults = std::make_unique<platform::foundation::UserDefaults>(folder / "preferences.plist");
    prefs = std::make_unique<SvPrefsSv2>(defaults.get());
    SvEngineHost host;
    host.prefs = prefs.get();
    SvEngine_SetHost(host);
  }
  void TearDown() override {
    SvEngine_SetHost({});
    std::filesystem::remove_all(folder);
  }
  // What the preferences file holds now.
  platform::foundation::PlistDictionary stored() const {
    return platform::foundation::UserDefaults(folder / "preferences.plist").dictionaryForKey(kSvPrefsSv2GroupKey);
  }
  std::filesystem::path folder;
  std::unique_ptr<platform::foundation::UserDefaults> defaults;
  std::unique_ptr<SvPrefsSv2> prefs;
};

TEST_F(PrefsGuiTest, Sd2BoxesEnableTheirControlsAndOkStoresTheDialog) {
  prefs->setState(1, "sv_Sd2ImportRegions");
  prefs->setState(1, "sv_Sd2ImportMarkers");
  prefs->setLong(3, "sv_BurnComplAction");
  SvDlogPrefs dialog(*prefs);
  const int code = runWith(dialog, [&] {
    snapshot(dialog, "prefs_general");
    for (int tab = 1; tab < 5; ++tab) {
      dialog.tabView->selectIndex(tab);
      snapshot(dialog, "prefs_tab" + std::to_string(tab));
    }
    dialog.tabView->selectIndex(4);
    EXPECT_TRUE(dialog.checkBoxes["sv_Sd2ImportPauses"]->isEnabled());
    click(dialog.checkBoxes["sv_Sd2ImportRegions"]);
    EXPECT_FALSE(dialog.checkBoxes["sv_Sd2ImportPauses"]->isEnabled());
    click(dialog.checkBoxes["sv_Sd2ImportMarkers"]);
    EXPECT_FALSE(dialog.sd2MarkerPopup->isEnabled());
    dialog.tabView->selectIndex(3);
    click(dialog.checkBoxes["sv_TextColComm"]);
    dialog.tabView->selectIndex(0);
    type(dialog.previewPreRoll, "7");
    click(dialog.okButton());
  });
  EXPECT_EQ(code, 1);
  const auto group = stored();
  EXPECT_EQ(group.at("sv_Sd2ImportRegions"), platform::foundation::PropertyList(false));
  EXPECT_EQ(group.at("sv_TextColComm"), platform::foundation::PropertyList(!*SvPrefsSv2::defaultsFiller().at("sv_TextColComm").asBoolean()));
  EXPECT_EQ(group.at("sv_PreviewBefore").numberValue(), 7.0);
  EXPECT_EQ(group.at("sv_BurnComplAction").numberValue(), 1.0);
}

TEST_F(PrefsGuiTest, TheCloseBoxStoresAndCancelDoesNot) {
  {
    SvDlogPrefs dialog(*prefs);
    const int code = runWith(dialog, [&] {
      type(dialog.previewPostRoll, "9");
      click(dialog.cancelButton());
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(stored().empty());
  }
  SvDlogPrefs dialog(*prefs);
  const int code = runWith(dialog, [&] {
    type(dialog.previewPostRoll, "9");
    dialog.window().close();
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(stored().at("sv_PreviewAfter").numberValue(), 9.0);
}

TEST_F(PrefsGuiTest, UseDefaultsShowsTheDefaults) {
  prefs->setLong(3, "sv_StartAction");
  prefs->setState(0, "sv_WriteCdText");
  SvDlogPrefs dialog(*prefs);
  runWith(dialog, [&] {
    EXPECT_EQ(dialog.actionAtStart->selectedIndex(), 3);
    click(dialog.resetButton);
    const auto defaults = SvPrefsSv2::defaultsFiller();
    EXPECT_EQ(dialog.actionAtStart->selectedIndex(), *defaults.at("sv_StartAction").numberValue());
    EXPECT_EQ(dialog.checkBoxes["sv_WriteCdText"]->isChecked(), *defaults.at("sv_WriteCdText").asBoolean());
    click(dialog.okButton());
  });
  EXPECT_EQ(stored().at("sv_StartAction"), SvPrefsSv2::defaultsFiller().at("sv_StartAction"));
}

class SmallDialogsGuiTest : public DialogGuiTest {};

TEST_F(SmallDialogsGuiTest, NormalizeAsksForANumberAndStoresOnlyOnOk) {
  double amount = 5;
  bool individually = false;
  {
    SvDlogNormalize dialog(&amount, &individually);
    const int code = runWith(dialog, [&] {
      EXPECT_EQ(dialog.amount->text(), "0");
      EXPECT_TRUE(dialog.doIndividually->isEnabled());
      type(dialog.amount, "loud");
      click(dialog.okButton());
      EXPECT_EQ(beeps, 1);
      EXPECT_TRUE(dialog.window().isVisible());
      type(dialog.amount, "-0.3");
      click(dialog.doIndividually);
      snapshot(dialog, "normalize");
      click(dialog.okButton());
    });
    EXPECT_EQ(code, 1);
  }
  EXPECT_EQ(amount, -0.3);
  EXPECT_TRUE(individually);

  SvDlogNormalize withoutBox(&amount, nullptr);
  const int code = runWith(withoutBox, [&] {
    EXPECT_FALSE(withoutBox.doIndividually->isEnabled());
    EXPECT_EQ(withoutBox.amount->text(), "0");
    type(withoutBox.amount, "-1");
    click(withoutBox.cancelButton());
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(amount, -0.3);
}

TEST_F(SmallDialogsGuiTest, NormalizeOpensWhereItWasLastLeft) {
  double amount = 0;
  platform::appkit::Point moved;
  {
    SvDlogNormalize dialog(&amount, nullptr);
    runWith(dialog, [&] {
      dialog.window().setFrameOrigin({123, 87});
      moved = dialog.window().frame().origin;
      click(dialog.cancelButton());
    });
  }
  const auto saved = platform::foundation::UserDefaults::standard().dictionaryForKey("NSWindow Frame Normalize");
  ASSERT_EQ(saved.count("x"), 1u);
  EXPECT_EQ(saved.at("x").numberValue(), moved.x);
  SvDlogNormalize again(&amount, nullptr);
  runWith(again, [&] {
    EXPECT_EQ(again.window().frame().origin.x, moved.x);
    EXPECT_EQ(again.window().frame().origin.y, moved.y);
    click(again.cancelButton());
  });
}

TEST_F(SmallDialogsGuiTest, SetPausesRemembersTheDurationAndSetsTheSelectedTracks) {
  SvSetPausesForm::forgetDuration();
  {
    SvDlogPauseSetter dialog;
    runWith(dialog, [&] {
      EXPECT_EQ(dialog.duration->text(), SvTextFromFrames(0));
      EXPECT_TRUE(dialog.shiftRegions->isChecked());
      type(dialog.duration, SvTextFromFrames(88200));
      click(dialog.shiftRegions);
      snapshot(dialog, "set_pauses");
      click(dialog.okButton());
    });
    ASSERT_TRUE(dialog.setting().has_value());
    EXPECT_EQ(dialog.setting()->pause, 88200);
    EXPECT_FALSE(dialog.setting()->shiftRegions);
  }
  SvDlogPauseSetter again;
  runWith(again, [&] {
    EXPECT_EQ(again.duration->text(), SvTextFromFrames(88200));
    EXPECT_TRUE(again.shiftRegions->isChecked());
    type(again.duration, SvTextFromFrames(44100));
    click(again.cancelButton());
  });
  EXPECT_FALSE(again.setting().has_value());
  EXPECT_EQ(SvSetPausesForm::rememberedDuration(), 88200);
}

}  // namespace
