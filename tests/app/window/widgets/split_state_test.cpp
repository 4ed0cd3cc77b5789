// The window's saved split layout: what is written, what is restored into
// a window of the same size, and what is ignored.

#include "app/window/widgets/split_state.h"

#include <gtest/gtest.h>

namespace {

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;

// A 600-pixel window split with 9-pixel dividers: waves 300 over lists 291;
// in the waves an overview of 80 over a main view of 211; three columns.
SvWindowSplitLayout windowLayout() {
  SvWindowSplitLayout layout;
  layout.windSplitHeight = 600;
  layout.windDivider = 9;
  layout.waves = {0, 300, false};
  layout.outlines = {309, 291, false};
  layout.hasWaveSplit = true;
  layout.waveSplitHeight = 300;
  layout.waveDivider = 9;
  layout.overview = {0, 80, false};
  layout.main = {89, 211, false};
  layout.hasColumns = true;
  layout.outlinesWidth = 918;
  layout.columns = {SvSplitPane{0, 300, false}, SvSplitPane{309, 300, false}, SvSplitPane{618, 300, false}};
  return layout;
}

TEST(SplitState, ARestoreGivesBackTheSavedLayout) {
  SvWindowSplitLayout saved = windowLayout();
  saved.waves = {0, 350, false};
  saved.outlines = {359, 241, false};
  saved.waveSplitHeight = 350;
  saved.overview = {0, 100, false};
  saved.main = {109, 241, false};
  saved.columns = {SvSplitPane{0, 200, false}, SvSplitPane{209, 400, false}, SvSplitPane{618, 300, false}};
  const PlistDictionary state = SvSplitState_Save(saved);
  EXPECT_EQ(*state.at("sv_WindOutlinesStates").asArray()->at(1).asDictionary()->at("sv_WindOutlineTabWidth").asReal(),
            400.0);

  SvWindowSplitLayout current = windowLayout();
  current.waveSplitHeight = 350;  // the wave split follows its area before its own state is read
  EXPECT_EQ(SvSplitState_Restore(current, state), saved);
}

TEST(SplitState, ACollapsedOverviewReopensAtItsSavedHeight) {
  SvWindowSplitLayout saved = windowLayout();
  saved.overview = {0, 120, true};
  const PlistDictionary state = SvSplitState_Save(saved);
  EXPECT_EQ(*state.at("sv_WaveSplitOver_height").asReal(), -120.0);

  const SvWindowSplitLayout restored = SvSplitState_Restore(windowLayout(), state);
  EXPECT_EQ(restored.overview, (SvSplitPane{0, 120, false}));
  EXPECT_EQ(restored.main, (SvSplitPane{129, 300 - 120 - 9, false}));
}

TEST(SplitState, ACollapsedListAreaReopensAndTheWavesTakeTheRest) {
  SvWindowSplitLayout saved = windowLayout();
  saved.outlines = {309, 250, true};
  const SvWindowSplitLayout restored = SvSplitState_Restore(windowLayout(), SvSplitState_Save(saved));
  EXPECT_EQ(restored.outlines, (SvSplitPane{600 - 250, 250, false}));
  EXPECT_EQ(restored.waves.extent, 600 - 250 - 9);
}

TEST(SplitState, TheUpperOrLowerPaneCollapsedReopensAndItsNeighbourTakesTheRest) {
  // The wave area over the lists, and the main view under the overview.
  SvWindowSplitLayout wavesShut = windowLayout();
  wavesShut.waves = {0, 200, true};
  wavesShut.outlines = {9, 591, false};
  const SvWindowSplitLayout waves = SvSplitState_Restore(windowLayout(), SvSplitState_Save(wavesShut));
  EXPECT_EQ(waves.waves, (SvSplitPane{0, 200, false}));
  EXPECT_EQ(waves.outlines, (SvSplitPane{209, 600 - 200 - 9, false}));

  SvWindowSplitLayout mainShut = windowLayout();
  mainShut.overview = {0, 291, false};
  mainShut.main = {300, 150, true};
  const SvWindowSplitLayout main = SvSplitState_Restore(windowLayout(), SvSplitState_Save(mainShut));
  EXPECT_EQ(main.overview, (SvSplitPane{0, 300 - 150 - 9, false}));
  EXPECT_EQ(main.main, (SvSplitPane{300 - 150, 150, false}));
}

TEST(SplitState, StatesThatDoNotFitAreIgnored) {
  SvWindowSplitLayout moved = windowLayout();
  moved.waves = {0, 400, false};
  moved.outlines = {409, 191, false};
  moved.overview = {0, 60, false};
  moved.main = {69, 231, false};
  moved.columns = {SvSplitPane{0, 100, false}, SvSplitPane{109, 500, false}, SvSplitPane{618, 300, false}};
  const PlistDictionary good = SvSplitState_Save(moved);

  struct Case {
    const char* what;
    PlistDictionary state;
    bool windowRestored, columnsRestored;
  };
  auto with = [&](auto change) {
    PlistDictionary state = good;
    change(state);
    return state;
  };
  const Case cases[] = {
      {"another window height", with([](PlistDictionary& s) { s["sv_WindSplit_height"] = 700.0; }), false, false},
      {"no wave height", with([](PlistDictionary& s) { s.erase("sv_WindSplitWaves_height"); }), false, false},
      {"heights that do not add up", with([](PlistDictionary& s) { s["sv_WindSplitWaves_height"] = 401.0; }), false, true},
      {"a collapsed column",
       with([](PlistDictionary& s) {
         (*s["sv_WindOutlinesStates"].asArray())[2] = PlistDictionary{{"sv_WindOutlineTabWidth", -300.0}};
       }),
       true, false},
      {"two columns", with([](PlistDictionary& s) { s["sv_WindOutlinesStates"].asArray()->pop_back(); }), true, false},
      {"widths that do not add up", with([](PlistDictionary& s) { s["sv_WindOutlinesWidth"] = 917.0; }), true, false},
  };
  const SvWindowSplitLayout start = windowLayout();
  for (const Case& c : cases) {
    const SvWindowSplitLayout restored = SvSplitState_Restore(start, c.state);
    EXPECT_EQ(restored.waves, c.windowRestored ? moved.waves : start.waves) << c.what;
    EXPECT_EQ(restored.columns, c.columnsRestored ? moved.columns : start.columns) << c.what;
  }
  // Of another height, the wave split inside keeps its layout too.
  EXPECT_EQ(SvSplitState_Restore(start, cases[0].state).overview, start.overview);
}

TEST(SplitState, ANewWindowSharesTheListWidthEvenlyAmongItsColumns) {
  SvWindowSplitLayout layout = windowLayout();
  layout.windDivider = kSvSplitDividerThickness;
  layout.outlines = {300 + kSvSplitDividerThickness, 300 - kSvSplitDividerThickness, false};
  layout.outlinesWidth = 1000;  // 986 to share: 329, 329 and 328
  const PlistDictionary state = SvSplitState_WithEqualColumns(SvSplitState_Save(layout));
  const SvWindowSplitLayout restored = SvSplitState_Restore(layout, state);
  EXPECT_EQ(restored.columns[0], (SvSplitPane{0, 329, false}));
  EXPECT_EQ(restored.columns[1], (SvSplitPane{336, 329, false}));
  EXPECT_EQ(restored.columns[2], (SvSplitPane{672, 328, false}));

  PlistDictionary narrow = SvSplitState_Save(layout);
  narrow["sv_WindOutlinesWidth"] = 17.0;  // three pixels to share are none
  EXPECT_EQ(SvSplitState_WithEqualColumns(narrow), narrow);
}

TEST(WaveSplit, GrowingKeepsTheOverviewAndTheDividerHasItsLimits) {
  SvWindowSplitLayout layout = windowLayout();
  layout.waveSplitHeight = 500;
  SvWaveSplit_AdjustSubviews(layout);
  EXPECT_EQ(layout.overview.extent, 80);
  EXPECT_EQ(layout.main, (SvSplitPane{89, 500 - 9 - 80, false}));

  EXPECT_EQ(SvWaveSplit_ConstrainMin(10), 50);
  EXPECT_EQ(SvWaveSplit_ConstrainMax(450, 500), 380);
  EXPECT_EQ(SvWaveSplit_ConstrainMax(200, 500), 200);
}

}  // namespace
