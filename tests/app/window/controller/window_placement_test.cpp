// Where a document window goes on its screen: a new one fills the visible
// area, further ones step right and down from the one in front and start
// over at the top left corner where they would get too small; saved frames
// are cut to their screen, and moved into it only where cutting is not
// enough.

#include "app/window/controller/window_placement.h"

#include <gtest/gtest.h>

namespace {

using platform::appkit::Point;
using platform::appkit::Rect;
using platform::appkit::Size;

// A screen with a panel of 30 points along its top.
const Rect kScreen{{0, 30}, {1024, 670}};
const Size kMinimum{820, 600};

void expectFrame(const Rect& frame, const Rect& expected) {
  EXPECT_DOUBLE_EQ(frame.origin.x, expected.origin.x);
  EXPECT_DOUBLE_EQ(frame.origin.y, expected.origin.y);
  EXPECT_DOUBLE_EQ(frame.size.width, expected.size.width);
  EXPECT_DOUBLE_EQ(frame.size.height, expected.size.height);
}

TEST(WindowPlacement, NewWindowsFillTheScreenStepByStepAndStartOverWhereTheyGetTooSmall) {
  struct Case {
    const char* what;
    std::optional<Point> front;
    Rect expected;
  };
  const Case cases[] = {
      {"first window", std::nullopt, kScreen},
      {"after one at the corner", Point{0, 30}, {{22, 52}, {1002, 648}}},
      {"after the second", Point{22, 52}, {{44, 74}, {980, 626}}},
      // 100 + 22 leaves 578 down to the bottom at 700: less than the minimum.
      {"too low to step", Point{50, 100}, kScreen},
      // 190 + 22 leaves 812 across to 1024: less than the minimum.
      {"too far right to step", Point{190, 40}, kScreen},
      {"front window on another screen", Point{-800, 100}, kScreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectFrame(SvDocw_NewWindowFrame(kScreen, c.front, kMinimum), c.expected);
  }
}

// A panel that must stay uncovered: the new window takes the screen beside
// it where that is wide enough, else above or below it, else the screen.
TEST(WindowPlacement, ANewWindowLeavesAPanelInFrontUncoveredWhereItStillFits) {
  struct Case {
    const char* what;
    Rect screen, held;
    Rect expected;
  };
  const Rect wide{{0, 30}, {1600, 970}};
  const Case cases[] = {
      {"top right of a wide screen", wide, {{1300, 30}, {300, 140}}, {{0, 30}, {1300, 970}}},
      {"top left of a wide screen", wide, {{0, 30}, {300, 140}}, {{300, 30}, {1300, 970}}},
      {"in the middle: the wider side", wide, {{900, 300}, {300, 140}}, {{0, 30}, {900, 970}}},
      // 1024 - 300 leaves 724 across: too narrow; 700 - 170 leaves 530 down.
      {"top right of a small screen", {{0, 30}, {1024, 670}}, {{724, 30}, {300, 140}}, {{0, 170}, {1024, 530}}},
      {"bottom right of a small screen", {{0, 30}, {1024, 670}}, {{724, 560}, {300, 140}}, {{0, 30}, {1024, 530}}},
      {"no room on any side", {{0, 30}, {1024, 670}}, {{500, 300}, {300, 140}}, {{0, 30}, {1024, 670}}},
      {"off the screen", wide, {{1700, 30}, {300, 140}}, wide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectFrame(SvDocw_AreaBeside(c.screen, c.held, {820, 520}), c.expected);
  }
}

TEST(WindowPlacement, SavedFramesAreCutToTheScreenBeforeTheyAreMovedIntoIt) {
  struct Case {
    const char* what;
    Rect saved;
    Rect expected;
  };
  const Case cases[] = {
      {"inside stays", {{40, 60}, {900, 620}}, {{40, 60}, {900, 620}}},
      {"from a larger screen", {{0, 0}, {1920, 1200}}, kScreen},
      // Cut to the minimum (the screen's right edge is 424 away, its bottom
      // 200), then moved in.
      {"hanging off the bottom right", {{600, 500}, {900, 620}}, {{204, 100}, {820, 600}}},
      {"a step past a window as large as the screen", {{20, 50}, {1024, 670}}, {{20, 50}, {1004, 650}}},
      {"above and left of the screen", {{-300, -50}, {900, 620}}, {{0, 30}, {900, 620}}},
      {"smaller than the minimum grows", {{10, 40}, {300, 200}}, {{10, 40}, {820, 600}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectFrame(SvDocw_FrameInsideScreen(c.saved, kScreen, kMinimum), c.expected);
  }
}

TEST(WindowPlacement, TheMinimumNeverExceedsTheScreenAndTheScreenIsTheOneHoldingMostOfTheFrame) {
  const Size small = SvDocw_MinimumFrameSize({820, 600}, {{0, 0}, {800, 560}});
  EXPECT_DOUBLE_EQ(small.width, 800);
  EXPECT_DOUBLE_EQ(small.height, 560);
  const Size fits = SvDocw_MinimumFrameSize({820, 600}, kScreen);
  EXPECT_DOUBLE_EQ(fits.width, 820);
  EXPECT_DOUBLE_EQ(fits.height, 600);

  const std::vector<Rect> screens{{{0, 0}, {1024, 700}}, {{1024, 0}, {1920, 1080}}};
  EXPECT_DOUBLE_EQ(SvDocw_ScreenHolding({{900, 100}, {800, 600}}, screens)->origin.x, 1024);  // 676 of 800 on the right
  EXPECT_DOUBLE_EQ(SvDocw_ScreenHolding({{400, 100}, {800, 600}}, screens)->origin.x, 0);
  EXPECT_DOUBLE_EQ(SvDocw_ScreenHolding({{5000, 5000}, {800, 600}}, screens)->origin.x, 0);  // on none: the main one
  EXPECT_FALSE(SvDocw_ScreenHolding({{0, 0}, {10, 10}}, {}).has_value());
}

}  // namespace
