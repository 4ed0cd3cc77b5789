// The application's alerts as the user sees them: the exact texts in a real
// message box, and the answer of the button clicked.

#include "app/shell/alerts.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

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

}  // namespace
