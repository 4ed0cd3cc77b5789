// The progress sheet on real widgets during real batches: it hangs on the
// document window while the batch renders, Stop ends the batch as cancelled
// and leaves no file, Cancel ends only the element it hits, and the sheet
// is gone when the batch is.

#include "app/playback/batch/batch_progress_sheet.h"

#include <QTest>
#include <QTimer>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/batch/batch_prefs.h"
#include "platform/appkit/controls.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"
#include "tests/app/playback/batch/batch_gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using batch_gui_test::findButton;
using batch_gui_test::kProgram;

class ProgressSheetTest : public batch_test::BatchDocTest {
 protected:
  void SetUp() override {
    guitest::application();
    BatchDocTest::SetUp();
    windowHost = std::make_unique<batch_gui_test::TestWindowHost>(outDir / "window-prefs.plist");
    SvBatch_SetHost(windowHost.get());
    docWindow = std::make_unique<platform::appkit::Window>(platform::appkit::Size{640, 360},
                                                           platform::appkit::WindowStyle::titled);
    docWindow->setTitle("Album");
    docWindow->orderFront();
  }
  // The shared controllers outlive the test's host.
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
  // Runs `step` at every poll of the sheet until it answers true.
  static void atEachPoll(std::function<bool()> step) {
    auto* timer = new QTimer();
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
      if (step()) timer->deleteLater();
    });
    timer->start();
  }

  SvDocData doc;
  std::unique_ptr<batch_gui_test::TestWindowHost> windowHost;
  std::unique_ptr<platform::appkit::Window> docWindow;
};

TEST_F(ProgressSheetTest, StopEndsTheBounceAsCancelledAndLeavesNoFile) {
  fill(doc, {{441000, 88200}});
  // The test tone reaches full scale; the bounce must not stop for that.
  batch_test::setPrefsBox(*windowHost->userDefaults(), "sv_stopBounceAtClip", false);
  const fs::path destination = outDir / "Album.aiff";
  int result = 0;
  bool sawSheet = false;
  {
    SvBatchList list(docWindow.get());
    ASSERT_TRUE(list.setupWithMix_toBounce(&doc, destination.string(), kSvBatchBounceMix));
    atEachPoll([&] {
      SvProgressSheet* sheet = windowHost->progressSheet(true);
      if (!sheet || !sheet->window() || sheet->barOne()->value() < 10) return false;
      sawSheet = true;
      EXPECT_EQ(docWindow->attachedSheet(), sheet->window());
      EXPECT_EQ(sheet->headerField()->text(), "Bouncing Senvola Document \"" + doc.docName() + "\"");
      // A batch of one element has one bar and Stop only.
      EXPECT_EQ(sheet->barAll(), nullptr);
      EXPECT_EQ(sheet->cancelOneButton(), nullptr);
      EXPECT_TRUE(sheet->window()->saveSnapshot(guitest::outputFolder(kProgram) / "progress-sheet-one.png"));
      QPushButton* stop = findButton("Stop");
      EXPECT_NE(stop, nullptr);
      if (stop) QTest::mouseClick(stop, Qt::LeftButton);
      return true;
    });
    result = list.runOneCalculation();
    EXPECT_EQ(docWindow->attachedSheet(), nullptr);
    EXPECT_FALSE(windowHost->progressSheet(true)->window()->isVisible());
  }
  EXPECT_TRUE(sawSheet);
  EXPECT_EQ(result, kSvBatchCancelled);
  EXPECT_FALSE(fs::exists(destination));
}

TEST_F(ProgressSheetTest, CancelEndsOnlyTheElementItHitsAndTheSheetStays) {
  fill(doc, {{60000, 88200}, {60000, 44100}, {60000, 44100}});
  const char* names[] = {"A", "B", "C"};
  for (size_t i = 0; i < 3; ++i) doc.rgnArray()[i]->setName(names[i]);
  SvBatchList list(docWindow.get());
  ASSERT_TRUE(list.setupWithSourceArray(regions(), kSvBatchCheckRegionClipping));
  double batchBarAtCancel = -1;
  atEachPoll([&] {
    SvProgressSheet* sheet = windowHost->progressSheet(false);
    if (!sheet || !sheet->window() || sheet->headerField()->text() != "Checking Clipping of Region \"B\"") return false;
    EXPECT_EQ(sheet->messageField()->text(), "Region 2 of 3");
    batchBarAtCancel = sheet->barAll()->value();
    EXPECT_TRUE(sheet->window()->saveSnapshot(guitest::outputFolder(kProgram) / "progress-sheet-several.png"));
    QPushButton* cancel = findButton("Cancel");
    EXPECT_NE(cancel, nullptr);
    if (cancel) QTest::mouseClick(cancel, Qt::LeftButton);
    return true;
  });
  list.runAllCalculations();
  // The first element's span of three equal ones was done before B began.
  EXPECT_GE(batchBarAtCancel, 100.0 / 3 - 1);
  EXPECT_LT(batchBarAtCancel, 100.0 * 2 / 3);
  std::vector<int> results;
  for (const auto& element : list.batchElems()) results.push_back(element->result());
  EXPECT_EQ(results, (std::vector<int>{kSvBatchOk, kSvBatchCancelled, kSvBatchOk}));
  SvProgressSheet* sheet = windowHost->progressSheet(false);
  EXPECT_EQ(sheet->messageField()->text(), "Region 3 of 3");
  EXPECT_DOUBLE_EQ(sheet->barAll()->value(), 100.0);
  EXPECT_FALSE(sheet->window()->isVisible());
  EXPECT_EQ(docWindow->attachedSheet(), nullptr);
}

}  // namespace
