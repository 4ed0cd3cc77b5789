// The progress sheet of a batch through a scripted view: texts, bars, the
// cancel buttons reaching the render loop, and the two shared controllers.
#include "app/playback/batch/batch_progress.h"

#include <functional>

#include "app/document/region.h"
#include "app/playback/batch/batch_list.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"

using batch_test::BatchDocTest;

namespace {

class ScriptedView : public SvProgressView {
 public:
  bool loadWindow() override {
    ++loads;
    return true;
  }
  void setHeaderText(const std::string& text) override { headers.push_back(text); }
  void setMessageText(const std::string& text) override { messages.push_back(text); }
  void setProgressOne(double percent) override { one.push_back(percent); }
  void setProgressAll(double percent) override { all.push_back(percent); }
  void beginSheet(void*) override { ++sheetsBegun; }
  void endSheet() override { ++sheetsEnded; }
  bool beginModalSession() override { return true; }
  int runModalSessionOnce() override {
    ++sessionRuns;
    return onRun ? onRun(sessionRuns) : kSessionContinues;
  }
  void endModalSession() override { ++sessionsEnded; }

  int loads = 0, sheetsBegun = 0, sheetsEnded = 0, sessionRuns = 0, sessionsEnded = 0;
  std::vector<std::string> headers, messages;
  std::vector<double> one, all;
  std::function<int(int run)> onRun;
};

class ProgressTest : public BatchDocTest {
 protected:
  void SetUp() override {
    BatchDocTest::SetUp();
    host->singleView = &single;
    host->severalView = &several;
  }
  // The shared controllers outlive the test's views.
  void TearDown() override {
    SvBatch_SharedProgress(true).setView(nullptr);
    SvBatch_SharedProgress(false).setView(nullptr);
    BatchDocTest::TearDown();
  }
  // Three regions of 40000 frames (three polls each).
  void threeRegions() {
    fill(doc, {{40000, 88200}, {40000, 44100}, {40000, 44100}});
    const char* names[] = {"A", "B", "C"};
    for (size_t i = 0; i < 3; ++i) doc.rgnArray()[i]->setName(names[i]);
  }
  std::vector<SvRegion*> regions() const {
    std::vector<SvRegion*> list;
    for (const auto& region : doc.rgnArray()) list.push_back(region.get());
    return list;
  }
  std::vector<int> runChecks() {
    SvBatchList list(&window);
    EXPECT_TRUE(list.setupWithSourceArray(regions(), kSvBatchCheckRegionClipping));
    list.runAllCalculations();
    std::vector<int> results;
    for (const auto& element : list.batchElems()) results.push_back(element->result());
    return results;
  }

