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
#include "app/document/time_format.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/batch/batch_progress.h"
#include "app/playback/batch/batch_prefs.h"
#include "app/playback/batch/batch_results.h"
#include "app/shell/dialogs/prefs_dialog.h"
#include "app/prefs/prefs_sv2.h"
#include "platform/appkit/column_table_view.h"
#include "platform/appkit/controls.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"
#include "tests/app/playback/batch/batch_gui_fixture.h"
#include "tests/app/shell/dialogs/gui/dialog_gui_fixture.h"

namespace {

namespace fs = std::filesystem;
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
    // Each cell's text wider than its column, by row and column.
    std::vector<std::pair<int, int>> cutShort;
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
          for (int c = 0; c < table->columnCount(); ++c) {
            const QString text = table->item(r, c)->text();
            row.push_back(text.toStdString());
            if (table->fontMetrics().horizontalAdvance(text) > table->columnWidth(c)) shown.cutShort.push_back({r, c});
          }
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
  batch_test::setPrefsBox(*windowHost->userDefaults(), "sv_stopBounceAtClip", false);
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
  batch_test::setPrefsBox(*windowHost->userDefaults(), "sv_stopBounceAtClip", false);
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

// The two bounce boxes of the preferences window, as the user leaves them,
// rule the next region bounce. The region holds a run of three full-scale
// samples 18 CD frames in, behind the 2-second first pause: 00:02:18 on
// the disc.
TEST_F(ResultsWindowTest, ThePreferencesWindowsBounceBoxesRuleARegionBounce) {
  constexpr int64_t kFrames = 30000, kRunAt = 18 * 588;
  struct Case {
    const char* name;
    bool clippingStops, replacesRegion;
  };
  const Case cases[] = {
      {"Kept", false, false},
      {"Replaced", false, true},
      {"Stopped", true, true},
  };
  SvBatchPrefs_SetDirectoryAudioFiles(outDir.string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<SvRegion>> list;
    list.push_back(makePulseRegion(doc, kFrames, kRunAt, 32767, 88200, 3));
    list.back()->setName(c.name);
    const std::string source = list.back()->audioFilePath();
    doc.setRgnArray(std::move(list));
    doc.updateMakingCddaCompliantNO();

    // Preferences > Audio, each box clicked to the state wanted, then OK.
    SvPrefsSv2 prefs(windowHost->userDefaults());
    {
      SvDlogPrefs dialog(prefs);
      dialoggui::runWith(dialog, [&] {
        dialog.tabView->selectIndex(1);
        for (const auto& [key, on] : {std::pair{"sv_stopBounceAtClip", c.clippingStops},
                                      std::pair{"sv_ReplaceBounce", c.replacesRegion}}) {
          platform::appkit::CheckBox* box = dialog.checkBoxes.at(key);
          if (box->isChecked() != on) dialoggui::click(box);
          EXPECT_EQ(box->isChecked(), on) << key;
        }
        dialoggui::click(dialog.okButton());
      });
    }

    // The bounce as the Bounce Regions command runs it: its panel, the run,
    // then the results and what the region plays from.
    guitest::whenModalShown([](QWidget* panel) { QMetaObject::invokeMethod(panel, "accept", Qt::DirectConnection); });
    SvBatchList bounce(nullptr);
    ASSERT_TRUE(bounce.setupWithSourceArray(regions(), kSvBatchBounceRegion));
    bounce.runAllCalculations();
    const Shown shown = showAndPressOk(bounce, std::string("results-window-prefs-") + c.name);
    ASSERT_EQ(shown.rows.size(), 1u);
    const std::vector<std::string>& row = shown.rows[0];
    const fs::path written = outDir / (std::string(c.name) + ".aiff");
    SvFormatter format;
    format.setTimeFormat(SvSharedTimeFormat());
    EXPECT_EQ(row[3], format.stringForAudioFrames(88200 + kRunAt).value_or("")) << "where it clipped";
    for (const auto& [cutRow, cutColumn] : shown.cutShort) EXPECT_NE(cutColumn, 2) << "the result is cut short";
    if (c.clippingStops) {
      EXPECT_EQ(row[2], "Stopped at clipping");
      EXPECT_EQ(row[1], "");
      EXPECT_EQ(row[6], "No file written");
      EXPECT_FALSE(fs::exists(written));
      EXPECT_EQ(doc.rgnArray()[0]->audioFilePath(), source);
    } else {
      // The whole region, clip and all; sox reads it back.
      EXPECT_EQ(row[2], "Successful");
      EXPECT_EQ(row[6], written.lexically_normal().string());
      EXPECT_EQ(batch_test::soxFacts(written).frames, kFrames);
      EXPECT_EQ(fs::path(doc.rgnArray()[0]->audioFilePath()).lexically_normal(),
                (c.replacesRegion ? written : fs::path(source)).lexically_normal());
    }
  }
}

}  // namespace
