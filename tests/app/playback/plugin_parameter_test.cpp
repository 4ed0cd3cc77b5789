#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/playback/plugin_chain_owner.h"
#include "tests/app/playback/pi_fixture.h"

namespace {

using namespace playback_test;

struct RecordingView : SvParameterListView {
  int marks = 0, displays = 0;
  void setNeedsDisplay() override { ++marks; }
  void display() override { ++displays; }
};

struct RecordingCell : SvScrubberCell {
  double normal = 0, fine = 0, coarse = 0, min = -1, max = -1, value = -1;
  void setIncrements(double n, double f, double c) override { normal = n, fine = f, coarse = c; }
  void setMinValue(double v) override { min = v; }
  void setMaxValue(double v) override { max = v; }
  void setDoubleValue(double v) override { value = v; }
  double doubleValue() const override { return value; }
};

class PluginParameterTest : public PiTest {
 protected:
  void SetUp() override {
    PiTest::SetUp();
    doc_.setDocument(&document_);
    mix_ = std::make_unique<SvMixChainOwner>(doc_);
  }
  void TearDown() override {
    mix_.reset();
    PiTest::TearDown();
  }
  SvPluginInstance& addParamPlugin() {
    auto pi = SvPluginInstance::piWithID(&kParamID, mix_.get());
    EXPECT_NE(pi, nullptr);
    SvPluginInstance& added = *pi;
    mix_->addPluginAtEnd(std::move(pi));
    return added;
  }
  const SvPluginParameter& row(const SvPluginInstance& pi, int32_t index) {
    for (const SvPluginParameter& p : pi.piParamArray())
      if (p.kestinFader() == parameter(pi, index)) return p;
    ADD_FAILURE() << "no row for parameter " << index;
    return pi.piParamArray().front();
  }

