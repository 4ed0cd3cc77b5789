// The application's alerts as the user sees them: the exact texts in a real
// message box, and the answer of the button clicked.

#include "app/shell/alerts.h"

#include <stdlib.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "au-cache/alerts.h"
#include "au-cache/cache.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

class AlertsGuiTest : public guitest::GuiTest {
 protected:
  struct Seen {
    std::string text, informative;
    std::vector<std::string> buttons;
  };
  // Answers the next alert with the button titled `answer`.
  void answerNextAlert(const std::string& answer, const std::string& screenshot) {
    guitest::whenModalShown([this, answer, screenshot](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      seen = {box->text().toStdString(), box->informativeText().toStdString(), {}};
      QPushButton* chosen = nullptr;
      for (int i = 1; auto* button = box->findChild<QPushButton*>(QStringLiteral("alertButton%1").arg(i)); ++i) {
        seen.buttons.push_back(button->text().toStdString());
        if (button->text().toStdString() == answer) chosen = button;
      }
      guitest::saveScreenshot(box, "app_shell_gui_tests", screenshot);
      ASSERT_NE(chosen, nullptr);
      QTest::mouseClick(chosen, Qt::LeftButton);
    });
  }
  Seen seen;
};

TEST_F(AlertsGuiTest, MissingAudioFileAsksToContinue) {
  answerNextAlert("Continue", "alert-missing-audio-file");
  EXPECT_TRUE(SvAlert_MissingAudioFile("Take 3.wav"));
  EXPECT_EQ(seen.text, "Couldn't find the audio file \"Take 3.wav\".");
  EXPECT_EQ(seen.informative, "Do you want to continue loading the document?");
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Continue", "Cancel"}));
  answerNextAlert("Cancel", "alert-missing-audio-file");
  EXPECT_FALSE(SvAlert_MissingAudioFile("Take 3.wav"));
}

TEST_F(AlertsGuiTest, EngineFailureAndOpenAsMonoShowTheirTexts) {
  answerNextAlert("OK", "alert-engine-init-failed");
  SvAlert_EngineInitFailed();
  EXPECT_EQ(seen.text, "Error while initializing the Audio Engine!");
  EXPECT_EQ(seen.informative, "Senvola will quit now.");
  EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});

  answerNextAlert("Open as mono", "alert-open-as-mono");
  EXPECT_FALSE(SvAlert_AskOpenAsMono("The file has no right channel.", "/in/Voice.L.aif"));
  EXPECT_EQ(seen.informative, "Do you want to open the file \"Voice.L.aif\" as a mono file ?");
}

// The plug-in cache's own alerts, once the program has installed its
// presenter, come up as the program's message boxes.
TEST_F(AlertsGuiTest, PluginCacheAlertsComeUpAsTheProgramsMessageBoxes) {
  std::string pattern = ::testing::TempDir() + "svplv-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  ::setenv("LV2_PATH", folder.c_str(), 1);  // no plug-ins to scan
  PLVCacheOptions options;
  options.storeFolder = folder;
  PLVCache* cache = PLVCache::newSharedAUCache("org.senvola.test", "Senvola", false, nullptr, 0, nullptr, options);
  ASSERT_NE(cache, nullptr);

  SvAlert_InstallPluginCacheAlerts();
  answerNextAlert("Start Plug-in Manager", "plugin-cache-disabled-units");
  EXPECT_TRUE(cache->alertAboutDisabledAUs(2, true));
  EXPECT_EQ(seen.text, "Incompatible LV2 plug-ins found.");
  EXPECT_NE(seen.informative.find("encountered 2 LV2 plug-in(s)"), std::string::npos) << seen.informative;
  EXPECT_NE(seen.informative.find("further usage in Senvola"), std::string::npos) << seen.informative;
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Continue", "Start Plug-in Manager"}));
  answerNextAlert("Continue", "plugin-cache-disabled-units");
  EXPECT_FALSE(cache->alertAboutDisabledAUs(2, true));

  // Three buttons: default, alternate and other answer 1, 0 and -1.
  PLVAlert alert;
  alert.title = "Assertion failed";
  alert.text = "ASSERT(x) in y failed.";
  alert.defaultButton = "Resume";
  alert.alternateButton = "Debugger";
  alert.otherButton = "Stop";
  const std::pair<const char*, int> answers[] = {{"Resume", 1}, {"Debugger", 0}, {"Stop", -1}};
  for (const auto& [button, answer] : answers) {
    answerNextAlert(button, "plugin-cache-three-buttons");
    EXPECT_EQ(PLVRunAlert(alert), answer) << button;
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Resume", "Debugger", "Stop"}));
  }

  PLVCache::releaseSharedAUCache();
  PLVSetAlertPresenter(nullptr);
  std::filesystem::remove_all(folder);
}

// Names from outside (files, plug-ins, disc texts) show as they stand, even
// when they look like markup.
TEST_F(AlertsGuiTest, AFileNameThatLooksLikeMarkupShowsLiterally) {
  bool plain = false;
  guitest::whenModalShown([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    plain = box->textFormat() == Qt::PlainText;
    for (QLabel* label : box->findChildren<QLabel*>())
      if (label->text().contains("<")) plain = plain && label->textFormat() == Qt::PlainText;
    guitest::saveScreenshot(box, "app_shell_gui_tests", "alert-markup-file-name");
    QTest::mouseClick(box->findChild<QPushButton*>("alertButton1"), Qt::LeftButton);
  });
  SvAlert_MissingAudioFile("<b>bold</b><img src=x>.wav");
  EXPECT_TRUE(plain);
}

}  // namespace
