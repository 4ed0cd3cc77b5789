// Floating panels: edge snapping as arithmetic, and a real panel that
// floats, snaps when moved near an edge and hands on the keys it did not use.

#include "platform/appkit/floating_panel.h"

#include <QTest>

#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;

TEST(PanelSnapping, EdgesWithinTheGravityLandOnTheScreensEdges) {
  const std::vector<Rect> screens{{{0, 30}, {1000, 700}}, {{1000, 0}, {800, 600}}};
  struct Case {
    const char* what;
    Point origin;
    Point expected;
  };
  const Case cases[] = {
      {"far from every edge", {300, 300}, {300, 300}},
      {"left and top within 10", {8, 39}, {0, 30}},
      {"right and bottom within 10", {795, 522}, {800, 530}},
      {"just beyond the gravity", {11, 41}, {11, 41}},
      {"already on the edge", {0, 30}, {0, 30}},
      {"on the second screen", {1006, 395}, {1000, 400}},
  };
  for (const Case& c : cases) {
    const Point at = snappedOrigin({c.origin, {200, 200}}, screens);
    EXPECT_DOUBLE_EQ(at.x, c.expected.x) << c.what;
    EXPECT_DOUBLE_EQ(at.y, c.expected.y) << c.what;
  }
}

class FloatingPanelTest : public guitest::GuiTest {};

TEST_F(FloatingPanelTest, FloatsSnapsAndHandsOnUnusedKeys) {
  FloatingPanel panel({200, 120});
  std::vector<KeyEvent> keys;
  panel.setUnusedKeyHandler([&](const KeyEvent& key) { keys.push_back(key); });
  panel.orderFront();
  QTest::qWait(20);
  panel.setFloating(true);
  EXPECT_TRUE(panel.isFloating());
  EXPECT_TRUE(panel.isVisible());
  panel.setFloating(false);
  EXPECT_FALSE(panel.isFloating());

  const Rect screen = screenVisibleFrames().front();
  panel.setFrameOrigin({screen.left() + 6, screen.top() + 100});
  QTest::qWait(20);
  EXPECT_DOUBLE_EQ(panel.frame().left(), screen.left());
  EXPECT_DOUBLE_EQ(panel.frame().top(), screen.top() + 100);

  QTest::keyClick(widgetOf(panel), Qt::Key_Space);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].key, Key::space);
  panel.close();
}

}  // namespace
