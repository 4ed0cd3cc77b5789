// The manager window and the progress panel on real widgets, drawn off
// screen and driven by clicks.

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "au-cache/manager_window.h"
#include "au-cache/progress_window.h"
#include "cache_fixture.h"
#include "platform/appkit/check_table_view.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace pluvex_test {
namespace {

namespace ak = platform::appkit;
constexpr const char* kProgram = "au_cache_window_tests";

class WindowsTest : public CacheTest {
 protected:
  void SetUp() override {
    guitest::application();
    CacheTest::SetUp();
  }
  static QPushButton* button(ak::Window& window, const QString& title) {
    for (QPushButton* b : widgetOf(window)->findChildren<QPushButton*>())
      if (b->text() == title) return b;
    ADD_FAILURE() << "no button " << title.toStdString();
    return nullptr;
  }
  static QTableWidget* tableWidget(PLVManagerController& manager) {
    return static_cast<QTableWidget*>(widgetOf(manager.table()));
  }
  static std::vector<std::string> column(ak::CheckTableView& table, std::size_t c) {
    std::vector<std::string> texts;
    for (std::size_t r = 0; r < table.rowCount(); ++r) texts.push_back(table.cell(r, c).text);
    return texts;
  }
  static void clickCell(QTableWidget* table, int row, int column) {
    const QRect cell = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  }
  static void clickTitle(QTableWidget* table, int column) {
    QHeaderView* header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
  }
};

TEST_F(WindowsTest, ManagerListsSortsAndRecordsAUnitTheUserTurnedOff) {
  PLVCache* cache = create("org.senvola.test", "Senvola");
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits(cache->audioUnits(), nullptr);
  // The library's own panel showed the run's progress.
  EXPECT_EQ(PLVProgressController::shared().mainText(), "Scanning Audio Units (finalized 3 of 3)");
  EXPECT_FALSE(PLVProgressController::shared().window().isVisible());

  std::vector<std::string> shownNames, sortedNames;
  bool stillRunning = false;
  // The cache makes the manager on first use; it is reached through the modal window.
  guitest::whenModalShown([&](QWidget* modal) {
    QTableWidget* table = modal->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columnCount(), 5);  // no "nodes" column for this host
    for (int r = 0; r < table->rowCount(); ++r) shownNames.push_back(table->item(r, 1)->text().toStdString());
    clickTitle(table, 1);
    clickTitle(table, 1);
    for (int r = 0; r < table->rowCount(); ++r) sortedNames.push_back(table->item(r, 1)->text().toStdString());
    int gainRow = -1;
    for (int r = 0; r < table->rowCount(); ++r)
      if (table->item(r, 1)->text() == "Stereo Gain") gainRow = r;
    ASSERT_GE(gainRow, 0);
    clickCell(table, gainRow, 0);
    EXPECT_EQ(table->item(gainRow, 0)->checkState(), Qt::Unchecked);
    QTest::qWait(20);
    guitest::saveScreenshot(modal, kProgram, "manager");
    for (QPushButton* b : modal->findChildren<QPushButton*>())
      if (b->text() == "Done") QTest::mouseClick(b, Qt::LeftButton);
    stillRunning = modal->isVisible();
  });
  EXPECT_TRUE(cache->runAUManager());
  EXPECT_FALSE(stillRunning);
  EXPECT_EQ(shownNames, (std::vector<std::string>{"Note Gain", "NaN Gain", "Stereo Gain"}));
  EXPECT_EQ(sortedNames, (std::vector<std::string>{"Stereo Gain", "Note Gain", "NaN Gain"}));
  PLVPlugInInfo* gain = unitNamed(cache, "Stereo Gain");
  EXPECT_TRUE(gain->isDisabled());
  EXPECT_TRUE(gain->isUserModified());
  ASSERT_TRUE(cache->save());

