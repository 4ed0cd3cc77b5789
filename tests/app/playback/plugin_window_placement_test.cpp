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

}  // namespace