  RecordingDocument document_;
  SvDocData doc_;
  std::unique_ptr<SvMixChainOwner> mix_;
};

TEST_F(PluginParameterTest, RowsLeaveOutTheBypassAndHiddenParameters) {
  SvPluginInstance& pi = addParamPlugin();
  std::vector<SKestinParameter*> rows;
  for (const SvPluginParameter& p : pi.piParamArray()) rows.push_back(p.kestinFader());
  EXPECT_EQ(rows, (std::vector<SKestinParameter*>{parameter(pi, 1), parameter(pi, 2), parameter(pi, 4),
                                                  parameter(pi, 5)}));
  EXPECT_TRUE(row(pi, 4).isReadOnly());
  EXPECT_FALSE(row(pi, 1).isReadOnly());
  EXPECT_EQ(row(pi, 2).maxFaderVal(), 100u);
  EXPECT_FALSE(SvPluginParameter::piParamWithFader(nullptr).has_value());
}

TEST_F(PluginParameterTest, StepsStayWithinTheRangeAndSkipReadOnlyParameters) {
  SvPluginInstance& pi = addParamPlugin();
  struct Case {
    int32_t index;
    uint32_t start;
    bool up;
    uint32_t expected;
  };
  const Case cases[] = {
      {1, 4, true, 5},   {1, 4, false, 3},  {1, 10, true, 10}, {1, 0, false, 0},
      {2, 99, true, 100}, {4, 3, true, 3},  {4, 3, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "parameter " << c.index << " from " << c.start << (c.up ? " up" : " down"));
    // A read-only parameter is still set by the plug-in itself.
    KestinSetParameterValue(parameter(pi, c.index), c.start);
    const SvPluginParameter& p = row(pi, c.index);
    if (c.up)
      p.settingParamIncrementAction();
    else
      p.settingParamDecrementAction();
    EXPECT_EQ(value(pi, c.index), c.expected);
  }
}

TEST_F(PluginParameterTest, ScrubbingSetsTheValueAndHoldsBackRowRedraws) {
  SvPluginInstance& pi = addParamPlugin();
  RecordingView view;
  pi.setOutlineView(&view);
  pi.setExpandedRow(true);
  KestinSetParameterValue(parameter(pi, 2), 40);
  view.marks = 0;

  // A read-only parameter cannot be scrubbed.
  RecordingCell cell;
  row(pi, 4).startScrubberAction(&cell);
  EXPECT_EQ(SvPluginParameter::scrubCell(), nullptr);
  EXPECT_FALSE(SvPluginParameter::isScrubbing());
  cell.value = 6;
  row(pi, 4).settingParamScrubbingAction(&cell);
  EXPECT_EQ(value(pi, 4), 0u);

  const SvPluginParameter& mix = row(pi, 2);
  mix.startScrubberAction(&cell);
  EXPECT_TRUE(SvPluginParameter::isScrubbing());
  EXPECT_EQ(SvPluginParameter::scrubCell(), &cell);
  EXPECT_EQ(cell.normal, 1.0);
  EXPECT_EQ(cell.fine, 1.0);
  EXPECT_EQ(cell.coarse, 1.0);
  EXPECT_EQ(cell.value, 40.0);
  EXPECT_EQ(cell.min, 0.0);
  EXPECT_EQ(cell.max, 100.0);

  // Dragged values are clamped to 0 .. 2^32 - 1 and truncated; the fader
  // then keeps to its own range.
  const std::pair<double, uint32_t> drags[] = {{57.9, 57},
                                               {-3.0, 0},
                                               {1e12, 100},
                                               {std::numeric_limits<double>::quiet_NaN(), 0},
                                               {12.0, 12}};
  for (auto [dragged, expected] : drags) {
    cell.value = dragged;
    mix.settingParamScrubbingAction(&cell);
    EXPECT_EQ(value(pi, 2), expected) << dragged;
  }
  // The changes the drag makes do not redraw the row under the hand, but
  // they still mark the document changed.
  EXPECT_EQ(view.marks, 0);
  EXPECT_GE(document_.dirtyMarks, 5);

  mix.endScrubberAction(&cell);
  EXPECT_FALSE(SvPluginParameter::isScrubbing());
  EXPECT_EQ(SvPluginParameter::scrubCell(), nullptr);
  // With no drag running the action sets nothing.
  cell.value = 90;
  mix.settingParamScrubbingAction(&cell);
  EXPECT_EQ(value(pi, 2), 12u);
  KestinSetParameterValue(parameter(pi, 2), 13);
  EXPECT_EQ(view.marks, 1);
}

TEST_F(PluginParameterTest, EngineChangesRedrawShownRowsAndMarkTheDocumentChanged) {
  SvPluginInstance& pi = addParamPlugin();
  RecordingView view;
  pi.setOutlineView(&view);

  struct Case {
    const char* what;
    bool expanded;
    int32_t index;
    int marks, dirty;
  };
  const Case cases[] = {
      {"collapsed: no redraw", false, 2, 0, 1},
      {"expanded: its row", true, 2, 1, 1},
      {"expanded, hidden: no row", true, 3, 0, 1},
      {"the bypass never reaches the instance", true, 0, 0, 0},
      {"the bypass, collapsed", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pi.setExpandedRow(c.expanded);
    view.marks = 0;
    document_.dirtyMarks = 0;
    KestinSetParameterValue(parameter(pi, c.index), 1);
    EXPECT_EQ(view.marks, c.marks);
    EXPECT_EQ(document_.dirtyMarks, c.dirty);
  }

  // Indexes beyond the plug-in's parameters change nothing while expanded.
  pi.setExpandedRow(true);
  document_.dirtyMarks = 0;
  pi.parameterWasChanged(6);
  pi.parameterWasChanged(-1);
  EXPECT_EQ(document_.dirtyMarks, 0);

  // Only live instances are reached: other owners are ignored.
  int stranger = 0;
  SvPi_ParameterChangedCallback(2, &stranger);
  SvPi_ParameterChangedCallback(2, nullptr);
  EXPECT_EQ(document_.dirtyMarks, 0);
  const void* gone = &pi;
  mix_->deleteAllPlugins();
  SvPi_ParameterChangedCallback(2, const_cast<void*>(gone));
  EXPECT_EQ(document_.dirtyMarks, 0);

  // A plug-in without an owner (the main level meter) marks no document.
  auto ownerless = SvPluginInstance::piWithID(&kParamID, nullptr);
  ASSERT_NE(ownerless, nullptr);
  KestinSetParameterValue(parameter(*ownerless, 1), 3);
  EXPECT_EQ(document_.dirtyMarks, 0);
}

}  // namespace
