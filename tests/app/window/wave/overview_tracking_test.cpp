#include "app/window/wave/overview_tracking.h"

#include <gtest/gtest.h>

namespace {

constexpr double kW = 800;

// The indicator as drawn for these values: its own rectangle, 60 high.
SvRect drawnFor(const SvIndicatorValues& v) {
    const double iw = SvIndicator_Width(kW, v.zoomValue);
    return SvRect_Make(SvIndicator_Left(kW, iw, v.scrollValue), 20, iw, 60);
}

TEST(OverviewIndicator, ClicksBesideItJumpInsideTheOverview) {
    const SvIndicatorValues v{0.5, 0.25};  // 202.25 wide from 298.875
    struct Case {
        double x;
        double scroll;
    };
    const Case cases[] = {
        {50, 0.0},                                  // half its width would pass the left edge
        {790, 1.0},                                 // ... or the right edge
        {200, (200 - 202.25 / 2) / (kW - 202.25)},  // centred on the click
    };
    for (const Case& c : cases) {
        SvIndicatorDrag drag(kW, v, drawnFor(v), {c.x, 50});
        ASSERT_TRUE(drag.jump().has_value()) << c.x;
        EXPECT_NEAR(drag.jump()->scrollValue, c.scroll, 1e-9) << c.x;
        EXPECT_NEAR(drag.jump()->zoomValue, 0.25, 1e-9);
    }
    SvIndicatorDrag inside(kW, v, drawnFor(v), {400, 50});
    EXPECT_FALSE(inside.jump().has_value());
}

TEST(OverviewIndicator, EdgesResizeOnlyWideIndicators) {
    const SvIndicatorValues wide{0.5, 0.25};
    const SvRect drawn = drawnFor(wide);
    SvIndicatorDrag left(kW, wide, drawn, {drawn.left() + 4, 50});
    EXPECT_EQ(left.mode(), SvIndicatorDrag::Mode::resizeLeft);
    // The right edge stays; 20 pixels to the right take 20 off the width.
    const auto narrower = left.dragTo({drawn.left() + 24, 50}, false);
    ASSERT_TRUE(narrower.has_value());
    EXPECT_NEAR(narrower->zoomValue, (drawn.size.width - 20 - 3) / (kW - 3), 1e-9);
    EXPECT_NEAR(narrower->scrollValue, (drawn.left() + 20) / (kW - drawn.size.width + 20), 1e-9);
    EXPECT_FALSE(left.dragTo({drawn.left() + 24, 70}, false).has_value());  // only x counts
    // Past the right edge the width turns negative: the handler clamps it.
    EXPECT_LT(left.dragTo({drawn.right() + 50, 50}, false)->zoomValue, 0);

    SvIndicatorDrag right(kW, wide, drawn, {drawn.right() - 3, 50});
    EXPECT_EQ(right.mode(), SvIndicatorDrag::Mode::resizeRight);

    const SvIndicatorValues narrow{0.5, 0.02};  // under 32 pixels: always grabbed
    const SvRect small = drawnFor(narrow);
    SvIndicatorDrag grab(kW, narrow, small, {small.left() + 1, 50});
    EXPECT_EQ(grab.mode(), SvIndicatorDrag::Mode::move);
    EXPECT_FALSE(grab.jump().has_value());
}

TEST(OverviewIndicator, VerticalDragZoomsAroundTheGrabPointUnlessShiftOrEdgeBand) {
    const SvIndicatorValues v{0.5, 0.25};
    const SvRect drawn = drawnFor(v);
    const double middle = drawn.left() + drawn.size.width / 2;
    // Grabbed in the middle: 100 pixels up zoom out to 0.75, the grab point
    // (the indicator's middle) stays under the pointer.
    SvIndicatorDrag drag(kW, v, drawn, {middle, 50});
    ASSERT_TRUE(drag.zoomAllowed());
    const auto out = drag.dragTo({middle, -50}, false);
    ASSERT_TRUE(out.has_value());
    EXPECT_NEAR(out->zoomValue, 0.75, 1e-9);
    const double iw = SvIndicator_Width(kW, 0.75);
    EXPECT_NEAR(out->scrollValue, (middle - iw / 2) / (kW - iw), 1e-9);
    EXPECT_TRUE(drag.zooming());
    // Far beyond the range the zoom stops at its ends.
    EXPECT_NEAR(drag.dragTo({middle, -1000}, false)->zoomValue, 1.0, 1e-9);
    EXPECT_NEAR(drag.dragTo({middle, 1000}, false)->zoomValue, 0.0, 1e-9);

    SvIndicatorDrag shifted(kW, v, drawn, {middle, 50});
    EXPECT_FALSE(shifted.dragTo({middle, -50}, true).has_value());  // no zoom, no move
    const auto moved = shifted.dragTo({middle + 10, -60}, true);
    EXPECT_NEAR(moved->zoomValue, 0.25, 1e-9);
    EXPECT_FALSE(shifted.zooming());

    SvIndicatorDrag band(kW, v, drawn, {middle, drawn.top() + 5});  // top fifth of a 60-high indicator
    EXPECT_FALSE(band.zoomAllowed());
    EXPECT_FALSE(band.dragTo({middle, drawn.top() - 80}, false).has_value());
}

}  // namespace