  SvDocData doc;
  ScriptedView single, several;
  int window = 0;
};

TEST_F(ProgressTest, CancelOneEndsOnlyTheElementItHits) {
  threeRegions();
  // Polls 1-3 render A; the fifth poll is B's second block.
  several.onRun = [](int run) {
    if (run == 5) SvBatch_SharedProgress(false).doCancelOne();
    return SvProgressView::kSessionContinues;
  };
  EXPECT_EQ(runChecks(), (std::vector<int>{kSvBatchOk, kSvBatchCancelled, kSvBatchOk}));
  EXPECT_EQ(several.sheetsBegun, 1);
  EXPECT_EQ(several.sheetsEnded, 1);
  EXPECT_EQ(several.sessionsEnded, 1);
  EXPECT_EQ(single.sheetsBegun, 0);
  // (Texts left pending by earlier batches without a sheet come first.)
  auto last4 = [](const std::vector<std::string>& v) {
    return std::vector<std::string>(v.size() >= 4 ? v.end() - 4 : v.begin(), v.end());
  };
  EXPECT_EQ(last4(several.headers), (std::vector<std::string>{"", "Checking Clipping of Region \"A\"",
                                                       "Checking Clipping of Region \"B\"",
                                                       "Checking Clipping of Region \"C\""}));
  EXPECT_EQ(last4(several.messages), (std::vector<std::string>{"", "Region 1 of 3", "Region 2 of 3", "Region 3 of 3"}));
  // The batch bar ends full: three spans of 40000 frames.
  EXPECT_DOUBLE_EQ(several.all.back(), 100.0);
  EXPECT_DOUBLE_EQ(SvBatch_SharedProgress(false).currOffsetAll(), 120000.0);
}

TEST_F(ProgressTest, CancelAllClosesTheSheetAtTheNextPollAndCancelsTheRest) {
  threeRegions();
  several.onRun = [&](int run) {
    if (run == 5) SvBatch_SharedProgress(false).doCancelAll();
    if (run == 5) {
      EXPECT_EQ(several.sheetsEnded, 0);
    }
    return SvProgressView::kSessionContinues;
  };
  EXPECT_EQ(runChecks(), (std::vector<int>{kSvBatchOk, kSvBatchCancelled, kSvBatchCancelled}));
  EXPECT_TRUE(SvDlogProgress::allWasCanceled());
  EXPECT_EQ(several.sheetsEnded, 1) << "stopBatchList does not close the sheet again";
  EXPECT_EQ(several.sessionRuns, 5);
  // The next batch starts afresh.
  several.onRun = nullptr;
  EXPECT_EQ(runChecks(), (std::vector<int>{kSvBatchOk, kSvBatchOk, kSvBatchOk}));
  EXPECT_FALSE(SvDlogProgress::allWasCanceled());
}

TEST_F(ProgressTest, RemovedMediaCancelsEverything) {
  threeRegions();
  several.onRun = [](int run) { return run == 2 ? 2 : SvProgressView::kSessionContinues; };
  EXPECT_EQ(runChecks(), (std::vector<int>{kSvBatchCancelled, kSvBatchCancelled, kSvBatchCancelled}));
  EXPECT_EQ(several.sheetsEnded, 1);
}

TEST_F(ProgressTest, OneElementUsesTheSingleSheetAndBothAreKept) {
  threeRegions();
  SvBatchList one(&window);
  ASSERT_TRUE(one.setupWithSourceArray(std::vector<SvRegion*>{doc.rgnArray()[0].get()}, kSvBatchSearchRegionPeak));
  one.runAllCalculations();
  EXPECT_EQ(single.sheetsBegun, 1);
  EXPECT_EQ(several.sheetsBegun, 0);
  EXPECT_EQ(single.headers.back(), "Searching for Peak of Region \"A\"");
  runChecks();
  runChecks();
  EXPECT_EQ(several.sheetsBegun, 2);
  EXPECT_EQ(single.loads, 1);
  EXPECT_EQ(several.loads, 1);
  EXPECT_EQ(&SvBatch_SharedProgress(true), &SvBatch_SharedProgress(true));
}

TEST_F(ProgressTest, BarsShowTheShareOfTheirRangeAndAnEmptySpanStaysAtZero) {
  SvDlogProgress progress(false);
  progress.setView(&several);
  progress.startBatchList(&window, 200.0, 2);
  auto element = SvBatchElem::fromObj(std::vector<std::string>{"a.wav"}, kSvBatchFileUsable, nullptr);
  several.one.clear();
  progress.startBatchElement(*element);
  progress.doBatchElementBit(50.0);
  EXPECT_EQ(several.one, std::vector<double>{0.0});
  progress.progressOne_setMinValue(0.0, 80.0);
  progress.progress_setCurrValue(20.0);
  EXPECT_DOUBLE_EQ(several.one.back(), 25.0);
  EXPECT_DOUBLE_EQ(several.all.back(), 10.0);
  progress.stopBatchList();
}

TEST_F(ProgressTest, ConverterStepsPollOnlyWhenAWholeNumberIsPassed) {
  SvDlogProgress& progress = SvBatch_SharedProgress(true);
  progress.startBatchList(&window, 100.0, 1);
  const int before = single.sessionRuns;
  progress.doBatchElementBit_init();
  for (double step : {0.5, 0.9, 1.2}) EXPECT_TRUE(progress.doBatchElementBit_one(step));
  EXPECT_EQ(single.sessionRuns, before + 1);
  EXPECT_TRUE(progress.doBatchElementBit_one(1.9));
  EXPECT_EQ(single.sessionRuns, before + 1);
  progress.stopBatchList();
}

TEST_F(ProgressTest, TextsNameTheSourceAndTheDestination) {
  fill(doc, {{20000, 88200}, {20000, 44100}});
  doc.rgnArray()[0]->setName("Intro");
  doc.rgnArray()[1]->setName("Outro");
  host->panels.push_back({"Intro.aiff", true, std::nullopt});
  SvBatch_BounceRegions(&doc, regions(), &window);
  ASSERT_GE(several.headers.size(), 2u);
  EXPECT_EQ(several.headers.end()[-2], "Bounce Region \"Intro\" as audio file \"Intro.aiff\"");
  EXPECT_EQ(several.headers.end()[-1], "Bounce Region \"Outro\" as audio file \"Outro.aiff\"");
  EXPECT_EQ(several.messages.back(), "Region 2 of 2");

  host->panels.push_back({"Mix.aiff", false, std::nullopt});
  ASSERT_TRUE(SvBatch_BounceDisc(&doc, &window));
  ASSERT_GE(single.headers.size(), 2u);
  EXPECT_EQ(single.headers.end()[-2], "");
  EXPECT_EQ(single.headers.back(), "Bouncing Senvola Document \"Untitled\"");
  EXPECT_EQ(single.messages.back(), "") << "left as it was";
}

}  // namespace
