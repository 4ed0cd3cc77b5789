#include "app/playback/plugin_window_placement.h"

#include <gtest/gtest.h>

namespace {

// Two screens side by side, visible frames; the panel sits on the first.
const sv::Rect kMain{{0, 40}, {1440, 860}};
const sv::Rect kSecond{{1440, 0}, {1024, 768}};
const std::vector<sv::Rect> kScreens{kMain, kSecond};
const sv::Size kEditor{300, 200};  // the window's frame

TEST(PluginWindowPlacement, KeepsCentresOrPullsInside) {
  struct Case {
    const char* what;
    sv::Point remembered;
    std::optional<sv::Rect> panelScreen;
    sv::Point expected;
  };
  const Case cases[] = {
      // The frame centred: 720 - 150, 40 + 430 - 100.
      {"never placed", {0, 0}, kMain, {570, 370}},
      {"never placed, no screen", {0, 0}, std::nullopt, {20, 20}},
      {"wholly on the main screen", {100, 100}, kMain, {100, 100}},
      {"wholly on the second screen", {1500, 10}, kMain, {1500, 10}},
      {"sticks out left and below", {-50, 0}, kMain, {0, 40}},
      {"sticks out right and above", {1300, 800}, kMain, {1140, 700}},
      {"the level meter's first place: the top-right corner", {1440, 900}, kMain, {1140, 700}},
      {"off every screen without a panel screen", {5000, 5000}, std::nullopt, {5000, 5000}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SvPluginWindow_Placement(c.remembered, kEditor, c.panelScreen, kScreens), c.expected) << c.what;
}

TEST(PluginWindowPlacement, FlipBetweenTopLeftAndBottomLeftIsItsOwnInverse) {
  // A 200 high frame 100 below the top of a 900 high desktop sits 600 up.
  EXPECT_EQ(SvPluginWindow_FlipY(100, 200, 900), 600);
  EXPECT_EQ(SvPluginWindow_FlipY(600, 200, 900), 100);
}

// The main level meter opened over a document window: beside it where the
// screen has room, else just below its toolbar. Heights grow upward.
TEST(PluginWindowPlacement, APanelOverAWindowGoesWhereItCoversNoControl) {
  const sv::Rect meter{{1140, 784}, {300, 116}};  // at the top right of kMain
  struct Case {
    const char* what;
    sv::Rect panel, window;
    double toolbarBottom;
    std::optional<sv::Point> expected;
  };
  const Case cases[] = {
      {"a window filling the screen: below its toolbar", meter, kMain, 840, sv::Point{1140, 724}},
      {"a narrower window: beside it at the right",
       {{900, 784}, {300, 116}}, {{0, 40}, {1100, 860}}, 840, sv::Point{1140, 784}},
      {"a window at the right: beside it on the left", meter, {{400, 40}, {1040, 860}}, 840, sv::Point{0, 784}},
      {"off the window", meter, {{0, 40}, {800, 500}}, 480, std::nullopt},
      {"on the window below its toolbar", {{1140, 300}, {300, 116}}, kMain, 840, std::nullopt},
      {"no room below a toolbar reaching the screen's foot", meter, kMain, 100, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<sv::Point> at = SvPluginWindow_PlaceClearOf(c.panel, c.window, c.toolbarBottom, kMain);
    ASSERT_EQ(at.has_value(), c.expected.has_value());
    if (!at) continue;
    EXPECT_DOUBLE_EQ(at->x, c.expected->x);
    EXPECT_DOUBLE_EQ(at->y, c.expected->y);
  }
}

}  // namespace
