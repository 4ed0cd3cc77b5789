// The results window on real widgets after real batches: the rows and
// columns of the batch's type with their result texts, the peak in dB, OK
// ending the modal run, and the frame and column widths kept.

#include "app/playback/batch/batch_results_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <cmath>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/batch/batch_progress.h"
#include "app/playback/batch/batch_prefs.h"
#include "app/playback/batch/batch_results.h"
#include "platform/appkit/column_table_view.h"
#include "platform/appkit/controls.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"
#include "tests/app/playback/batch/batch_gui_fixture.h"

namespace {

using batch_gui_test::findButton;
using batch_gui_test::kProgram;

class ResultsWindowTest : public batch_test::BatchDocTest {
 protected:
  void SetUp() override {
    guitest::application();
    BatchDocTest::SetUp();
    windowHost = std::make_unique<batch_gui_test::TestWindowHost>(outDir / "window-prefs.plist");
    SvBatch_SetHost(windowHost.get());
  }
  void TearDown() override {
    SvBatch_SharedProgress(true).setView(nullptr);
    SvBatch_SharedProgress(false).setView(nullptr);
    BatchDocTest::TearDown();
    windowHost.reset();
  }
  std::vector<SvRegion*> regions() const {
    std::vector<SvRegion*> list;
    for (const auto& region : doc.rgnArray()) list.push_back(region.get());
    return list;
  }
  // What the modal results window shows when it comes up; OK closes it.
  struct Shown {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
    std::string header;
    std::string message;
  };
  Shown showAndPressOk(SvBatchList& list, const std::string& screenshot) {
    Shown shown;
    guitest::whenModalShown([&](QWidget* modal) {
      auto* window = static_cast<platform::appkit::Window*>(modal->property("senvolaWindow").value<void*>());
      EXPECT_NE(window, nullptr);
      QPushButton* ok = findButton("OK");
      EXPECT_NE(ok, nullptr);
      if (window) {
        EXPECT_TRUE(window->saveSnapshot(guitest::outputFolder(kProgram) / (screenshot + ".png")));
      }
      const auto labels = modal->findChildren<QLabel*>();
      shown.header = labels.isEmpty() ? "" : labels.front()->text().toStdString();
      shown.message = labels.size() < 2 ? "" : labels[1]->text().toStdString();
      auto* table = modal->findChild<QTableWidget*>();
      EXPECT_NE(table, nullptr);
      if (table) {
        for (int c = 0; c < table->columnCount(); ++c)
          shown.titles.push_back(table->horizontalHeaderItem(c)->text().toStdString());
        for (int r = 0; r < table->rowCount(); ++r) {
          std::vector<std::string> row;
          for (int c = 0; c < table->columnCount(); ++c) row.push_back(table->item(r, c)->text().toStdString());
          shown.rows.push_back(row);
        }
      }
      if (ok) QTest::mouseClick(ok, Qt::LeftButton);
    });
    list.showBatchResults();
    return shown;
  }

  SvDocData doc;
  std::unique_ptr<batch_gui_test::TestWindowHost> windowHost;
};

TEST_F(ResultsWindowTest, AClippingCheckListsEachRegionWithItsResultAndPeak) {
  // Peaks of one half and of full scale (16-bit: 32767 / 32768).
  std::vector<std::unique_ptr<SvRegion>> list;
  list.push_back(makePulseRegion(doc, 30000, 1000, 16384, 88200));
  list.push_back(makePulseRegion(doc, 30000, 2000, 32767, 44100));
  list[0]->setName("Verse");
  list[1]->setName("Chorus");
  doc.setRgnArray(std::move(list));
  doc.updateMakingCddaCompliantNO();
  windowHost->userDefaults()->setBool(kSvPrefStopBounceAtClip, false);
  SvBatchList check(nullptr);
  ASSERT_TRUE(check.setupWithSourceArray(regions(), kSvBatchCheckRegionClipping));
  check.runAllCalculations();

  const Shown shown = showAndPressOk(check, "results-window-clipping");
  EXPECT_EQ(shown.header, "Result Log:");
  EXPECT_EQ(shown.message, "Clipping: a sample beyond full scale, or 3 or more full-scale samples in a row.");
  EXPECT_EQ(shown.titles, (std::vector<std::string>{"Region Name", "Result", "Clipping at", "Peak at", "Peak Value"}));
  ASSERT_EQ(shown.rows.size(), 2u);
  char half[32], full[32];
  std::snprintf(half, sizeof half, "% 2.2lf dB", 20 * std::log10(16384.0 / 32768.0));
  std::snprintf(full, sizeof full, "% 2.2lf dB", 20 * std::log10(32767.0 / 32768.0));
  EXPECT_EQ(shown.rows[0][0], "Verse");
  EXPECT_EQ(shown.rows[0][1], "Successful");
  EXPECT_EQ(shown.rows[0][2], "No Clipping");
  EXPECT_EQ(shown.rows[0][4], half);
  EXPECT_EQ(shown.rows[1][0], "Chorus");
  EXPECT_EQ(shown.rows[1][4], full);
  EXPECT_FALSE(shown.rows[0][3].empty());
  // The widths of the five columns and the frame are kept.
  const auto widths = SvBatchPrefs_BounceTableWidths();
  ASSERT_TRUE(widths.has_value());
  EXPECT_EQ(widths->size(), 5u);
  EXPECT_TRUE(SvBatchPrefs_WindowFrame("BatchResults").has_value());
}

TEST_F(ResultsWindowTest, ARegionBounceShowsSevenColumnsAndLeavesOutCancelledElements) {
  fill(doc, {{20000, 88200}, {20000, 44100}});
  doc.rgnArray()[0]->setName("Intro");
  doc.rgnArray()[1]->setName("Outro");
  windowHost->userDefaults()->setBool(kSvPrefStopBounceAtClip, false);
  SvBatchPrefs_SetBounceTableWidths({60, 60, 60, 60, 60});
  SvBatchList bounce(nullptr);
  // Each region gets its own panel, which offers the region's name.
  int panels = 0;
  std::function<void()> acceptPanel = [&] {
    guitest::whenModalShown([&](QWidget* panel) {
      QMetaObject::invokeMethod(panel, "accept", Qt::DirectConnection);
      if (++panels < 2) acceptPanel();
    });
  };
  SvBatchPrefs_SetDirectoryAudioFiles(outDir.string());
  acceptPanel();
  ASSERT_TRUE(bounce.setupWithSourceArray(regions(), kSvBatchBounceRegion));
  ASSERT_EQ(bounce.batchElems().size(), 2u);
  bounce.runAllCalculations();
  bounce.batchElems()[1]->setResult(kSvBatchCancelled);

  const Shown shown = showAndPressOk(bounce, "results-window-bounce");
  EXPECT_EQ(shown.titles, (std::vector<std::string>{"Region Name", "File Name", "Result", "Clipping at", "Peak at",
                                                    "Peak Value", "File Path"}));
  ASSERT_EQ(shown.rows.size(), 1u);
  EXPECT_EQ(shown.rows[0][0], "Intro");
  EXPECT_EQ(shown.rows[0][1], "Intro.aiff");
  EXPECT_EQ(shown.rows[0][2], "Successful");
  EXPECT_EQ(shown.rows[0][6], (outDir / "Intro.aiff").lexically_normal().string());
  // Five saved widths do not fit seven columns: this table saves its own.
  const auto widths = SvBatchPrefs_BounceTableWidths();
  ASSERT_TRUE(widths.has_value());
  EXPECT_EQ(widths->size(), 7u);
}

}  // namespace
