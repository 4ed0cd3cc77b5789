// The document window's focus ring, divider limits, title and labels, and
// its saved state.

#include <gtest/gtest.h>

#include "app/window/controller/focus_ring.h"
#include "app/window/controller/window_rules.h"
#include "app/window/controller/window_state.h"

namespace {

using platform::foundation::PlistDictionary;

TEST(FocusRing, TabCyclesThroughTheWaveViewAndTheListsLessWhatIsCollapsed) {
  const std::vector<int> lists{3, 4, 2};
  struct Case {
    const char* what;
    bool waveCollapsed, tabsCollapsed;
    int from;
    bool forward;
    int to;
  } const cases[] = {
      {"wave to the first list", false, false, kSvWaveView, true, 3},
      {"wave back to the last list", false, false, kSvWaveView, false, 2},
      {"between lists", false, false, 3, true, 4},
      {"last list back to the wave", false, false, 2, true, kSvWaveView},
      {"first list backwards to the wave", false, false, 3, false, kSvWaveView},
      {"a view of neither goes to the wave", false, false, 99, true, kSvWaveView},
      {"tabs collapsed", false, true, 4, true, kSvWaveView},
      {"wave collapsed wraps forward", true, false, 2, true, 3},
      {"wave collapsed wraps backward", true, false, 3, false, 2},
      {"wave collapsed from nothing", true, false, kSvNoView, false, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SvFocus_Next({lists, c.waveCollapsed, c.tabsCollapsed}, c.from, c.forward), c.to) << c.what;
}

TEST(FocusRing, AfterADividerMovedTheFocusStaysWhereItCan) {
  const std::vector<int> lists{3, 4};
  EXPECT_EQ(SvFocus_AfterSplitResize({lists, true, false}, kSvWaveView), 3);
  EXPECT_EQ(SvFocus_AfterSplitResize({lists, true, false}, 4), 4);
  EXPECT_EQ(SvFocus_AfterSplitResize({lists, false, false}, kSvWaveView), kSvWaveView);
  EXPECT_EQ(SvFocus_AfterSplitResize({lists, false, true}, 4), kSvWaveView);
  EXPECT_EQ(SvFocus_AfterSplitResize({lists, false, false}, 4), 4);
  EXPECT_EQ(SvFocus_AfterSplitResize({lists, false, false}, 42), kSvWaveView);
}

TEST(WindowRules, TitlesLabelsAndDividerLimits) {
  EXPECT_EQ(SvDocw_WindowTitle("Album.sv3"), "Album");
  EXPECT_EQ(SvDocw_WindowTitle("Album.sv2"), "Album.sv2");
  EXPECT_EQ(SvDocw_WindowTitle("Untitled"), "Untitled");
  EXPECT_EQ(SvDocw_NumberOfTracksText(1), "1 Track");
  EXPECT_EQ(SvDocw_NumberOfTracksText(0), "0 Tracks");
  EXPECT_EQ(SvDocw_NumberOfTracksText(12), "12 Tracks");
  EXPECT_EQ(SvDocw_NumberOfTracksLeft(400, 60), 334);
  EXPECT_TRUE(SvDocw_NumberOfTracksFits(334, 200));
  EXPECT_FALSE(SvDocw_NumberOfTracksFits(199, 200));
  EXPECT_EQ(SvDocwSplit_ConstrainMin(80), 245);
  EXPECT_EQ(SvDocwSplit_ConstrainMax(700), 590);
  EXPECT_EQ(SvDocwSplit_ConstrainPosition(214), 45);
  EXPECT_EQ(SvDocwSplit_ConstrainPosition(215), 215);
}

TEST(WindowState, WhatIsSavedReadsBackAndAnOnlyPlayStateLeavesTheRest) {
  SvDocWindowState parts;
  parts.tabsState = PlistDictionary{{"sv_TabsHandlerStateVers", 1}};
  const PlistDictionary saved = SvDocw_StateDataSaverDict({{10, 20}, {800, 600}}, parts, 88200, 1, 0);
  const auto read = SvDocw_ReadWindowState({{kSvDocWindState, saved}});
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->frame);
  EXPECT_EQ(read->frame->origin.y, 20);
  EXPECT_EQ(read->frame->size.width, 800);
  EXPECT_FALSE(read->splitState);
  EXPECT_TRUE(read->tabsState);
  EXPECT_EQ(read->playState.rangeStart, 1);  // "no range" is written and read back too
  EXPECT_EQ(read->playState.rangeStop, 0);

  EXPECT_FALSE(SvDocw_ReadWindowState({{"other", 1}}));
  const auto onlyPlay = SvDocw_ReadWindowState(
      {{kSvDocWindState, PlistDictionary{{"sv_DocPlayState", PlistDictionary{{"sv_DocPlayState_playPosition", 5}}}}}});
  ASSERT_TRUE(onlyPlay);
  EXPECT_FALSE(onlyPlay->frame);
  EXPECT_FALSE(onlyPlay->splitState);
  EXPECT_EQ(onlyPlay->playState.playPosition, 5);
  EXPECT_FALSE(onlyPlay->playState.rangeStart);
}

TEST(WindowState, FrameStringsThatAreNoFrameAreRefused) {
  for (const char* bad : {"", "1 2 3", "1 2 0 4", "1 2 3 -4", "1 2 3 4 5", "a b c d", "nan 0 10 10", "0 0 1e300 10"})
    EXPECT_FALSE(SvDocw_FrameFromString(bad)) << bad;
  const auto frame = SvDocw_FrameFromString("-20 40 1024 768");
  ASSERT_TRUE(frame);
  EXPECT_EQ(SvDocw_FrameForSaveToCopy(*frame).origin.x, 0);
  EXPECT_EQ(SvDocw_FrameForSaveToCopy(*frame).origin.y, 60);
}

TEST(WindowState, APendingDisplayStateIsTakenOnce) {
  SvDocw_SetPendingDisplayState(PlistDictionary{{"a", 1}});
  SvDocw_SetPendingDisplayState(PlistDictionary{{"b", 2}});  // replaces the first
  ASSERT_NE(SvDocw_PendingDisplayState(), nullptr);
  EXPECT_EQ(SvDocw_TakePendingDisplayState()->count("b"), 1u);
  EXPECT_FALSE(SvDocw_TakePendingDisplayState());
}

}  // namespace
