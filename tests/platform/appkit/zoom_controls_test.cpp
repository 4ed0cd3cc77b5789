// The zoom controls: where a click lands on the scroller, the slider's
// fourth-root scale and the vertical zoom levels as arithmetic, then the
// controls on real widgets driven by mouse events.

#include "platform/appkit/zoom_controls.h"

#include <QTest>

#include <cmath>
#include <vector>

#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;

TEST(ScrollerGeometry, ClicksHitArrowsPagesAndKnob) {
  // 200 x 16: square arrows, a track from 16 to 184 (168 long); a quarter
  // knob is 42 long with 126 to travel, so value 0.5 puts it at 16 + 63.
  const ScrollerLayout layout = scrollerLayout({200, 16}, 0.5, 0.25, 0.0);
  EXPECT_EQ(layout.knob.left(), 79);
  EXPECT_EQ(layout.knob.size.width, 42);
  const struct {
    Point at;
    ScrollerPart part;
  } cases[] = {
      {{5, 8}, ScrollerPart::lineTowardsStart},  {{195, 8}, ScrollerPart::lineTowardsEnd},
      {{16, 8}, ScrollerPart::pageTowardsStart}, {{78, 8}, ScrollerPart::pageTowardsStart},
      {{79, 8}, ScrollerPart::knob},             {{120, 8}, ScrollerPart::knob},
      {{121, 8}, ScrollerPart::pageTowardsEnd},  {{183, 8}, ScrollerPart::pageTowardsEnd},
      {{100, 16}, ScrollerPart::none},           {{-1, 8}, ScrollerPart::none},
  };
  for (const auto& c : cases)
    EXPECT_EQ(scrollerHitPart(layout, c.at), c.part) << c.at.x << "," << c.at.y;
}

TEST(ScrollerGeometry, KnobKeepsItsMinimumAndDragsMapBackToValues) {
  const struct {
    double proportion, minimum, length;
  } sizes[] = {
      {0.25, 0.0, 42},   // as shown
      {0.01, 0.1, 17},   // the minimum proportion of 168, rounded
      {0.01, 0.0, 12},   // never below 12 pixels
      {1.0, 0.0, 168},   // everything visible: the whole track
      {0.5, 2.0, 168},   // a minimum above 1 is the whole track
  };
  for (const auto& s : sizes)
    EXPECT_EQ(scrollerLayout({200, 16}, 0.3, s.proportion, s.minimum).knob.size.width, s.length) << s.proportion;

  const ScrollerLayout layout = scrollerLayout({200, 16}, 0.0, 0.25, 0.0);
  EXPECT_DOUBLE_EQ(scrollerValueForKnobLeft(layout, 16), 0.0);
  EXPECT_DOUBLE_EQ(scrollerValueForKnobLeft(layout, 16 + 63), 0.5);
  EXPECT_DOUBLE_EQ(scrollerValueForKnobLeft(layout, 500), 1.0);
  EXPECT_DOUBLE_EQ(scrollerValueForKnobLeft(layout, -50), 0.0);
  // A knob that fills the track has nowhere to go.
  EXPECT_DOUBLE_EQ(scrollerValueForKnobLeft(scrollerLayout({200, 16}, 0.0, 1.0, 0.0), 40), 0.0);
}

TEST(ZoomSliderGeometry, WholeViewAtTheLeftClosestZoomAtTheRightOnTheFourthRootScale) {
  const Size size{130, 16};
  const ZoomSliderLayout whole = zoomSliderLayout(size, 1.0);
  const ZoomSliderLayout closest = zoomSliderLayout(size, 0.0);
  EXPECT_LT(whole.knob.left(), closest.knob.left());
  const double left = whole.track.left();
  const double length = whole.track.size.width;
  EXPECT_DOUBLE_EQ(zoomSliderValueAt(size, left), 1.0);
  EXPECT_DOUBLE_EQ(zoomSliderValueAt(size, left + length), 0.0);
  EXPECT_DOUBLE_EQ(zoomSliderValueAt(size, left + length / 2), std::pow(0.5, 4));
  EXPECT_DOUBLE_EQ(zoomSliderValueAt(size, -20), 1.0);
  // The knob's centre sits where its value is read back.
  const double value = std::pow(0.75, 4);
  const Rect knob = zoomSliderLayout(size, value).knob;
  EXPECT_NEAR(zoomSliderValueAt(size, knob.left() + kZoomSliderKnobWidth / 2), value, 0.01);
}

TEST(VerticalZoomGeometry, UpperHalfRaisesLowerHalfLowersWithinTheLevels) {
  const Size size{16, 60};
  EXPECT_EQ(verticalZoomStepAt(size, {8, 10}), +1);
  EXPECT_EQ(verticalZoomStepAt(size, {8, 50}), -1);
  EXPECT_EQ(verticalZoomStepAt(size, {8, 70}), 0);
  EXPECT_EQ(verticalZoomLevelAfterStep(1, +1, 4), 2);
  EXPECT_EQ(verticalZoomLevelAfterStep(4, +1, 4), 4);
  EXPECT_EQ(verticalZoomLevelAfterStep(1, -1, 4), 1);
}

