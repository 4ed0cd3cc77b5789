// The results table: its columns by action type, the text of every cell,
// and the column widths kept in the preferences.
#include "app/playback/batch/batch_results.h"

#include "app/document/doc_data.h"
#include "app/document/time_format.h"
#include "app/playback/batch/batch_elem.h"
#include "app/playback/batch/batch_prefs.h"
#include "tests/app/playback/batch/batch_host_fixture.h"

using batch_test::HostTest;

namespace {

using ResultsTest = HostTest;

std::unique_ptr<SvBatchElem> mixElement(int type, int result, float peak, int64_t peakAt, int64_t clipAt,
                                        const char* fileName = nullptr) {
  static SvDocData doc;
  std::unique_ptr<SvNavAudioDescr> destination;
  if (fileName) {
    destination = std::make_unique<SvNavAudioDescr>();
    destination->setFilePath_forDiscImage(fileName);
  }
  auto element = SvBatchElem::fromMix(&doc, type, std::move(destination));
  element->setResult(result);
  element->clipTest()->maxValue = peak;
  element->clipTest()->maxValueOffset = peakAt;
  element->clipTest()->clippingOffset = clipAt;
  return element;
}

std::vector<std::string> titles(const SvDlogBatchResults& results) {
  std::vector<std::string> list;
  for (const auto& column : results.columns()) list.push_back(column.title);
  return list;
}

TEST_F(ResultsTest, PeakTextsAndResultTexts) {
  struct Case {
    float peak;
    const char* text;
  };
  const Case peaks[] = {{0.5f, "-6.02 dB"}, {1.0f, " 0.00 dB"}, {1.2f, " 1.58 dB"}, {0.0f, "-96.00 dB"},
                        {1e-6f, "-96.00 dB"}};
  for (const Case& c : peaks) EXPECT_EQ(SvBatch_PeakText(c.peak), c.text) << c.peak;
  const char* results[] = {"--", "Successful", "Clipping detected", "Canceled", "Error", "Empty", "--"};
  for (int result = 0; result <= 6; ++result) EXPECT_EQ(SvDlogBatchResults::resultString(result), results[result]);
  EXPECT_EQ(SvDlogBatchResults::columnIdentFromIndex(7), "--");
}

TEST_F(ResultsTest, ColumnsFollowTheFirstElementsType) {
  struct Case {
    int type;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {3, {"Document Name", "File Name", "Result", "Clipping at", "Peak at", "Peak Value", "File Path"}},
      {7, {"Document Name", "Result", "Clipping at", "Peak at", "Peak Value"}},
      {10, {"Document Name", "Result", "Clipping at", "Peak at", "Peak Value"}},
  };
  for (const Case& c : cases) {
    auto element = mixElement(c.type, 1, 0.5f, 0, -1, c.type == 3 ? "/tmp/x.aiff" : nullptr);
    auto results = SvDlogBatchResults::initWithBatchElems({element.get()});
    ASSERT_NE(results, nullptr);
    results->awakeFromNib();
    EXPECT_EQ(titles(*results), c.titles) << c.type;
    EXPECT_EQ(results->headerText(), "Result Log:");
    EXPECT_FALSE(results->shouldSelectRow(0));
  }
  auto element = mixElement(3, 1, 0.5f, 0, -1, "/tmp/x.aiff");
  auto results = SvDlogBatchResults::initWithBatchElems({element.get()});
  results->awakeFromNib();
  EXPECT_EQ(results->columns()[6].width, 180);
  EXPECT_EQ(results->columns()[6].maxWidth, 1000);
  EXPECT_TRUE(results->columns()[4].rightAligned);
  EXPECT_EQ(results->columns()[0].minWidth, 20);
}

TEST_F(ResultsTest, CellsShowMeasurementsOnlyForFinishedRuns) {
  auto clipped = mixElement(7, 1, 1.2f, 44100, 44100);
  auto clean = mixElement(7, 1, 1.0f, 0, -1);
  auto failed = mixElement(7, 4, 0.8f, 10, 10);
  auto neverRan = mixElement(7, 0, 0.0f, 0, -1);
  auto cancelled = mixElement(7, 3, 0.0f, 0, -1);
  auto results = SvDlogBatchResults::initWithBatchElems(
      {clipped.get(), clean.get(), failed.get(), neverRan.get(), cancelled.get()});
  ASSERT_NE(results, nullptr);
  ASSERT_EQ(results->numberOfRows(), 4);  // the cancelled one is not listed
  EXPECT_EQ(results->objectValue("result", 0), "Successful");
  // Mix positions are shown on the disc, behind its 2-second first pause.
  EXPECT_EQ(results->objectValue("clipping_offset", 0), SvStringFromAudioFrames(44100 + 88200));
  EXPECT_EQ(results->objectValue("max_value_offset", 0), SvStringFromAudioFrames(44100 + 88200));
  EXPECT_NE(results->objectValue("clipping_offset", 0), "No Clipping");
  EXPECT_EQ(results->objectValue("max_value", 0), " 1.58 dB");
  EXPECT_EQ(results->objectValue("clipping_offset", 1), "No Clipping");
  EXPECT_EQ(results->objectValue("max_value", 1), " 0.00 dB");
  EXPECT_EQ(results->objectValue("region_name", 2), "Untitled");
  EXPECT_EQ(results->objectValue("result", 2), "Error");
  for (const char* column : {"clipping_offset", "max_value_offset", "max_value", "file_name", "file_path"}) {
    EXPECT_EQ(results->objectValue(column, 2), "") << column;
    EXPECT_EQ(results->objectValue(column, 3), "") << column;
  }
  EXPECT_EQ(results->objectValue("result", 3), "--");
  auto noPeak = mixElement(7, 1, 0.0f, -1, -1);
  auto other = SvDlogBatchResults::initWithBatchElems({noPeak.get()});
  EXPECT_EQ(other->objectValue("max_value_offset", 0), "");
  EXPECT_EQ(other->objectValue("max_value", 0), "");
  EXPECT_EQ(SvDlogBatchResults::initWithBatchElems({cancelled.get()}), nullptr);
}

TEST_F(ResultsTest, SavedWidthsFitOnlyATableOfSevenColumns) {
  {
    auto check = mixElement(7, 1, 0.5f, 0, -1);
    auto results = SvDlogBatchResults::initWithBatchElems({check.get()});
    results->awakeFromNib();
    EXPECT_EQ(SvBatchPrefs_BounceTableWidths()->size(), 5u);
  }
  auto bounce = mixElement(3, 1, 0.5f, 0, -1, "/tmp/y.aiff");
  {
    auto results = SvDlogBatchResults::initWithBatchElems({bounce.get()});
    results->awakeFromNib();
    EXPECT_EQ(*SvBatchPrefs_BounceTableWidths(), (std::vector<double>{80, 80, 80, 80, 80, 80, 180}));
    results->setColumnWidth(1, 123);
  }
  auto results = SvDlogBatchResults::initWithBatchElems({bounce.get()});
  results->awakeFromNib();
  EXPECT_EQ(results->columns()[1].width, 123);
}

TEST_F(ResultsTest, ShowResultsRunsTheWindowOnlyWithRowsToShow) {
  SvBatch_ShowResults({});
  auto cancelled = mixElement(7, 3, 0.0f, 0, -1);
  SvBatch_ShowResults({cancelled.get()});
  EXPECT_EQ(host->resultsShown, 0);
  auto done = mixElement(7, 1, 0.0f, 0, -1);
  SvBatch_ShowResults({cancelled.get(), done.get()});
  EXPECT_EQ(host->resultsShown, 1);
}

}  // namespace
