// The Sound Designer II import with "ask at every import" set: the import
// shows the dialog, and the regions the user clicks in it, the whole file,
// or nothing (Cancel) come in.

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/document/sd2_import_choice.h"
#include "app/shell/document_alerts.h"
#include "app/prefs/prefs_sv2.h"
#include "app/prefs/sd2_import_prefs.h"
#include "platform/foundation/user_defaults.h"
#include "tests/app/document/sd2_fork_fixture.h"
#include "tests/app/document/test_support.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

QPushButton* buttonTitled(QWidget* window, const QString& title) {
  for (auto* button : window->findChildren<QPushButton*>())
    if (button->text() == title) return button;
  return nullptr;
}

QRadioButton* radioTitled(QWidget* window, const QString& title) {
  for (auto* button : window->findChildren<QRadioButton*>())
    if (button->text() == title) return button;
  return nullptr;
}

// A click near the left edge, on the button's circle.
void clickRadio(QRadioButton* radio) {
  ASSERT_NE(radio, nullptr);
  QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
}

void clickRow(QTableWidget* table, int row) {
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row, 0)).center());
}

class Sd2ImportDialogTest : public doctest::DocumentTest {
 protected:
  void SetUp() override {
    guitest::application();
    DocumentTest::SetUp();
    SvSetAlerts(&shellAlerts);
    defaults = std::make_unique<platform::foundation::UserDefaults>(folder / "prefs.plist");
    prefs = std::make_unique<SvPrefsSv2>(defaults.get());
    // "Ask at every import", regions and markers offered, as index points.
    prefs->setBoolean(1, "sv_Sd2ShowDialog");
    prefs->setBoolean(1, "sv_Sd2ImportRegions");
    prefs->setBoolean(1, "sv_Sd2ImportMarkers");
    runner = std::make_unique<SvSd2PrefsImportRunner>(*prefs);
    SvSetSd2ImportRunner(runner.get());
    auto format = doctest::cdFormat(4000);
    format.fileType = 2;
    session = makeAudioFile("Session.sd2", format);
    ASSERT_TRUE(platform::carbon::succeeded(sd2_fixture::sessionFork(true, true).save(session)));
  }
  void TearDown() override {
    imported.clear();  // the regions' files are closed before the check
    SvSetSd2ImportRunner(nullptr);
    DocumentTest::TearDown();
  }

  // Imports the session with `steps` done in the dialog; the names of the
  // regions that came in.
  std::vector<std::string> importWith(std::function<void(QWidget* dialog, QTableWidget* regions)> steps) {
    bool shown = false;
    guitest::whenModalShown([&](QWidget* modal) {
      shown = true;
      auto* table = modal->findChild<QTableWidget*>();
      ASSERT_NE(table, nullptr);
      steps(modal, table);
    });
    imported = SvRegion::rgnArrayWithPathArray({session}, &doc);
    EXPECT_TRUE(shown) << "the import showed no dialog";
    std::vector<std::string> names;
    for (const auto& region : imported) names.push_back(region->name());
    return names;
  }

  SvShellAlerts shellAlerts;
  std::unique_ptr<platform::foundation::UserDefaults> defaults;
  std::unique_ptr<SvPrefsSv2> prefs;
  std::unique_ptr<SvSd2PrefsImportRunner> runner;
  std::string session;
  SvDocData doc{22050};
  std::vector<std::unique_ptr<SvRegion>> imported;
};

TEST_F(Sd2ImportDialogTest, TheRegionsClickedComeInWithTheirMarkers) {
  QStringList listed;
  QString selectedAtFirst;
  const auto names = importWith([&](QWidget* dialog, QTableWidget* table) {
    for (int row = 0; row < table->rowCount(); ++row) listed << table->item(row, 0)->text();
    selectedAtFirst = QString::number(table->selectionModel()->selectedRows().size());
    guitest::saveScreenshot(dialog, "app_shell_gui_tests", "sd2-import-dialog");
    clickRow(table, 1);
    QTest::mouseClick(buttonTitled(dialog, "Import"), Qt::LeftButton);
  });
  EXPECT_EQ(listed, (QStringList{"One", "Two"}));
  EXPECT_EQ(selectedAtFirst, "2");  // every region offered chosen
  ASSERT_EQ(names, (std::vector<std::string>{"Two"}));
  EXPECT_EQ(imported[0]->trimAtBegin(), 1500);
  ASSERT_EQ(imported[0]->audioMarkers().size(), 1u);
  EXPECT_EQ(imported[0]->audioMarkers()[0]->name(), "Late");
  EXPECT_FALSE(imported[0]->audioMarkers()[0]->isTrackStart());
}

TEST_F(Sd2ImportDialogTest, AllRegionsTheWholeFileOrNothing) {
  EXPECT_EQ(importWith([](QWidget* dialog, QTableWidget* table) {
              clickRow(table, 0);  // one row, then every row again
              QTest::mouseClick(buttonTitled(dialog, "Select All"), Qt::LeftButton);
              QTest::mouseClick(buttonTitled(dialog, "Import"), Qt::LeftButton);
            }),
            (std::vector<std::string>{"One", "Two"}));
  imported.clear();

  // Opened on the whole file (the preferences do not ask for regions, the
  // markers bring the dialog up), the list comes alive with every region
  // chosen.
  prefs->setBoolean(0, "sv_Sd2ImportRegions");
  EXPECT_EQ(importWith([](QWidget* dialog, QTableWidget*) {
              clickRadio(radioTitled(dialog, "Import the chosen SDII regions"));
              QTest::mouseClick(buttonTitled(dialog, "Import"), Qt::LeftButton);
            }),
            (std::vector<std::string>{"One", "Two"}));
  imported.clear();
  prefs->setBoolean(1, "sv_Sd2ImportRegions");

  bool tableEnabled = true;
  EXPECT_EQ(importWith([&](QWidget* dialog, QTableWidget* table) {
              clickRadio(radioTitled(dialog, "Import the entire file as one region"));
              tableEnabled = table->isEnabled();
              guitest::saveScreenshot(dialog, "app_shell_gui_tests", "sd2-import-dialog-whole-file");
              QTest::mouseClick(buttonTitled(dialog, "Import"), Qt::LeftButton);
            }),
            (std::vector<std::string>{"Session"}));
  EXPECT_FALSE(tableEnabled);
  ASSERT_EQ(imported.size(), 1u);
  EXPECT_EQ(imported[0]->audioLength(), 4000);
  imported.clear();

  EXPECT_TRUE(importWith([](QWidget* dialog, QTableWidget*) {
                QTest::mouseClick(buttonTitled(dialog, "Cancel"), Qt::LeftButton);
              }).empty());
}

}  // namespace
