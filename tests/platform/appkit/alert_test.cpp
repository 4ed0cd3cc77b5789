// A modal alert on real widgets: its texts, its buttons in order, and the
// code of the button the user clicks.

#include "platform/appkit/alert.h"

#include <QLabel>
#include <QPainter>
#include <QWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

class AlertTest : public guitest::GuiTest {};

TEST_F(AlertTest, ShowsItsTextsAndAnswersTheClickedButton) {
  platform::appkit::AlertContent alert;
  alert.message = "Couldn't find the audio file \"Take 3.wav\".";
  alert.informative = "Do you want to continue loading the document?";
  alert.buttons = {"Continue", "Cancel", "Other"};
  QStringList seenButtons;
  QString seenText, seenInformative;
  bool defaultIsFirst = false;
  guitest::whenModalShown([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    seenText = box->text();
    seenInformative = box->informativeText();
    for (int i = 1; i <= 3; ++i)
      if (auto* button = box->findChild<QPushButton*>(QStringLiteral("alertButton%1").arg(i)))
        seenButtons << button->text();
    defaultIsFirst = box->defaultButton() == box->findChild<QPushButton*>("alertButton1");
    guitest::saveScreenshot(box, "platform_appkit_tests", "alert");
    QTest::mouseClick(box->findChild<QPushButton*>("alertButton2"), Qt::LeftButton);
  });
  EXPECT_EQ(platform::appkit::runAlert(alert), platform::appkit::kAlertFirstButton + 1);
  EXPECT_EQ(seenText.toStdString(), alert.message);
  EXPECT_EQ(seenInformative.toStdString(), alert.informative);
  EXPECT_EQ(seenButtons, (QStringList{"Continue", "Cancel", "Other"}));
  EXPECT_TRUE(defaultIsFirst);
}

// An alert raised while the user answers a dialog (a bad code typed into
// an info dialog) belongs to that dialog, not to the document window behind
// it: the window manager keeps it in front of the dialog.
TEST_F(AlertTest, AnAlertFromADialogGoesInFrontOfThatDialog) {
  platform::appkit::Window document({640, 400}, platform::appkit::WindowStyle::titled);
  document.setTitle("Document");
  document.orderFront();
  platform::appkit::Window dialog({420, 260}, platform::appkit::WindowStyle::titled);
  dialog.setTitle("Track Info");
  QWidget* dialogWidget = platform::appkit::widgetOf(dialog);
  const QWindow* alertParent = nullptr;
  bool sawAlert = false;
  guitest::whenModalShown([&](QWidget*) {
    // The dialog is up: the alert comes from inside its run.
    platform::appkit::AlertContent alert;
    alert.message = "The ISRC code entered doesn't conform to the expected format.";
    guitest::whenModalShown([&](QWidget* box) {
      sawAlert = qobject_cast<QMessageBox*>(box) != nullptr;
      alertParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
      QImage both = dialogWidget->grab().toImage();
      QPainter painter(&both);
      painter.drawPixmap(box->frameGeometry().topLeft() - dialogWidget->frameGeometry().topLeft(), box->grab());
      painter.end();
      both.save(QString::fromStdString((guitest::outputFolder("platform_appkit_tests") / "alert-over-dialog.png").string()));
      QTest::keyClick(box, Qt::Key_Return);
    });
    platform::appkit::runAlert(alert);
    dialog.stopModal(7);
  });
  EXPECT_EQ(dialog.runModal(), 7);
  EXPECT_TRUE(sawAlert);
  EXPECT_EQ(alertParent, dialogWidget->windowHandle());
}

TEST_F(AlertTest, WithoutButtonsShowsOneThatAnswersFirst) {
  platform::appkit::AlertContent alert;
  alert.message = "Error initiating the bounce process.";
  QString only;
  guitest::whenModalShown([&](QWidget* modal) {
    auto* button = modal->findChild<QPushButton*>("alertButton1");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(modal->findChild<QPushButton*>("alertButton2"), nullptr);
    only = button->text();
    QTest::keyClick(modal, Qt::Key_Return);  // the default button
  });
  EXPECT_EQ(platform::appkit::runAlert(alert), platform::appkit::kAlertFirstButton);
  EXPECT_EQ(only, "OK");
}

TEST_F(AlertTest, MarkupInItsTextsShowsAsItStands) {
  platform::appkit::AlertContent alert;
  alert.message = "<b>bold</b>";
  alert.informative = "The plug-in \"<img src=x>\" by <i>Maker</i> & Co.";
  bool boxIsPlain = false;
  std::vector<std::pair<QString, Qt::TextFormat>> labels;
  guitest::whenModalShown([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    boxIsPlain = box->textFormat() == Qt::PlainText;
    for (QLabel* label : box->findChildren<QLabel*>())
      if (!label->text().isEmpty()) labels.emplace_back(label->text(), label->textFormat());
    guitest::saveScreenshot(box, "platform_appkit_tests", "alert-markup");
    QTest::mouseClick(box->findChild<QPushButton*>("alertButton1"), Qt::LeftButton);
  });
  platform::appkit::runAlert(alert);
  EXPECT_TRUE(boxIsPlain);
  ASSERT_EQ(labels.size(), 2u);  // the message and the informative text
  for (const auto& [text, format] : labels) {
    EXPECT_EQ(format, Qt::PlainText) << text.toStdString();
    EXPECT_TRUE(text.toStdString() == alert.message || text.toStdString() == alert.informative) << text.toStdString();
  }
}

TEST_F(AlertTest, ATimedAlertAnswersWithItsFirstButtonWhenNobodyDoes) {
  platform::appkit::AlertContent alert;
  alert.message = "Incompatible Audio Units found.";
  alert.buttons = {"Continue", "Start AU Manager"};
  alert.timeoutSeconds = 0.2;
  EXPECT_EQ(platform::appkit::runAlert(alert), platform::appkit::kAlertFirstButton);
}

}  // namespace