class ZoomControlsTest : public guitest::GuiTest {};

TEST_F(ZoomControlsTest, ScrollerRunsItsActionForUserClicksAndKnobDragsOnly) {
  Window window({220, 40}, WindowStyle::titled);
  auto* scroller = window.contentView().addSubview(std::make_unique<ZoomScroller>(Rect{{10, 10}, {200, 16}}));
  std::vector<std::pair<ScrollerPart, float>> actions;
  scroller->setAction([&](ZoomScroller& s) { actions.push_back({s.hitPart(), s.floatValue()}); });
  scroller->setFloatValue(0.5f, 0.25f);
  window.orderFront();
  EXPECT_TRUE(actions.empty());  // set by the program: no action

  QWidget* widget = widgetOf(*scroller);
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(150, 8));
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(30, 8));
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 8));
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(196, 8));
  ASSERT_EQ(actions.size(), 4u);
  EXPECT_EQ(actions[0].first, ScrollerPart::pageTowardsEnd);
  EXPECT_EQ(actions[1].first, ScrollerPart::pageTowardsStart);
  EXPECT_EQ(actions[2].first, ScrollerPart::lineTowardsStart);
  EXPECT_EQ(actions[3].first, ScrollerPart::lineTowardsEnd);
  // The clicks leave the value to whoever answers the action.
  EXPECT_FLOAT_EQ(scroller->floatValue(), 0.5f);

  // The knob (79..121) dragged 63 pixels to the right reaches the end.
  actions.clear();
  QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(100, 8));
  QTest::mouseMove(widget, QPoint(130, 8));
  QTest::mouseMove(widget, QPoint(163, 8));
  QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(163, 8));
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].first, ScrollerPart::knob);
  EXPECT_NEAR(actions[0].second, 0.5 + 30.0 / 126, 1e-6);
  EXPECT_FLOAT_EQ(actions[1].second, 1.0f);

  EXPECT_TRUE(window.saveSnapshot(guitest::outputFolder("platform_appkit_tests") / "zoom_scroller.png"));

  // Everything visible: nothing to click.
  actions.clear();
  scroller->setFloatValue(0.0f, 1.0f);
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(150, 8));
  EXPECT_TRUE(actions.empty());
}

TEST_F(ZoomControlsTest, SliderAndVerticalButtonFollowTheMouse) {
  Window window({200, 80}, WindowStyle::titled);
  auto* slider = window.contentView().addSubview(std::make_unique<HorizontalZoomSlider>(Rect{{10, 10}, {130, 16}}));
  auto* button = window.contentView().addSubview(std::make_unique<VerticalZoomButton>(Rect{{160, 5}, {16, 60}}, 4));
  std::vector<double> values;
  slider->setAction([&](HorizontalZoomSlider& s) { values.push_back(s.doubleValue()); });
  std::vector<int> levels;
  button->setAction([&](VerticalZoomButton& b) { levels.push_back(b.zoomLevel()); });
  window.orderFront();

  const Rect track = zoomSliderLayout({130, 16}, 1.0).track;
  QWidget* sliderWidget = widgetOf(*slider);
  QTest::mousePress(sliderWidget, Qt::LeftButton, {}, QPoint(static_cast<int>(track.left()), 8));
  QTest::mouseMove(sliderWidget, QPoint(static_cast<int>(track.left() + track.size.width / 2), 8));
  QTest::mouseRelease(sliderWidget, Qt::LeftButton, {}, QPoint(static_cast<int>(track.left() + track.size.width / 2), 8));
  // Already at 1 where pressed: only the drag is a change.
  ASSERT_EQ(values.size(), 1u);
  EXPECT_NEAR(values[0], std::pow(0.5, 4), 0.01);
  slider->setDoubleValue(0.3);
  EXPECT_EQ(values.size(), 1u);

  QWidget* buttonWidget = widgetOf(*button);
  for (int i = 0; i < 4; ++i) QTest::mouseClick(buttonWidget, Qt::LeftButton, {}, QPoint(8, 10));
  QTest::mouseClick(buttonWidget, Qt::LeftButton, {}, QPoint(8, 50));
  EXPECT_EQ(levels, (std::vector<int>{2, 3, 4, 3}));  // no action at the top level
  EXPECT_EQ(button->zoomLevel(), 3);
  EXPECT_TRUE(window.saveSnapshot(guitest::outputFolder("platform_appkit_tests") / "zoom_slider_and_button.png"));
}

}  // namespace