  // The store keeps the choice for this host.
  PLVCache* again = create("org.senvola.test", "Senvola");
  EXPECT_TRUE(unitNamed(again, "Stereo Gain")->isDisabled());
  EXPECT_FALSE(unitNamed(again, "NaN Gain")->isDisabled());

  // Only opening and closing the window changes nothing.
  guitest::whenModalShown([](QWidget* modal) { modal->close(); });
  EXPECT_FALSE(again->runAUManager());
}

TEST_F(WindowsTest, ManagerVariantsFollowTheHost) {
  PLVCache* cache = create("org.cantrix.sequencer", "Vitrex Sequencer");
  PLVManagerController nodes(*cache);
  EXPECT_EQ(nodes.table().columnIndex("nodes"), 1);
  EXPECT_EQ(nodes.table().columnTitle(0), "Vitrex Sequencer");
  EXPECT_FALSE(nodes.showsDebugArea());

  PLVCache* test = create("org.senvola.test", "Test of the Cache");
  PLVManagerController debug(*test);
  EXPECT_EQ(debug.table().columnIndex("nodes"), -1);
  EXPECT_TRUE(debug.showsDebugArea());
  EXPECT_GT(debug.window().contentSize().height, nodes.window().contentSize().height + 300);
}

TEST_F(WindowsTest, ManagerRescanShowsTheToolsOutputInTheResultsWindow) {
  PLVCache* cache = create("org.senvola.test", "Senvola");
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits(cache->audioUnits(), nullptr);
  PLVManagerController manager(*cache);
  guitest::whenModalShown([&](QWidget* modal) {
    QTableWidget* table = tableWidget(manager);
    for (int r = 0; r < table->rowCount(); ++r)
      if (table->item(r, 1)->text() == "NaN Gain") table->selectRow(r);
    setenv(("PLV_FAKE_EXIT_" + codeText(unitNamed(cache, "NaN Gain")->subTypeID())).c_str(), "255", 1);
    QTest::mouseClick(button(manager.window(), "Rescan Selected"), Qt::LeftButton);
    EXPECT_TRUE(manager.resultsWindow().isVisible());
    guitest::saveScreenshot(widgetOf(manager.resultsWindow()), kProgram, "results");
    QTest::mouseClick(button(manager.window(), "Done"), Qt::LeftButton);
    (void)modal;
  });
  EXPECT_TRUE(manager.run());
  EXPECT_TRUE(unitNamed(cache, "NaN Gain")->isDisabled());
  EXPECT_NE(manager.resultsTextView().text().find("validating Audio Unit NaN Gain"), std::string::npos);
  EXPECT_NE(manager.resultsTextView().text().find("validation result: failed validation"), std::string::npos);
  EXPECT_FALSE(manager.resultsWindow().isVisible());
}

TEST_F(WindowsTest, ProgressPanelShowsItsTextsAndAbortOnlyRecordsTheRequest) {
  PLVProgressController panel;
  panel.open();
  panel.setProgress(2, 5);
  panel.setMainText("Scanning Audio Units (finalized 2 of 5)");
  panel.setSecondaryText("Stereo Gain, NaN Gain");
  panel.runModalSessionOnce();
  QTest::qWait(20);
  EXPECT_TRUE(panel.window().isVisible());
  guitest::saveScreenshot(widgetOf(panel.window()), kProgram, "progress");
  EXPECT_FALSE(panel.abortRequested());
  QTest::mouseClick(button(panel.window(), "Abort"), Qt::LeftButton);
  EXPECT_TRUE(panel.abortRequested());
  EXPECT_TRUE(panel.window().isVisible());
  EXPECT_EQ(panel.progressValue(), 2);
  EXPECT_EQ(panel.mainText(), "Scanning Audio Units (finalized 2 of 5)");
  EXPECT_EQ(panel.secondaryText(), "Stereo Gain, NaN Gain");
  panel.clearAbortRequest();
  EXPECT_FALSE(panel.abortRequested());
  panel.close();
  EXPECT_FALSE(panel.window().isVisible());
}

}  // namespace
}  // namespace pluvex_test
